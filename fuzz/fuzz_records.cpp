// The record readers on arbitrary record bytes, each against the byte rule it implements,
// written here as plainly as the rule reads (1-based positions, scans byte by byte).
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <cstdint>

#include "catalogue/records.h"
#include "fuzzcheck.h"

using namespace vantelle;

namespace {

// Byte i of r, 1-based.
char at(QByteArrayView r, qsizetype i)
{
    return r[i - 1];
}

QByteArray bytes(QByteArrayView r, qsizetype from, qsizetype to) // 1-based, inclusive
{
    return to < from ? QByteArray() : QByteArray(r.data() + from - 1, to - from + 1);
}

QByteArray displayNameRule(QByteArrayView r)
{
    for (qsizetype i = 3; i <= r.size(); ++i) {
        if (at(r, i) == '|')
            return bytes(r, 3, i - 1);
    }
    return QByteArray(r.data(), r.size());
}

QByteArray lastFieldRule(QByteArrayView r)
{
    const qsizetype l = r.size();
    for (qsizetype i = l - 1; i >= 1; --i) {
        if (at(r, i) == '|')
            return bytes(r, i + 1, l - 1);
    }
    return QByteArray(r.data(), r.size());
}

// The names of the image list for a count already converted; the count field's own
// conversion is the reader's to check.
QList<QByteArray> imageNamesRule(QByteArrayView r, qsizetype names)
{
    QList<QByteArray> list(names);
    qsizetype p = 0;
    for (qsizetype i = 3; i <= r.size() && !p; ++i)
        p = at(r, i) == '|' ? i : 0;
    if (!p)
        return list;
    qsizetype q = r.size() + 1; // a count field without its bar runs to the end
    for (qsizetype i = p + 1; i <= r.size(); ++i) {
        if (at(r, i) == '|') {
            q = i;
            break;
        }
    }
    qsizetype element = 0;
    qsizetype start = q + 1;
    for (qsizetype i = q + 1; i <= r.size() && element < names; ++i) {
        if (at(r, i) == '|') {
            list[element++] = bytes(r, start, i - 1);
            start = i + 1;
        }
    }
    return list;
}

void checkRecord(QByteArrayView r)
{
    const QByteArrayView name = displayNameOf(r);
    FUZZ_CHECK(name.isEmpty()
        || (name.data() >= r.data() && name.data() + name.size() <= r.data() + r.size()));
    FUZZ_CHECK(RecordDisplayName(r) == displayNameRule(r));
    FUZZ_CHECK(isWizardRecord(r) == (r.size() >= 1 && at(r, 1) == '1'));
    FUZZ_CHECK(lastFieldOf(r) == lastFieldRule(r));

    QList<QByteArray> list;
    try {
        list = imageListOf(r);
    } catch (const RecordCountError &error) {
        FUZZ_CHECK(error.what() != nullptr);
        return;
    }
    FUZZ_CHECK(!list.isEmpty());
    bool ok = false;
    const int count = list[0].toInt(&ok);
    FUZZ_CHECK(ok && QByteArray::number(count) == list[0]);
    const qsizetype names = qBound(0, count, MaxImageNames);
    FUZZ_CHECK(list.size() == names + 1);
    FUZZ_CHECK(list.mid(1) == imageNamesRule(r, names));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView record(reinterpret_cast<const char *>(data), qsizetype(size));
    checkRecord(record);
    // What ReadEffectRecord hands over: at most 399 bytes.
    if (record.size() > RecordBufferSize - 1)
        checkRecord(record.first(RecordBufferSize - 1));
    return 0;
}
