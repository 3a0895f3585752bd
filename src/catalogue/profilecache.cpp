/*
 * Answers profile string lookups from at most two files kept in memory, each with a hash of its
 * keys. A call takes a stat stamp, then under the lock reuses the entry for that path if the stamp
 * is equal, or drops it and reads the file again. A read that failed or is too fresh to keep is
 * answered by scanString and not stored. Both ways must agree, so the index repeats the rules of
 * sameName and scanString: a change to one needs the other.
 */
#include "profilecache.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <ctime>
#include <list>

#include <sys/stat.h>

#include "profile.h"
#include "safefile.h"

namespace vantelle::profile {

namespace {

// What stat reports about a file at one moment. Equal stamps count as equal contents; device and
// inode catch a file replaced by a rename even when size and modification time agree.
struct Stamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {}; // also moves on chmod, and cannot be set back by a program

    bool operator==(const Stamp &o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size
            && same(modified, o.modified) && same(changed, o.changed);
    }
    static bool same(const timespec &a, const timespec &b)
    {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }
};

Stamp stampOf(const QString &path)
{
    Stamp s;
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modified = st.st_mtim;
    s.changed = st.st_ctim;
    return s;
}

// Modified this close to its read, a later write could keep the same time stamp.
bool tooRecent(const Stamp &s)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Seconds and nanoseconds are subtracted apart: 11 s + 50,000,000 ns against 10 s +
    // 980,000,000 ns gives 1 - 0.93 = 0.07, too recent. A time in the future gives a negative age
    // and counts as recent too.
    const auto age = [&now](const timespec &t) {
        return double(now.tv_sec - t.tv_sec) + double(now.tv_nsec - t.tv_nsec) / 1e9;
    };
    return age(s.modified) < 0.1 || age(s.changed) < 0.1;
}

QByteArray folded(QByteArrayView name)
{
    QByteArray out(name.data(), name.size());
    for (char &c : out) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return out;
}

// Section and key folded as sameName compares them, joined by a NUL (which no name holds).
QByteArray lookupKey(QByteArrayView section, QByteArrayView key)
{
    return folded(section) + '\0' + folded(key);
}

// A value as a range within IndexedFile::bytes rather than a pointer, so it still holds when the
// bytes are copied or moved.
struct Value
{
    qsizetype offset = 0;
    qsizetype size = 0;
    bool hasValue = false;
};

struct IndexedFile
{
    QString path;
    Stamp stamp;
    QByteArray bytes;
    QHash<QByteArray, Value> keys; // the first key of the first section of each name
};

void indexKeys(IndexedFile &file)
{
    QSet<QByteArray> seenSections;
    bool firstOfName = false;
    QByteArray section;
    ProfileScanner scanner(file.bytes);
    ProfileLine line;
    // constData() does not detach the bytes, which are still shared with the read result; data()
    // would copy them, and the offsets below would mix two buffers.
    const char *const base = file.bytes.constData();
    while (scanner.next(line)) {
        if (line.kind == ProfileLine::Header) {
            section = folded(line.name);
            // A second [A] or [a] makes this false, so its keys are skipped even where the first
            // such section lacked them.
            firstOfName = !seenSections.contains(section);
            seenSections.insert(section);
        } else if (firstOfName) {
            // Lines before the first header belong to no reachable section.
            QByteArray name = section + '\0' + folded(line.name);
            if (!file.keys.contains(name))
                file.keys.insert(std::move(name),
                    Value { line.value.data() ? line.value.data() - base : 0, line.value.size(),
                        line.hasValue });
        }
    }
}

// The current category's index and the personal one are the files asked for in turn.
constexpr size_t CachedFiles = 2;

QMutex cacheLock;
std::list<IndexedFile> cache; // most recent first

QByteArray answer(bool found, const Value &v, const QByteArray &bytes, QByteArrayView defaultValue,
    int bufferSize)
{
    if (bufferSize <= 0)
        return {};
    QByteArrayView result;
    if (found && v.hasValue) {
        result = QByteArrayView(bytes).sliced(v.offset, v.size);
    } else {
        const qsizetype nul = defaultValue.indexOf('\0');
        result = nul < 0 ? defaultValue : defaultValue.first(nul);
        while (!result.isEmpty() && result.back() == ' ')
            result.chop(1);
    }
    // One byte of the buffer is left for the terminator: 400 allows 399 bytes, 1 allows none. The
    // copy returned does not depend on the cache entry, which may be dropped later.
    result = result.first(qMin(result.size(), qsizetype(bufferSize - 1)));
    return QByteArray(result.data(), result.size());
}

} // namespace

QByteArray cachedProfileString(QByteArrayView section, QByteArrayView key,
    QByteArrayView defaultValue, int bufferSize, const QString &path)
{
    // Taken before the read: if the file changes in between, the older stamp is stored and the
    // next call reads again.
    const Stamp stamp = stampOf(path);
    QMutexLocker locker(&cacheLock);
    auto it = cache.begin();
    while (it != cache.end() && it->path != path)
        ++it;
    if (it != cache.end() && !(stamp.exists && it->stamp == stamp)) {
        cache.erase(it);
        it = cache.end();
    }
    if (it == cache.end()) {
        const safefile::ReadResult read = safefile::readDataFile(path, safefile::MaxIndexFileBytes);
        const QByteArray &bytes = read.bytes;
        if (!read.ok() || !stamp.exists || tooRecent(stamp))
            return scanString(bytes, section, key, defaultValue, bufferSize);
        IndexedFile file { path, stamp, bytes, {} };
        indexKeys(file);
        cache.push_front(std::move(file));
        if (cache.size() > CachedFiles)
            cache.pop_back();
        it = cache.begin();
    } else if (it != cache.begin()) {
        cache.splice(cache.begin(), cache, it);
        it = cache.begin();
    }
    const auto found = it->keys.constFind(lookupKey(lookupName(section), lookupName(key)));
    return answer(found != it->keys.cend(), found != it->keys.cend() ? *found : Value {}, it->bytes,
        defaultValue, bufferSize);
}

void clearProfileCache()
{
    QMutexLocker locker(&cacheLock);
    cache.clear();
}

} // namespace vantelle::profile
