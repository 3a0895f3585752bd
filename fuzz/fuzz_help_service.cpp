// The helper's request handler in process, on a help file laid out by the input: the
// objects chmlib would hand over, then the viewer's requests. chmlib itself is left out:
// its faults are what the helper process contains. Every reply must be well formed and
// say only what the file holds.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>

#include "fuzzcheck.h"
#include "help/chmservice.h"

using namespace vantelle::help;

namespace {

// Objects by their exact stored path, as chmlib keeps them.
class PackedStore final : public ObjectStore
{
public:
    explicit PackedStore(QList<std::pair<QByteArray, QByteArray>> objects)
        : m_objects(std::move(objects))
    {
    }

    std::optional<QByteArray> object(const QByteArray &path, qint64 maxSize) const override
    {
        for (const auto &[name, bytes] : m_objects) {
            if (name == path)
                return bytes.size() > maxSize ? std::nullopt : std::optional(bytes);
        }
        return std::nullopt;
    }

    QList<QByteArray> paths(bool filesOnly, qsizetype limit) const override
    {
        QList<QByteArray> result;
        for (const auto &[name, bytes] : m_objects) {
            if (result.size() >= limit)
                break;
            if (filesOnly && (name.endsWith('/') || name.startsWith("/#") || name.startsWith("::")))
                continue;
            result.append(name);
        }
        return result;
    }

private:
    QList<std::pair<QByteArray, QByteArray>> m_objects;
};

// Reads the input from the front; past the end every read gives nothing.
class Input
{
public:
    Input(const uint8_t *data, size_t size)
        : m_bytes(reinterpret_cast<const char *>(data), qsizetype(size))
    {
    }
    bool atEnd() const { return m_at >= m_bytes.size(); }
    quint8 byte() { return atEnd() ? 0 : quint8(m_bytes[m_at++]); }
    QByteArray bytes(qsizetype count)
    {
        count = std::min(count, m_bytes.size() - m_at);
        const QByteArray out = m_bytes.sliced(m_at, count).toByteArray();
        m_at += count;
        return out;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

} // namespace

// Objects: a name length (0 ends the list), the name, a 16-bit length, the bytes. Then
// requests: an operation byte, an argument length byte, the argument.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input input(data, size);
    QList<std::pair<QByteArray, QByteArray>> objects;
    while (const quint8 nameLength = input.byte()) {
        QByteArray name = input.bytes(nameLength);
        const qsizetype length = input.byte() | (qsizetype(input.byte()) << 8);
        objects.append({ std::move(name), input.bytes(length) });
    }
    ChmService service([&objects](const QString &path) -> std::unique_ptr<ObjectStore> {
        if (path == u"missing")
            return nullptr;
        return std::make_unique<PackedStore>(objects);
    });

    bool open = false;
    for (int requests = 0; !input.atEnd() && requests < 64; ++requests) {
        const quint8 op = input.byte();
        const QByteArray argument = input.bytes(input.byte());
        const QByteArray request = QByteArray(1, char(op)) + argument;
        const QByteArray reply = service.handle(request);
        FUZZ_CHECK(!reply.isEmpty());
        const auto framed = chmwire::frame(reply);
        FUZZ_CHECK(chmwire::frameLength(QByteArrayView(framed).first(4)) == quint32(reply.size()));
        const auto status = chmwire::Status(quint8(reply[0]));
        const QByteArrayView payload = QByteArrayView(reply).sliced(1);
        switch (chmwire::Op(op)) {
        case chmwire::Op::Open:
            open = status == chmwire::Status::Ok;
            FUZZ_CHECK(open || status == chmwire::Status::Missing);
            FUZZ_CHECK(!open || chmwire::decodeInfo(payload));
            FUZZ_CHECK(open == (QString::fromUtf8(argument) != u"missing"));
            break;
        case chmwire::Op::Read:
            FUZZ_CHECK(status == chmwire::Status::Ok || status == chmwire::Status::Missing);
            FUZZ_CHECK(open || status == chmwire::Status::Missing);
            if (status == chmwire::Status::Ok) {
                bool stored = false;
                for (const auto &object : objects)
                    stored = stored || object.second == payload;
                FUZZ_CHECK(stored);
            }
            break;
        case chmwire::Op::List:
            FUZZ_CHECK(status == (open ? chmwire::Status::Ok : chmwire::Status::Missing));
            if (open) {
                const std::optional<QList<QString>> paths = chmwire::decodeList(payload);
                FUZZ_CHECK(paths && paths->size() <= qsizetype(objects.size()));
            }
            break;
        default:
            FUZZ_CHECK(status == chmwire::Status::BadRequest);
        }
    }
    return 0;
}
