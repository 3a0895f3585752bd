#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "exedir.h"

namespace vantelle {

// Categories in toolbar order; the number selects section, label, folder and index file.
enum class EffectCategory : int {
    Good = 0,
    Time,
    Text,
    Mouse,
    Windows,
    Picture,
    Play,
    Menu,
    Other,
    Personal,
};
inline constexpr int CategoryCount = 10;

// 1-based place of an effect in its category; list row r shows effect r + 1.
using EffectNumber = int;

enum class IndexFile { Catalogue, Personal };

struct CategoryInfo
{
    EffectCategory category;
    const char *section; // INI section, e.g. "Good"
    const char *labelText; // UTF-8; count label text, e.g. "鼠標特效"
    const char *buttonName; // objectName of the toolbar button
    const char *caption; // UTF-8; toolbar button caption
    const char *codeFolder; // relative to ExeDir with trailing '/'; nullptr for Personal
    IndexFile indexFile;
};

// Throws std::out_of_range for a value outside 0..9.
const CategoryInfo &categoryInfo(EffectCategory category);
bool isValidCategory(int category);

// "system/jsp.vrn" or "system/personal.vrn" under the executable's folder.
QString indexFilePath(const ExeDir &exeDir, EffectCategory category);

// Section + number with leading zeros to three digits: Good001, Good010, Good100, Good1000.
QByteArray CatalogueKey(QByteArrayView section, EffectNumber number);

// The EffectNumber that `key` names in `section`, or 0 when CatalogueKey never yields it
// (wrong section, no digits, a leading zero beyond the three-digit form, out of range).
// Names compare as the profile functions compare them.
EffectNumber numberOfCatalogueKey(QByteArrayView key, QByteArrayView section);

// The effect code file of categories 0 to 8: folder + NNN + ".bos"; empty for Personal,
// whose records hold the path themselves.
QString effectCodeFilePath(const ExeDir &exeDir, EffectCategory category, EffectNumber number);

} // namespace vantelle
