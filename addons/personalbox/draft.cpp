#include "draft.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "atomicwrite.h"
#include "folders/makefolder.h"

namespace vantelle::personalbox {

namespace {

constexpr quint32 Magic = 0x50424452; // "PBDR"
constexpr auto StreamVersion = QDataStream::Qt_6_4;

} // namespace

QString writeDraft(const QString &path, const Draft &draft)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << Magic << qint32(draft.row) << draft.record << draft.name << draft.code;
    if (const QString problem = makeFolder(QFileInfo(path).absolutePath()); !problem.isEmpty())
        return problem;
    return writeFileAtomically(path, bytes);
}

std::optional<Draft> takeDraft(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(&file);
    in.setVersion(StreamVersion);
    quint32 magic = 0;
    qint32 row = -1;
    Draft draft;
    in >> magic >> row >> draft.record >> draft.name >> draft.code;
    file.close();
    QFile::remove(path);
    if (in.status() != QDataStream::Ok || magic != Magic)
        return std::nullopt;
    draft.row = row;
    return draft;
}

} // namespace vantelle::personalbox
