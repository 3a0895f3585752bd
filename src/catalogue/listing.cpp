#include "listing.h"

#include <algorithm>
#include <limits>

#include "big5.h"
#include "profile.h"
#include "records.h"

namespace vantelle {

namespace {

// The EffectNumber that `key` names in `section`, or 0 when CatalogueKey never yields it
// (wrong section, no digits, a leading zero beyond the three-digit form, out of range).
EffectNumber numberOfKey(QByteArrayView key, QByteArrayView section)
{
    if (key.size() < section.size() + 3 || !profile::sameName(key.first(section.size()), section))
        return 0;
    const QByteArrayView digits = key.sliced(section.size());
    if (digits.size() > 3 && digits.front() == '0')
        return 0;
    if (digits.size() > 10)
        return 0;
    qint64 number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + (c - '0');
    }
    return number <= std::numeric_limits<EffectNumber>::max() ? EffectNumber(number) : 0;
}

} // namespace

CategoryListing CategoryListing::read(const ExeDir &exeDir, EffectCategory category)
{
    const CategoryInfo &info = categoryInfo(category);
    const QByteArrayView section(info.section);
    const profile::ProfileFile file = profile::ProfileFile::load(indexFilePath(exeDir, category));

    CategoryListing listing;
    listing.m_category = category;
    listing.m_count = static_cast<std::int32_t>(profile::getInt(file, section, "Number", 0));
    if (listing.m_count <= 0)
        return listing;

    // The lookup searches only the first section of the name and takes the first key.
    if (const profile::ProfileFile::Section *s = file.section(section)) {
        std::vector<std::pair<EffectNumber, const profile::ProfileFile::Entry *>> found;
        for (const auto &entry : s->entries) {
            const EffectNumber number = numberOfKey(entry.key, section);
            if (number >= 1 && number <= listing.m_count)
                found.emplace_back(number, &entry);
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        found.erase(std::unique(found.begin(), found.end(),
                                [](const auto &a, const auto &b) { return a.first == b.first; }),
                    found.end());
        listing.m_present.reserve(found.size());
        for (const auto &[number, entry] : found) {
            const QByteArrayView value = entry->hasValue
                ? QByteArrayView(entry->value).first(
                      qMin(entry->value.size(), qsizetype(RecordBufferSize - 1)))
                : QByteArrayView();
            listing.m_present.push_back(
                {number - 1, Row{big5::decode(RecordDisplayName(value)), recordIsWizard(value)}});
        }
    }
    const qint64 highest = listing.m_present.empty() ? 0 : listing.m_present.back().index + 1;
    listing.m_rowCount = int(qMin<qint64>(listing.m_count, highest + EmptyRowsBeyondLast));
    return listing;
}

QString CategoryListing::labelText() const
{
    return QString::fromUtf8(categoryInfo(m_category).labelText) + u"：" + QString::number(m_count)
        + u"個";
}

CategoryListing::Row CategoryListing::row(int index) const
{
    const auto it = std::lower_bound(m_present.begin(), m_present.end(), index,
                                     [](const Present &p, int i) { return p.index < i; });
    if (it != m_present.end() && it->index == index)
        return it->row;
    return {};
}

} // namespace vantelle
