#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <stdexcept>

#include "category.h"
#include "exedir.h"

namespace vantelle {

// Every reader goes to the index file anew: nothing is cached.
inline constexpr int RecordBufferSize = 400; // the value is seen as at most 399 bytes

QByteArray ReadEffectRecord(const ExeDir &exeDir, EffectCategory category, EffectNumber number);
QByteArray RecordDisplayName(QByteArrayView record);
bool RecordIsWizard(const ExeDir &exeDir, EffectCategory category, EffectNumber number);
QByteArray RecordPluginFile(const ExeDir &exeDir, EffectCategory category, EffectNumber number);
QByteArray PersonalRecordPath(const ExeDir &exeDir, EffectNumber number);

// Element 0 holds the count N in decimal, elements 1..N the image names.
// Throws RecordCountError when the count field is not an integer.
QList<QByteArray> RecordImageList(const ExeDir &exeDir, EffectCategory category,
                                  EffectNumber number);

// The byte rules on a record already read, shared with the readers above.
bool recordIsWizard(QByteArrayView record);
QByteArray recordLastField(QByteArrayView record);
QList<QByteArray> recordImageList(QByteArrayView record);

class RecordCountError : public std::runtime_error
{
public:
    explicit RecordCountError(const QByteArray &countField);
    const QByteArray &countField() const { return m_countField; }

private:
    QByteArray m_countField;
};

} // namespace vantelle
