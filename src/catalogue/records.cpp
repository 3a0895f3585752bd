/*
 * Fetches one effect's record from its category's index file and takes it apart at the bars. A
 * record looks like 0|Fire|1|a.bmp|p.dll| with a flag byte, the name, the image count, the image
 * names and a last field. The readers that take a folder and a number get the record from
 * ReadEffectRecord and hand it to the byte functions, which keep no state and also serve callers
 * that already hold a record.
 */
#include "records.h"

#include <limits>

#include "big5.h"
#include "profile.h"
#include "profilecache.h"

namespace vantelle {

namespace {

QByteArray toBytes(QByteArrayView text)
{
    return QByteArray(text.data(), text.size());
}

// The first "|" at 0-based index `from` or later, or -1.
qsizetype findBar(QByteArrayView record, qsizetype from)
{
    return from < record.size() ? record.indexOf('|', from) : -1;
}

// Decimal with optional surrounding spaces and sign, within 32 bits; nothing else.
bool parseCount(QByteArrayView field, std::int32_t &count)
{
    qsizetype i = 0;
    qsizetype end = field.size();
    while (i < end && field[i] == ' ')
        ++i;
    while (end > i && field[end - 1] == ' ')
        --end;
    bool negative = false;
    if (i < end && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    if (i == end)
        return false;
    std::int64_t value = 0;
    for (; i < end; ++i) {
        if (field[i] < '0' || field[i] > '9')
            return false;
        value = value * 10 + (field[i] - '0');
        // One past the maximum is let through so that -2147483648 parses; the check after the sign
        // turns down +2147483648. Testing at each digit also keeps the 64-bit value from
        // overflowing on a long field.
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            return false;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return false;
    count = std::int32_t(value);
    return true;
}

std::string countErrorMessage(const QByteArray &field)
{
    const QString text = u'\'' + big5::decode(field) + u"' is not a valid integer value";
    return text.toUtf8().toStdString();
}

} // namespace

RecordCountError::RecordCountError(const QByteArray &countField)
    : std::runtime_error(countErrorMessage(countField))
    , m_countField(countField)
{
}

QByteArray ReadEffectRecord(const ExeDir &exeDir, EffectCategory category, EffectNumber number)
{
    // Checked before categoryInfo is asked for an entry. An invalid category and a missing record
    // both read as empty, which the byte functions accept.
    if (!isValidCategory(static_cast<int>(category)))
        return {};
    const char *section = categoryInfo(category).section;
    return profile::cachedProfileString(section, CatalogueKey(section, number), "",
        RecordBufferSize, indexFilePath(exeDir, category));
}

// In 0|Fire|2| the search from index 2 finds the bar at 6, so the name is bytes 2 to 5. Without
// that bar the whole record comes back, flag included. The view must not outlive the record's
// bytes.
QByteArrayView displayNameOf(QByteArrayView record)
{
    // The flag is taken as one byte, so the name starts at the third byte.
    const qsizetype bar = findBar(record, 2);
    return bar < 0 ? record : record.sliced(2, bar - 2);
}

QByteArray RecordDisplayName(QByteArrayView record)
{
    return toBytes(displayNameOf(record));
}

bool isWizardRecord(QByteArrayView record)
{
    return !record.isEmpty() && record.front() == '1';
}

// In 0|Fire|p.dll| the last bar before the final byte is at 6, which gives p.dll. With no bar
// there, the record comes back whole.
QByteArray lastFieldOf(QByteArrayView record)
{
    // The final byte is the field's closing bar in a well-formed record: never looked at.
    if (record.size() < 2)
        return toBytes(record);
    const QByteArrayView searched = record.first(record.size() - 1);
    const qsizetype bar = searched.lastIndexOf('|');
    return toBytes(bar < 0 ? record : searched.sliced(bar + 1));
}

QList<QByteArray> imageListOf(QByteArrayView record)
{
    const qsizetype nameEnd = findBar(record, 2);
    if (nameEnd < 0)
        return { QByteArray("0") };
    const qsizetype countStart = nameEnd + 1;
    qsizetype countEnd = findBar(record, countStart);
    if (countEnd < 0)
        countEnd = record.size();
    const QByteArrayView field = record.sliced(countStart, countEnd - countStart);
    std::int32_t count = 0;
    if (!parseCount(field, count))
        throw RecordCountError(toBytes(field));

    // Limited before it sizes the list: a negative count leaves element 0 alone, and 500 gives 400
    // elements with 500 still in element 0.
    const qsizetype names = qBound(0, count, MaxImageNames);
    QList<QByteArray> list(names + 1);
    list[0] = QByteArray::number(count);
    qsizetype element = 1;
    qsizetype nameStart = countEnd + 1;
    // A name is stored when its closing bar is met: 0|Fire|2|a|b gives 2, a and an empty name. If
    // no bar closed the count, nameStart is past the end and the loop does not run.
    for (qsizetype i = nameStart; i < record.size() && element <= names; ++i) {
        if (record[i] != '|')
            continue;
        list[element++] = toBytes(record.sliced(nameStart, i - nameStart));
        nameStart = i + 1;
    }
    return list;
}

bool RecordIsWizard(const ExeDir &exeDir, EffectCategory category, EffectNumber number)
{
    return isWizardRecord(ReadEffectRecord(exeDir, category, number));
}

QByteArray RecordPluginFile(const ExeDir &exeDir, EffectCategory category, EffectNumber number)
{
    return lastFieldOf(ReadEffectRecord(exeDir, category, number));
}

QByteArray PersonalRecordPath(const ExeDir &exeDir, EffectNumber number)
{
    return lastFieldOf(ReadEffectRecord(exeDir, EffectCategory::Personal, number));
}

QList<QByteArray> RecordImageList(
    const ExeDir &exeDir, EffectCategory category, EffectNumber number)
{
    return imageListOf(ReadEffectRecord(exeDir, category, number));
}

} // namespace vantelle
