#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <stdexcept>

#include "category.h"
#include "exedir.h"

namespace vantelle {

// Every reader sees the index file as it is now: the bytes of the last read are reused
// only while the file is unchanged (profile::cachedProfileString). A category outside
// 0..9 reads as empty records.
inline constexpr int RecordBufferSize = 400; // the value is seen as at most 399 bytes

QByteArray ReadEffectRecord(const ExeDir &exeDir, EffectCategory category, EffectNumber number);
QByteArray RecordDisplayName(QByteArrayView record);
bool RecordIsWizard(const ExeDir &exeDir, EffectCategory category, EffectNumber number);
QByteArray RecordPluginFile(const ExeDir &exeDir, EffectCategory category, EffectNumber number);
QByteArray PersonalRecordPath(const ExeDir &exeDir, EffectNumber number);

// A 399-byte record holds at most 399 bars, so no list needs more names than this.
inline constexpr int MaxImageNames = RecordBufferSize - 1;

// Element 0 holds the count N in decimal (as converted: "02" gives "2"), then the image
// names; a name the record does not hold stays empty, anything after the N-th is ignored.
// The list has min(N, MaxImageNames) + 1 elements, so callers take list.size() - 1 names
// (exactly N for every count a record can satisfy). The count field is the text after the
// bar that ends the name, up to the next bar or the record's end; it is decimal with
// optional surrounding spaces and sign, within 32 bits, and anything else throws
// RecordCountError. A record without the bar after the name gives {"0"}; a count of 0
// or less gives just element 0.
QList<QByteArray> RecordImageList(
    const ExeDir &exeDir, EffectCategory category, EffectNumber number);

// The byte rules on a record already read, shared with the readers above.
QByteArrayView displayNameOf(QByteArrayView record); // RecordDisplayName without a copy
bool isWizardRecord(QByteArrayView record);
QByteArray lastFieldOf(QByteArrayView record);
QList<QByteArray> imageListOf(QByteArrayView record);

// what() reads "'<field>' is not a valid integer value", in UTF-8.
class RecordCountError : public std::runtime_error
{
public:
    explicit RecordCountError(const QByteArray &countField);
    const QByteArray &countField() const { return m_countField; }

private:
    QByteArray m_countField;
};

} // namespace vantelle
