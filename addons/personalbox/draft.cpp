/*
 * Serialises edits to a small binary file and reads them back once. Both directions must use the
 * same stream version and field order: magic, row, record, name, code. Reading removes the file
 * before parsing it, so a damaged draft gives nullopt and is gone the next time.
 */
#include "draft.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "atomicwrite.h"
#include "catalogue/safefile.h"
#include "folders/makefolder.h"

namespace vantelle::personalbox {

namespace {

constexpr quint32 Magic = 0x50424452; // "PBDR"
// Pinned so that drafts written under one Qt release still read under another.
constexpr auto StreamVersion = QDataStream::Qt_6_4;
// Name and code as UTF-16: a code box holding the largest code file fits.
constexpr qint64 MaxDraftBytes = 2 * safefile::MaxCodeFileBytes + 64 * 1024;

} // namespace

QString writeDraft(const QString &path, const Draft &draft)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << Magic << qint32(draft.row) << draft.record << draft.name << draft.code;
    // The folder must exist first, since the temporary file is created beside the target.
    if (const QString problem = makeFolder(QFileInfo(path).absolutePath()); !problem.isEmpty())
        return problem;
    return writeFileAtomically(path, bytes);
}

std::optional<Draft> takeDraft(const QString &path)
{
    const safefile::ReadResult file = safefile::readDataFile(path, MaxDraftBytes);
    if (file.status == safefile::ReadStatus::Missing)
        return std::nullopt;
    QFile::remove(path); // whatever it was, it is not offered twice
    if (!file.ok())
        return std::nullopt;
    QDataStream in(file.bytes);
    in.setVersion(StreamVersion);
    quint32 magic = 0;
    qint32 row = -1;
    Draft draft;
    in >> magic >> row >> draft.record >> draft.name >> draft.code;
    // A truncated file leaves the stream in an error state, and the half-filled draft is dropped.
    if (in.status() != QDataStream::Ok || magic != Magic)
        return std::nullopt;
    draft.row = row;
    return draft;
}

} // namespace vantelle::personalbox
