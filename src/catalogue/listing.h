#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "category.h"
#include "exedir.h"

namespace vantelle {

// What the effect list shows for one category, read in one pass over the index file.
// Memory grows with the records present, not with the count: rows whose key is missing
// are produced on demand.
class CategoryListing
{
public:
    struct Row
    {
        QString caption; // RecordDisplayName, decoded for display
        bool wizard = false;
    };

    static CategoryListing read(const ExeDir &exeDir, EffectCategory category);

    EffectCategory category() const { return m_category; }
    int count() const { return m_count; }           // the "Number" value as read
    int rowCount() const { return m_rowCount; }     // rows the list shows (count, bounded)
    QString labelText() const;                      // e.g. "鼠標特效：3個"
    Row row(int index) const;                       // index 0 is EffectNumber 1

private:
    struct Present
    {
        int index;
        Row row;
    };
    EffectCategory m_category = EffectCategory::Good;
    int m_count = 0;
    int m_rowCount = 0;
    std::vector<Present> m_present; // sorted by index
};

} // namespace vantelle
