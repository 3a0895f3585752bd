/*
 * Opens a compiled help file and serves its objects by path. ChmlibStore wraps the chmlib handle
 * behind ObjectStore, so ChmFile works the same on any other store. open() takes the store and
 * then settles title, default topic and contents file in three passes, readSystem(), readWindows()
 * and guessMissing(), where the later passes fill just what is still empty. Lookups normalize the
 * path, try it directly and then consult a case-folded index built on demand. Sizes and offsets
 * come from the file, so they are checked before use.
 */
#include "chmfile.h"

#include <QFile>
#include <QtEndian>

#include <chm_lib.h>

#include "objectpath.h"
#include "pagetext.h"

namespace vantelle::help {

namespace {

// A zero-terminated string from a block of bytes, without the zero.
QByteArray cString(QByteArrayView bytes)
{
    // A block without a zero is taken whole.
    const qsizetype end = bytes.indexOf('\0');
    return (end < 0 ? bytes : bytes.first(end)).toByteArray();
}

// Returns 0 when the four bytes don't fit: reading at 4 in a block of 6 would need 8. Callers thus
// can't tell a missing field from a stored 0, and treat both alike.
quint32 readLe32(QByteArrayView bytes, qsizetype at)
{
    if (at < 0 || at + 4 > bytes.size())
        return 0;
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

struct PathCollector
{
    QList<QByteArray> paths;
    qsizetype limit;
};

// Called by chm_enumerate for each entry. The path is copied, and SUCCESS ends the walk early
// without an error once the limit is reached. The count is checked after the append, so a limit of
// 0 would still collect one path; paths() therefore skips the walk in that case.
int collectPaths(::chmFile *, chmUnitInfo *info, void *context)
{
    auto *collector = static_cast<PathCollector *>(context);
    collector->paths.append(QByteArray(info->path));
    return collector->paths.size() < collector->limit ? CHM_ENUMERATOR_CONTINUE
                                                      : CHM_ENUMERATOR_SUCCESS;
}

// Owns the handle and closes it on destruction; a copy would close it twice.
class ChmlibStore final : public ObjectStore
{
public:
    explicit ChmlibStore(::chmFile *handle)
        : m_handle(handle)
    {
    }
    ~ChmlibStore() override { chm_close(m_handle); }
    Q_DISABLE_COPY_MOVE(ChmlibStore)

    std::optional<QByteArray> object(const QByteArray &path, qint64 maxSize) const override
    {
        if (path.size() > CHM_MAX_PATHLEN)
            return std::nullopt;
        chmUnitInfo info {};
        if (chm_resolve_object(m_handle, path.constData(), &info) != CHM_RESOLVE_SUCCESS)
            return std::nullopt;
        // The length is checked before memory is reserved for it, and compared unsigned so that a
        // huge value can't turn negative and pass.
        if (info.length > static_cast<LONGUINT64>(maxSize))
            return std::nullopt;
        QByteArray bytes(static_cast<qsizetype>(info.length), Qt::Uninitialized);
        // An empty object is a valid answer, distinct from the nullopt of a missing one.
        if (info.length == 0)
            return bytes;
        const LONGINT64 got
            = chm_retrieve_object(m_handle, &info, reinterpret_cast<unsigned char *>(bytes.data()),
                0, static_cast<LONGINT64>(info.length));
        // The buffer was not initialized, so after a short read its tail would be garbage; the
        // whole object is refused.
        if (got != static_cast<LONGINT64>(info.length))
            return std::nullopt;
        return bytes;
    }

    QList<QByteArray> paths(bool filesOnly, qsizetype limit) const override
    {
        PathCollector collector { {}, limit };
        if (limit > 0) {
            chm_enumerate(m_handle,
                filesOnly ? CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES : CHM_ENUMERATE_ALL,
                collectPaths, &collector);
        }
        return std::move(collector.paths);
    }

private:
    ::chmFile *m_handle;
};

} // namespace

std::unique_ptr<ObjectStore> openChmlibStore(const QString &path)
{
    ::chmFile *handle = chm_open(QFile::encodeName(path).constData());
    if (!handle)
        return nullptr;
    return std::make_unique<ChmlibStore>(handle);
}

ChmFile::ChmFile() = default;
ChmFile::~ChmFile() = default;

bool ChmFile::open(const QString &path)
{
    return open(openChmlibStore(path), path);
}

// Takes ownership of the store. The old file is closed even when `store` is null, so a failed open
// leaves nothing open. The order of the three passes sets their priority, and m_store must be set
// before them because they read through it.
bool ChmFile::open(std::unique_ptr<ObjectStore> store, const QString &path)
{
    close();
    if (!store)
        return false;
    m_store = std::move(store);
    m_fileName = path;
    readSystem();
    readWindows();
    guessMissing();
    return true;
}

void ChmFile::close()
{
    m_store.reset();
    m_fileName.clear();
    m_title.clear();
    m_defaultTopic.clear();
    m_contentsFile.clear();
    m_languageId = 0;
    // The index maps to paths of the store just dropped; kept, it would send lookups in the next
    // file to the wrong names.
    m_foldedIndex.clear();
    m_foldedIndexBuilt = false;
}

std::optional<QByteArray> ChmFile::read(QStringView objectPath) const
{
    if (!m_store)
        return std::nullopt;
    const QString path = normalizeObjectPath(objectPath);
    if (path.isEmpty())
        return std::nullopt;
    if (std::optional<QByteArray> bytes = readResolved(path.toUtf8()))
        return bytes;
    if (const std::optional<QByteArray> stored = resolveCaseInsensitive(path))
        return readResolved(*stored);
    return std::nullopt;
}

bool ChmFile::contains(QStringView objectPath) const
{
    // Reads the whole object and discards it, so one above maxObjectSize counts as absent.
    return read(objectPath).has_value();
}

// Needs an open store, which it doesn't check; `chmPath` must already be in stored form, with its
// leading '/'.
std::optional<QByteArray> ChmFile::readResolved(const QByteArray &chmPath) const
{
    return m_store->object(chmPath, maxObjectSize);
}

// chmlib folds case itself within one directory chunk; a full scan covers the rest.
std::optional<QByteArray> ChmFile::resolveCaseInsensitive(const QString &objectPath) const
{
    if (!m_foldedIndexBuilt) {
        // Directories and internal streams are indexed too. Of two stored paths that differ in
        // case alone, the one listed later replaces the earlier.
        for (const QByteArray &stored : m_store->paths(false, maxObjects))
            m_foldedIndex.insert(QString::fromUtf8(stored).toCaseFolded(), stored);
        m_foldedIndexBuilt = true;
    }
    const auto it = m_foldedIndex.constFind(objectPath.toCaseFolded());
    if (it == m_foldedIndex.constEnd())
        return std::nullopt;
    return *it;
}

QList<QString> ChmFile::objectPaths() const
{
    QList<QString> result;
    if (!m_store)
        return result;
    for (const QByteArray &path : m_store->paths(true, maxObjects))
        result.append(QString::fromUtf8(path));
    return result;
}

// #SYSTEM: a version word, then records of a 16-bit code, a 16-bit length and the data.
void ChmFile::readSystem()
{
    const std::optional<QByteArray> system = readResolved(QByteArrayLiteral("/#SYSTEM"));
    if (!system)
        return;
    const QByteArrayView bytes(*system);
    // The version word takes four bytes. A record at 4 with length 12 has its data at 8 to 19, and
    // the next record starts at 20.
    qsizetype at = 4;
    while (at + 4 <= bytes.size()) {
        const quint16 code = qFromLittleEndian<quint16>(bytes.data() + at);
        const quint16 length = qFromLittleEndian<quint16>(bytes.data() + at + 2);
        at += 4;
        // A record that runs past the end stops the loop, and the values read before it are kept.
        if (at + length > bytes.size())
            break;
        const QByteArrayView data = bytes.sliced(at, length);
        at += length;
        switch (code) {
        case 0:
            m_contentsFile = normalizeObjectPath(decodePage(cString(data)));
            break;
        case 2:
            m_defaultTopic = normalizeObjectPath(decodePage(cString(data)));
            break;
        case 3:
            m_title = decodePage(cString(data)).trimmed();
            break;
        case 4:
            m_languageId = readLe32(data, 0);
            break;
        default:
            break;
        }
    }
}

// #WINDOWS: an entry count and size, then window definitions whose strings are offsets
// into #STRINGS. Only the first definition fills what #SYSTEM left open.
void ChmFile::readWindows()
{
    // The language is not among these conditions, since the window definition doesn't supply it
    // here.
    if (!m_contentsFile.isEmpty() && !m_defaultTopic.isEmpty() && !m_title.isEmpty())
        return;
    const std::optional<QByteArray> windows = readResolved(QByteArrayLiteral("/#WINDOWS"));
    const std::optional<QByteArray> strings = readResolved(QByteArrayLiteral("/#STRINGS"));
    if (!windows || !strings)
        return;
    const quint32 count = readLe32(*windows, 0);
    const quint32 entrySize = readLe32(*windows, 4);
    // The last field read is four bytes at 0x68, so an entry needs at least 0x6C bytes. With the 8
    // bytes of count and size before it, the smallest usable stream has 116 bytes.
    if (count == 0 || entrySize < 0x6C || 8 + qsizetype(entrySize) > windows->size())
        return;
    const QByteArrayView entry = QByteArrayView(*windows).sliced(8, entrySize);
    auto string = [&](qsizetype offset) -> QString {
        const quint32 at = readLe32(entry, offset);
        // Offset 0 stands for no string, which is also what readLe32() gives for a missing field;
        // an offset past the end is treated the same way.
        if (at == 0 || at >= quint32(strings->size()))
            return {};
        return decodePage(cString(QByteArrayView(*strings).sliced(at)));
    };
    if (m_title.isEmpty())
        m_title = string(0x14).trimmed();
    if (m_contentsFile.isEmpty())
        m_contentsFile = normalizeObjectPath(string(0x60));
    if (m_defaultTopic.isEmpty())
        m_defaultTopic = normalizeObjectPath(string(0x68));
}

// The contents file is settled first because the last resort for the default topic, the first
// entry of the table of contents, is read from it.
void ChmFile::guessMissing()
{
    const QList<QString> paths = objectPaths();
    if (m_contentsFile.isEmpty()) {
        for (const QString &path : paths) {
            if (path.endsWith(u".hhc", Qt::CaseInsensitive)) {
                m_contentsFile = path;
                break;
            }
        }
    }
    if (m_defaultTopic.isEmpty()) {
        for (const char16_t *name :
            { u"/index.html", u"/index.htm", u"/default.html", u"/default.htm" }) {
            // contains() ignores case, so /Index.htm satisfies /index.htm. The name kept is the
            // one tried, not the stored spelling, and read() resolves it again later.
            if (contains(QStringView(name))) {
                m_defaultTopic = QString::fromUtf16(name);
                break;
            }
        }
    }
    if (m_defaultTopic.isEmpty()) {
        const QList<TocEntry> toc = tableOfContents();
        if (!toc.isEmpty())
            m_defaultTopic = normalizeObjectPath(toc.first().local);
    }
}

// Reads and parses the file anew on each call. guessMissing() calls it while open() is still
// running, so it must rely on nothing beyond m_store and m_contentsFile.
QList<TocEntry> ChmFile::tableOfContents() const
{
    if (m_contentsFile.isEmpty())
        return {};
    const std::optional<QByteArray> hhc = read(m_contentsFile);
    if (!hhc)
        return {};
    return parseSitemap(*hhc);
}

} // namespace vantelle::help
