/*
 * Turns the messages between viewer and helper into bytes and back. Numbers are 32-bit
 * little-endian and strings are a byte count followed by UTF-8, so each encoder and its decoder
 * must keep the same field order. A decoder gives nothing at all for a payload that is cut short
 * or has bytes left over, never a partial result.
 */
#include "chmwire.h"

#include <QtEndian>

namespace vantelle::help {

namespace chmwire {

namespace {

void appendLe32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// The length counts UTF-8 bytes, not characters: 首頁 is written as 6 and then six bytes.
void appendString(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    appendLe32(out, quint32(utf8.size()));
    out += utf8;
}

// Reads the fields of a payload in order; any field past the end fails the whole read.
class Fields
{
public:
    explicit Fields(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    std::optional<quint32> le32()
    {
        if (m_bytes.size() - m_at < 4)
            return std::nullopt;
        const quint32 value = qFromLittleEndian<quint32>(m_bytes.data() + m_at);
        m_at += 4;
        return value;
    }

    // le32 leaves m_at at or below the size, so comparing the length with what remains cannot
    // overflow. With 10 bytes left a length of 7 fails: the length field took 4 and only 6 remain.
    std::optional<QString> string()
    {
        const std::optional<quint32> length = le32();
        if (!length || m_bytes.size() - m_at < qsizetype(*length))
            return std::nullopt;
        const QString text = QString::fromUtf8(m_bytes.sliced(m_at, *length));
        m_at += *length;
        return text;
    }

    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

} // namespace

// A 5-byte body becomes 9 bytes: 05 00 00 00, then the body.
QByteArray frame(QByteArrayView body)
{
    QByteArray out;
    out.reserve(body.size() + 4);
    appendLe32(out, quint32(body.size()));
    out += body;
    return out;
}

// Has to run before the body is read, because the helper sizes its buffer from the result. Zero is
// refused since a body holds at least its operation or status byte.
std::optional<quint32> frameLength(QByteArrayView header)
{
    if (header.size() != 4)
        return std::nullopt;
    const quint32 length = qFromLittleEndian<quint32>(header.data());
    if (length == 0 || length > maxFrame)
        return std::nullopt;
    return length;
}

QByteArray request(Op op, const QString &argument)
{
    QByteArray body(1, char(op));
    body += argument.toUtf8();
    return body;
}

QByteArray encodeInfo(const FileInfo &info)
{
    QByteArray out;
    appendString(out, info.title);
    appendString(out, info.defaultTopic);
    appendString(out, info.contentsFile);
    appendLe32(out, info.languageId);
    return out;
}

std::optional<FileInfo> decodeInfo(QByteArrayView payload)
{
    Fields fields(payload);
    FileInfo info;
    const std::optional<QString> title = fields.string();
    const std::optional<QString> topic = fields.string();
    const std::optional<QString> contents = fields.string();
    const std::optional<quint32> language = fields.le32();
    // The reads above go on after a failed one, so each field is tested here before it is
    // dereferenced.
    if (!title || !topic || !contents || !language || !fields.atEnd())
        return std::nullopt;
    return FileInfo { *title, *topic, *contents, *language };
}

QByteArray encodeList(const QList<QString> &paths)
{
    QByteArray out;
    appendLe32(out, quint32(paths.size()));
    for (const QString &path : paths)
        appendString(out, path);
    return out;
}

std::optional<QList<QString>> decodeList(QByteArrayView payload)
{
    Fields fields(payload);
    const std::optional<quint32> count = fields.le32();
    // Each path takes at least its length field: a larger count is a lie.
    if (!count || *count > quint32(payload.size() / 4) || *count > ChmFile::maxObjects)
        return std::nullopt;
    QList<QString> paths;
    paths.reserve(*count);
    // A count that passed the check can still run out of bytes: 12 bytes of payload admit a count
    // of 3, but the count itself takes 4, so only two empty paths fit and the third read fails.
    for (quint32 i = 0; i < *count; ++i) {
        std::optional<QString> path = fields.string();
        if (!path)
            return std::nullopt;
        paths.append(std::move(*path));
    }
    if (!fields.atEnd())
        return std::nullopt;
    return paths;
}

} // namespace chmwire

} // namespace vantelle::help
