/*
 * Builds the rows of one category's effect list from its index file. read fetches the bytes,
 * scanSectionRecords picks the section's count and record views out of them, and parse decodes
 * those into rows sorted by index. row then finds a row by binary search, which relies on that
 * order.
 */
#include "listing.h"

#include <algorithm>

#include "big5.h"
#include "profile.h"
#include "records.h"
#include "safefile.h"

namespace vantelle {

CategoryListing CategoryListing::read(const ExeDir &exeDir, EffectCategory category)
{
    const QString path = indexFilePath(exeDir, category); // throws for a bad category first
    // The views made while parsing need these bytes only until parse returns; the listing keeps
    // decoded strings.
    return parse(category, safefile::readDataFile(path, safefile::MaxIndexFileBytes).bytes);
}

SectionRecords scanSectionRecords(QByteArrayView bytes, QByteArrayView section)
{
    SectionRecords out;
    // Records are collected before any check against the count, since the Number line may come
    // after them.
    std::vector<SectionRecord> found;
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
            // The first Number line settles the count even when it is empty, which leaves 0; a
            // later one is ignored.
            numberSeen = true;
            // The unsigned result is read as signed, so 4294967295 becomes -1 and lists nothing.
            if (line.hasValue && !line.value.isEmpty())
                out.count = std::int32_t(profile::profileIntFromText(line.value));
            continue;
        }
        if (const EffectNumber number = numberOfCatalogueKey(line.name, section))
            found.push_back({ number, line.value });
    }
    if (out.count <= 0)
        return out;

    const auto byNumber
        = [](const SectionRecord &a, const SectionRecord &b) { return a.number < b.number; };
    // The sort must be stable: among equal numbers the line that came first stays first, and the
    // loop below keeps that one.
    if (!std::is_sorted(found.begin(), found.end(), byNumber))
        std::stable_sort(found.begin(), found.end(), byNumber);
    out.records.reserve(found.size());
    for (const SectionRecord &f : found) {
        // Comparing with the last kept record finds every duplicate only because the numbers are
        // sorted.
        if (f.number > out.count || (!out.records.empty() && out.records.back().number == f.number))
            continue;
        out.records.push_back(f);
    }
    return out;
}

CategoryListing CategoryListing::parse(EffectCategory category, QByteArrayView bytes)
{
    const CategoryInfo &info = categoryInfo(category);
    CategoryListing listing;
    listing.m_category = category;
    const SectionRecords found = scanSectionRecords(bytes, QByteArrayView(info.section));
    listing.m_count = found.count;
    if (listing.m_count <= 0)
        return listing;

    listing.m_present.reserve(qMin(found.records.size(), size_t(MaxRows)));
    for (const SectionRecord &f : found.records) {
        if (f.number > MaxRows) {
            ++listing.m_beyondRows;
            continue;
        }
        // Cut before the name and the wizard flag are taken, leaving one byte of the buffer for a
        // terminator as getString does.
        const QByteArrayView record
            = f.value.first(qMin(f.value.size(), qsizetype(RecordBufferSize - 1)));
        listing.m_present.push_back(
            { f.number - 1, Row { big5::decode(displayNameOf(record)), isWizardRecord(record) } });
    }
    // The index is zero-based, so adding 1 gives the highest effect number shown.
    const qint64 highest = listing.m_present.empty() ? 0 : listing.m_present.back().index + 1;
    // With a count of 2000000000 and a last record 3, this gives min(100000, 10003), so 10003
    // rows.
    listing.m_rowCount
        = int(qMin<qint64>(qMin(listing.m_count, MaxRows), highest + EmptyRowsBeyondLast));
    return listing;
}

QString CategoryListing::labelText() const
{
    return QString::fromUtf8(categoryInfo(m_category).labelText) + u"：" + QString::number(m_count)
        + u"個";
}

CategoryListing::Row CategoryListing::row(int index) const
{
    // An index with no record, even a negative one, ends in the empty row below.
    const auto it = std::lower_bound(m_present.begin(), m_present.end(), index,
        [](const Present &p, int i) { return p.index < i; });
    if (it != m_present.end() && it->index == index)
        return it->row;
    return {};
}

} // namespace vantelle
