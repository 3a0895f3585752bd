#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

#include "chmfile.h" // its size limits only: the viewer links no chmlib

namespace vantelle::help {

// What the viewer and the helper process say to each other over the helper's standard
// input and output. Every message is a frame: a 32-bit little-endian length, then that
// many bytes, the first of which is the request's operation or the reply's status.
namespace chmwire {

enum class Op : quint8 { Open = 1, Read = 2, List = 3 };
enum class Status : quint8 { Ok = 0, Missing = 1, BadRequest = 2 };

// The largest frame either side accepts: one object at its size limit and some room.
inline constexpr quint32 maxFrame = quint32(ChmFile::maxObjectSize + 1024 * 1024);

QByteArray frame(QByteArrayView body);
// The length a frame header announces; nothing when it is over maxFrame or empty.
std::optional<quint32> frameLength(QByteArrayView header);

QByteArray request(Op op, const QString &argument = {});

// What an Open reply carries.
struct FileInfo
{
    QString title;
    QString defaultTopic;
    QString contentsFile;
    quint32 languageId = 0;
};

QByteArray encodeInfo(const FileInfo &info);
std::optional<FileInfo> decodeInfo(QByteArrayView payload);
QByteArray encodeList(const QList<QString> &paths);
std::optional<QList<QString>> decodeList(QByteArrayView payload);

} // namespace chmwire

} // namespace vantelle::help
