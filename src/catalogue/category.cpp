/*
 * Maps a category number to its fixed table row and turns categories and effect numbers into index
 * keys and file paths. The path functions go through categoryInfo, so a bad category throws before
 * any path is built. CatalogueKey and numberOfCatalogueKey are inverses for numbers from 1 up, and
 * a change to the zero padding in one must be matched in the other.
 */
#include "category.h"

#include <array>
#include <limits>
#include <stdexcept>

#include "profile.h"

namespace vantelle {

namespace {

// The count label of Mouse and Menu differs from the button caption on purpose.
const std::array<CategoryInfo, CategoryCount> Categories = { {
    { EffectCategory::Good, "Good", "精靈特效", "ToolButton_Good", "精靈特效", "system/",
        IndexFile::Catalogue },
    { EffectCategory::Time, "Time", "時間特效", "ToolButton_Time", "時間特效", "time/",
        IndexFile::Catalogue },
    { EffectCategory::Text, "Text", "文字特效", "ToolButton_Text", "文字特效", "text/",
        IndexFile::Catalogue },
    { EffectCategory::Mouse, "Mouse", "鼠標特效", "ToolButton_Mouse", "滑鼠特效", "mouse/",
        IndexFile::Catalogue },
    { EffectCategory::Windows, "Windows", "窗口特效", "ToolButton_Windows", "窗口特效", "windows/",
        IndexFile::Catalogue },
    { EffectCategory::Picture, "Picture", "圖片特效", "ToolButton_Picture", "圖片特效", "picture/",
        IndexFile::Catalogue },
    { EffectCategory::Play, "Play", "娛樂特效", "ToolButton_Play", "娛樂特效", "play/",
        IndexFile::Catalogue },
    { EffectCategory::Menu, "Menu", "菜單特效", "ToolButton_Menu", "選單特效", "Menu/",
        IndexFile::Catalogue },
    { EffectCategory::Other, "Other", "其他特效", "ToolButton_Other", "其他特效", "other/",
        IndexFile::Catalogue },
    { EffectCategory::Personal, "Personal", "個人特效", "ToolButton_Personal", "個人特效", nullptr,
        IndexFile::Personal },
} };

} // namespace

bool isValidCategory(int category)
{
    return category >= 0 && category < CategoryCount;
}

const CategoryInfo &categoryInfo(EffectCategory category)
{
    // The enum value is used directly as the array index, so the rows of Categories must stay in
    // enum order.
    const int index = static_cast<int>(category);
    if (!isValidCategory(index))
        throw std::out_of_range("effect category out of range: " + std::to_string(index));
    return Categories[std::size_t(index)];
}

QString indexFilePath(const ExeDir &exeDir, EffectCategory category)
{
    return categoryInfo(category).indexFile == IndexFile::Personal
        ? exeDir.file(u"system/personal.vrn")
        : exeDir.file(u"system/jsp.vrn");
}

QByteArray CatalogueKey(QByteArrayView section, EffectNumber number)
{
    // For example, section Good with 7 gives Good007, 42 gives Good042 and 1000 gives Good1000.
    QByteArray key(section.data(), section.size());
    if (number < 10)
        key += "00";
    else if (number < 100)
        key += '0';
    key += QByteArray::number(number);
    return key;
}

EffectNumber numberOfCatalogueKey(QByteArrayView key, QByteArrayView section)
{
    // CatalogueKey writes at least three digits, so Good07 is rejected here.
    if (key.size() < section.size() + 3 || !profile::sameName(key.first(section.size()), section))
        return 0;
    const QByteArrayView digits = key.sliced(section.size());
    // Good0007 is refused although it would parse as 7; otherwise two spellings would name one
    // effect.
    if (digits.size() > 3 && digits.front() == '0')
        return 0;
    // Ten digits are enough for the largest EffectNumber and keep the sum below from overflowing
    // qint64.
    if (digits.size() > 10)
        return 0;
    qint64 number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + (c - '0');
    }
    // 2147483648 is one past the limit and gives 0, as does Good000, so callers can treat 0 as no
    // record.
    return number <= std::numeric_limits<EffectNumber>::max() ? EffectNumber(number) : 0;
}

QString effectCodeFilePath(const ExeDir &exeDir, EffectCategory category, EffectNumber number)
{
    // A null folder marks a category without numbered code files.
    const char *folder = categoryInfo(category).codeFolder;
    if (!folder)
        return {};
    // An empty section leaves only the padded number: Good with 7 becomes system/007.bos.
    const QString relative
        = QString::fromLatin1(folder) + QString::fromLatin1(CatalogueKey({}, number)) + u".bos";
    return exeDir.file(relative);
}

} // namespace vantelle
