#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <vector>

#include "catalogue/category.h"
#include "catalogue/exedir.h"

namespace vantelle::search {

// A file as it stood when the index read it: a missing file has size -1.
struct FileStamp
{
    qint64 size = -1;
    qint64 mtimeNs = 0;
    bool operator==(const FileStamp &) const = default;
};
FileStamp stampOf(const QString &path);

// Every effect of the ten categories with its name and, for plain and personal effects,
// its code, folded for matching (see fold.h). Entries stand in category order, then
// effect number. Built once, then only read, so it can be shared between threads.
class SearchIndex
{
public:
    struct Entry
    {
        EffectCategory category = EffectCategory::Good;
        EffectNumber number = 0;
        bool wizard = false;
        QString caption; // the display name as the list shows it
        qsizetype nameBegin = 0, nameEnd = 0; // in the names buffer
        // In the code buffer; empty for wizards (personal effects always have code).
        qsizetype codeBegin = 0, codeEnd = 0;
        FileStamp code; // of the code file
    };

    // Reads both index files and every code file once: categories 0 to 8 under
    // `catalogue`, the personal effects under `userData`, the paths found as the window
    // finds them. `cancel` stops it early (the result is then incomplete).
    static SearchIndex build(
        const ExeDir &catalogue, const ExeDir &userData, const std::atomic_bool *cancel = nullptr);

    // True when no index file or code file changed since the build (size and time).
    bool isCurrent(const ExeDir &catalogue, const ExeDir &userData) const;

    const std::vector<Entry> &entries() const { return m_entries; }
    QByteArrayView name(const Entry &e) const
    {
        return QByteArrayView(m_names).sliced(e.nameBegin, e.nameEnd - e.nameBegin);
    }
    QByteArrayView code(const Entry &e) const
    {
        return QByteArrayView(m_code).sliced(e.codeBegin, e.codeEnd - e.codeBegin);
    }
    qsizetype codeBytes() const { return m_code.size(); }
    // What the index holds in memory, all parts counted.
    qsizetype memoryBytes() const;

private:
    std::vector<Entry> m_entries;
    std::vector<QByteArray> m_personalPaths; // record path fields, by personal effect in order
    QByteArray m_names; // folded names, each followed by a NUL
    QByteArray m_code; // folded code, each followed by a NUL, so no match spans two effects
    FileStamp m_catalogue, m_personal;
};

} // namespace vantelle::search
