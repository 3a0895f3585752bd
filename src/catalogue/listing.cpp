#include "listing.h"

#include <QFile>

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
    CategoryListing listing;
    listing.m_category = category;

    QFile file(indexFilePath(exeDir, category));
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();

    // The same lookup as the profile functions, in one pass and without copying: only the
    // first section of the name is searched, and the first line of a key wins.
    struct Found
    {
        EffectNumber number;
        QByteArrayView value;
    };
    std::vector<Found> found;
    bool inSection = false;
    bool sectionSeen = false;
    bool numberSeen = false;
    profile::ProfileScanner scanner(bytes);
    profile::ProfileLine line;
    while (scanner.next(line)) {
        if (line.kind == profile::ProfileLine::Header) {
            inSection = !sectionSeen && profile::sameName(line.name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection)
            continue;
        if (!numberSeen && profile::sameName(line.name, "Number")) {
            numberSeen = true;
            if (line.hasValue && !line.value.isEmpty())
                listing.m_count = std::int32_t(profile::profileIntFromText(line.value));
            continue;
        }
        if (const EffectNumber number = numberOfKey(line.name, section))
            found.push_back({ number, line.value }); // a key without '=' reads as empty
    }
    if (listing.m_count <= 0)
        return listing;

    const auto byNumber = [](const Found &a, const Found &b) { return a.number < b.number; };
    if (!std::is_sorted(found.begin(), found.end(), byNumber))
        std::stable_sort(found.begin(), found.end(), byNumber);
    listing.m_present.reserve(found.size());
    EffectNumber last = 0;
    for (const Found &f : found) {
        if (f.number == last || f.number > listing.m_count)
            continue;
        last = f.number;
        const QByteArrayView record
            = f.value.first(qMin(f.value.size(), qsizetype(RecordBufferSize - 1)));
        listing.m_present.push_back(
            { f.number - 1, Row { big5::decode(displayNameOf(record)), isWizardRecord(record) } });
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
