#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "category.h"
#include "exedir.h"

namespace vantelle {

// One record line of an index section; `value` points into the bytes it was read from.
struct SectionRecord
{
    EffectNumber number;
    QByteArrayView value;
};

struct SectionRecords
{
    std::int32_t count = 0; // the section's "Number" as read
    std::vector<SectionRecord> records; // by number, numbers 1 to count, the first key of each
};

// One section's records as the profile functions find them, in one pass and without
// copying: only the first section of the name is searched, the first line of a key wins,
// and a key without '=' reads as empty. Values are not cut to the record buffer.
SectionRecords scanSectionRecords(QByteArrayView bytes, QByteArrayView section);

// What the effect list shows for one category, read in one pass over the index file.
// Memory grows with the records present, not with the count: rows whose key is missing
// are produced on demand.
class CategoryListing
{
public:
    // A damaged "Number" (say 2000000000) must not make the list show billions of rows:
    // past the last record present, at most this many empty rows follow, and no list
    // shows more than MaxRows rows (a record at key 2000000000 is not shown).
    static constexpr int EmptyRowsBeyondLast = 10000;
    static constexpr int MaxRows = 100000;

    struct Row
    {
        QString caption; // RecordDisplayName, decoded for display
        bool wizard = false;
    };

    // Reads the category's index file once; a missing file, section or key lists nothing.
    // Throws std::out_of_range for a category outside 0..9.
    static CategoryListing read(const ExeDir &exeDir, EffectCategory category);
    // The same from the index file's bytes.
    static CategoryListing parse(EffectCategory category, QByteArrayView bytes);

    EffectCategory category() const { return m_category; }
    int count() const { return m_count; } // the "Number" value as read
    // Rows the list shows: 0 when count <= 0, else
    // min(count, last present + EmptyRowsBeyondLast, MaxRows).
    int rowCount() const { return m_rowCount; }
    // Records within the count that lie beyond the rows shown (numbers past MaxRows).
    int recordsBeyondRows() const { return m_beyondRows; }
    QString labelText() const; // e.g. "鼠標特效：3個"
    Row row(int index) const; // index 0 is EffectNumber 1; a missing record is an empty row

private:
    struct Present
    {
        int index;
        Row row;
    };
    EffectCategory m_category = EffectCategory::Good;
    int m_count = 0;
    int m_rowCount = 0;
    int m_beyondRows = 0;
    std::vector<Present> m_present; // sorted by index
};

} // namespace vantelle
