#include "personalstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include "atomicwrite.h"
#include "catalogue/big5.h"
#include "catalogue/category.h"
#include "catalogue/charset.h"
#include "catalogue/listing.h"
#include "catalogue/profile.h"
#include "catalogue/records.h"
#include "catalogue/safefile.h"
#include "folders/makefolder.h"
#include "folders/personalpath.h"
#include "importedcode.h"
#include "output/pageencoding.h"
#include "personalindex.h"
#include "recordtext.h"

using namespace Qt::Literals::StringLiterals;

namespace vantelle::personalbox {

namespace {

QByteArrayView section()
{
    return categoryInfo(EffectCategory::Personal).section;
}

// The host reads at most RecordBufferSize - 1 bytes of a stored value.
QByteArrayView seenRecord(QByteArrayView record)
{
    return record.first(qMin(record.size(), qsizetype(RecordBufferSize - 1)));
}

PersonalEffect effectFromRecord(QByteArrayView record)
{
    PersonalEffect effect;
    if (record.isEmpty())
        return effect;
    effect.record = record.toByteArray();
    effect.name = big5::decode(displayNameOf(seenRecord(record)));
    effect.path = lastFieldOf(seenRecord(record));
    return effect;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString readProblem(const safefile::ReadResult &file)
{
    switch (file.status) {
    case safefile::ReadStatus::NotRegular:
        return u"這不是一般的檔案。"_s;
    case safefile::ReadStatus::TooLarge:
        return u"檔案太大，超過 %1 MB。"_s.arg(safefile::MaxIndexFileBytes / (1024 * 1024));
    default:
        return file.reason;
    }
}

// Paths are compared as written, made absolute and cleaned, and as the files they lead to.
QString comparablePath(const QString &path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The code files records name, resolved only when asked about: a box of 10,000 effects
// spent most of a change resolving every record's path (each a few file system calls).
class NamedPaths
{
public:
    explicit NamedPaths(const ExeDir &root)
        : m_root(root)
    {
    }
    void add(QByteArrayView recordPath)
    {
        if (!recordPath.isEmpty())
            m_records.push_back(recordPath.toByteArray());
    }
    void add(const std::vector<PersonalEffect> &effects)
    {
        for (const PersonalEffect &effect : effects)
            add(effect.path);
    }
    // Asked of the file system as it is now, for every record at once when `path` leads
    // to a file. A path that leads nowhere can be named only as written, and a record
    // resolves to a path that ends in its own last name (in some case), so only the
    // records with that last name are resolved then.
    bool contains(const QString &path) const
    {
        const QString written = comparablePath(path);
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!canonical.isEmpty()) {
            resolveAll();
            return m_written.contains(written) || m_canonical.contains(canonical);
        }
        if (m_resolved)
            return m_written.contains(written);
        const QStringView name = QStringView(written).mid(written.lastIndexOf(u'/') + 1);
        for (const QByteArray &record : m_records) {
            if (mayEndIn(record, name)
                && comparablePath(resolvePersonalPath(m_root, record)) == written)
                return true;
        }
        return false;
    }

private:
    static bool mayEndIn(const QByteArray &recordPath, QStringView name)
    {
        // The last name after a slash, and after a slash or a backslash: a record of
        // another system's path may be found in the personal folder by the latter.
        const QString path = QFile::decodeName(recordPath);
        for (const qsizetype cut :
            { path.lastIndexOf(u'/'), qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) }) {
            const QStringView last = QStringView(path).mid(cut + 1);
            if (last.isEmpty() || last == u"." || last == u"..")
                return true; // cleaned away: the path ends in another name
            if (last.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
    void resolveAll() const
    {
        if (m_resolved)
            return;
        m_resolved = true;
        for (const QByteArray &record : m_records) {
            const QString path = resolvePersonalPath(m_root, record);
            if (path.isEmpty())
                continue;
            m_written.insert(comparablePath(path));
            if (const QString canonical = QFileInfo(path).canonicalFilePath(); !canonical.isEmpty())
                m_canonical.insert(canonical);
        }
    }

    ExeDir m_root;
    std::vector<QByteArray> m_records;
    mutable bool m_resolved = false;
    mutable QSet<QString> m_written;
    mutable QSet<QString> m_canonical;
};

// Every path any value of the file names, whatever its section or key: what a deletion or
// a clean-up must leave alone.
NamedPaths pathsNamedIn(const ExeDir &root, QByteArrayView bytes)
{
    NamedPaths named(root);
    profile::ProfileScanner scanner(bytes);
    profile::ProfileLine line;
    while (scanner.next(line)) {
        if (line.kind == profile::ProfileLine::Key && line.hasValue && !line.value.isEmpty())
            named.add(lastFieldOf(seenRecord(line.value)));
    }
    return named;
}

const QRegularExpression &reservedName()
{
    static const QRegularExpression pattern(u"^[0-9]{3,}\\.htm$"_s);
    return pattern;
}

} // namespace

PersonalStore::PersonalStore(const ExeDir &exeDir, settings::UserSettings settings)
    : m_exeDir(exeDir)
    , m_settings(std::move(settings))
{
}

PersonalStore::~PersonalStore() = default;

QString PersonalStore::indexPath() const
{
    return indexFilePath(m_exeDir, EffectCategory::Personal);
}

QString PersonalStore::folder() const
{
    return m_exeDir.file(u"personal/");
}

PersonalStore::Listed PersonalStore::listIndex(QByteArrayView bytes)
{
    // The rows the host shows, with the records found as the host finds them: the first
    // section of the name, the first line of a key.
    const CategoryListing listing = CategoryListing::parse(EffectCategory::Personal, bytes);
    const SectionRecords found = scanSectionRecords(bytes, section());

    Listed listed;
    listed.effects.resize(size_t(listing.rowCount()));
    for (const SectionRecord &f : found.records) {
        if (f.number <= listing.rowCount())
            listed.effects[size_t(f.number - 1)] = effectFromRecord(f.value);
        else if (!f.value.isEmpty())
            listed.beyond.push_back(effectFromRecord(f.value));
    }
    return listed;
}

void PersonalStore::load()
{
    m_effects.clear();
    m_beyond.clear();
    m_readBytes.reset();
    m_loadProblem.clear();
    const QString path = indexPath();
    const safefile::ReadResult file = safefile::readDataFile(path, safefile::MaxIndexFileBytes);
    if (file.status == safefile::ReadStatus::Missing)
        return;
    if (!file.ok()) {
        m_loadProblem
            = u"無法讀取個人特效的索引檔「%1」：%2"_s.arg(native(path), readProblem(file));
        return;
    }
    m_readBytes = file.bytes;
    Listed listed = listIndex(file.bytes);
    m_effects = std::move(listed.effects);
    m_beyond = std::move(listed.beyond);

    const CategoryListing listing = CategoryListing::parse(EffectCategory::Personal, file.bytes);
    if (listing.rowCount() < listing.count()) {
        m_loadProblem = u"個人特效的索引檔「%1」已損壞：它記載有 %2 個特效，清單只列出前 %3 行。"_s
                            .arg(native(path))
                            .arg(listing.count())
                            .arg(listing.rowCount());
        if (!m_beyond.empty())
            m_loadProblem += u"其後的 %1 個特效會在下次儲存時接在清單末尾。"_s.arg(m_beyond.size());
        m_loadProblem += u"下次儲存時，空白的行會移除。"_s;
    }
}

QString PersonalStore::codePath(int index) const
{
    return resolved(m_effects.at(size_t(index)).path);
}

QString PersonalStore::resolved(const QByteArray &recordPath) const
{
    return resolvePersonalPath(m_exeDir, recordPath);
}

EffectCode PersonalStore::readCode(int index) const
{
    const QString path = codePath(index);
    if (path.isEmpty())
        return { {}, false, u"這個特效沒有程式碼檔案。"_s };
    const safefile::ReadResult file = safefile::readDataFile(path, safefile::MaxCodeFileBytes);
    switch (file.status) {
    case safefile::ReadStatus::Ok:
        return { withLfLineEnds(charset::decodeDeclared(file.bytes)), true, {} };
    case safefile::ReadStatus::Missing:
    case safefile::ReadStatus::NotRegular:
        return { {}, false, u"找不到這個特效的程式碼檔案「%1」。"_s.arg(native(path)) };
    case safefile::ReadStatus::TooLarge:
        return { {}, false,
            u"程式碼檔案「%1」太大，超過 %2 MB，不像是一個特效的程式碼。"_s.arg(native(path))
                .arg(safefile::MaxCodeFileBytes / (1024 * 1024)) };
    case safefile::ReadStatus::Unreadable:
        break;
    }
    return { {}, false, u"無法讀取程式碼檔案「%1」：%2"_s.arg(native(path), file.reason) };
}

std::unique_ptr<QLockFile> PersonalStore::lockIndex(int waitMs, QString *error) const
{
    // A lock left by a window that was killed is taken over: QLockFile finds its owner
    // gone, or the lock older than its stale time.
    const QString path = indexPath() + u".lock"_s;
    auto lock = std::make_unique<QLockFile>(path);
    if (lock->tryLock(waitMs))
        return lock;
    if (lock->error() == QLockFile::LockFailedError)
        *error = u"另一個視窗正在儲存個人特效，請稍後再試。"_s;
    else
        *error = u"無法寫入「%1」：無法建立鎖定檔案。"_s.arg(native(path));
    return nullptr;
}

std::optional<PersonalStore::Session> PersonalStore::begin(QString *error)
{
    const QString path = indexPath();
    const QString dir = QFileInfo(path).absolutePath();
    if (const QString problem = makeFolder(dir); !problem.isEmpty()) {
        *error = problem;
        return std::nullopt;
    }
    Session session;
    session.lock = lockIndex(LockWaitMs, error);
    if (!session.lock)
        return std::nullopt;
    // The rest of the file is kept, so it is read again now; an index that exists but
    // cannot be read is never replaced.
    const safefile::ReadResult file = safefile::readDataFile(path, safefile::MaxIndexFileBytes);
    std::optional<QByteArray> now;
    if (file.ok()) {
        now = file.bytes;
    } else if (file.status != safefile::ReadStatus::Missing) {
        *error = u"無法讀取「%1」：%2"_s.arg(native(path), readProblem(file));
        return std::nullopt;
    }
    session.original = now.value_or(QByteArray());
    // By content: a time stamp misses a second write within its resolution.
    session.changed = now != m_readBytes;
    session.base = session.changed ? listIndex(session.original) : Listed { m_effects, m_beyond };
    return session;
}

// Where the effect the user saw at `index` stands on disk now, or -1 when it is gone or
// was changed by someone else.
int PersonalStore::locate(const Session &session, int index, const PersonalEffect &effect) const
{
    const auto &effects = session.base.effects;
    if (!session.changed)
        return index;
    if (index < int(effects.size()) && effects[size_t(index)].record == effect.record)
        return index;
    if (effect.isBlank())
        return -1;
    const auto it = std::find_if(effects.begin(), effects.end(),
        [&](const PersonalEffect &other) { return other.record == effect.record; });
    return it == effects.end() ? -1 : int(it - effects.begin());
}

namespace {

StoreResult conflict()
{
    StoreResult result = StoreResult::failed(
        u"另一個視窗已經修改了個人特效，這個特效已經不是您看到的樣子，所以這次的修改沒有儲存。"_s);
    result.conflict = true;
    return result;
}

} // namespace

StoreResult PersonalStore::add(const QString &name, const QString &code, QByteArrayView previous)
{
    const QString trimmed = name.trimmed();
    if (const QString problem = effectNameProblem(trimmed); !problem.isEmpty())
        return StoreResult::failed(problem);
    if (const QString problem = folderProblem(folder()); !problem.isEmpty())
        return StoreResult::failed(problem);
    const QByteArray nameBytes = big5::encodeLine(trimmed);
    QString error;
    std::optional<Session> session = begin(&error);
    if (!session)
        return StoreResult::failed(error);
    const std::optional<CodeFile> file = writeCodeFile(code, session->base, &error);
    if (!file)
        return StoreResult::failed(error);
    const QByteArray record = buildRecord(previous, nameBytes, file->recordPath);
    if (record.size() > MaxRecordBytes) {
        QFile::remove(file->path);
        return StoreResult::failed(
            nameTooLongMessage(MaxRecordBytes - (record.size() - nameBytes.size())));
    }
    // A new effect comes last, after records a damaged count kept off the list.
    std::vector<PersonalEffect> next = session->base.effects;
    next.insert(next.end(), session->base.beyond.begin(), session->base.beyond.end());
    session->base.beyond.clear();
    next.push_back(effectFromRecord(record));
    const int focus = int(next.size()) - 1;
    return commit(*session, std::move(next), focus, file->path, {});
}

StoreResult PersonalStore::update(
    int index, const QString &name, const std::optional<QString> &code)
{
    if (index < 0 || index >= count())
        return StoreResult::failed(u"沒有這個特效。"_s);
    const PersonalEffect effect = m_effects[size_t(index)];
    const QString trimmed = name.trimmed();
    if (const QString problem = effectNameProblem(trimmed); !problem.isEmpty())
        return StoreResult::failed(problem);
    const QByteArray nameBytes = big5::encodeLine(trimmed);
    QString error;
    std::optional<Session> session = begin(&error);
    if (!session)
        return StoreResult::failed(error);
    const int at = locate(*session, index, effect);
    if (at < 0)
        return conflict();

    // New code always goes to a new file, so that a failed write changes nothing; the old
    // file goes once the index no longer names it.
    std::optional<CodeFile> file;
    QByteArray path = effect.path;
    QByteArray released;
    if (code || effect.path.isEmpty()) {
        if (const QString problem = folderProblem(folder()); !problem.isEmpty())
            return StoreResult::failed(problem);
        file = writeCodeFile(code.value_or(QString()), session->base, &error);
        if (!file)
            return StoreResult::failed(error);
        path = file->recordPath;
        released = effect.path;
    }
    const QByteArray record = buildRecord(seenRecord(effect.record), nameBytes, path);
    if (record.size() > MaxRecordBytes) {
        if (file)
            QFile::remove(file->path);
        return StoreResult::failed(
            nameTooLongMessage(MaxRecordBytes - (record.size() - nameBytes.size())));
    }
    std::vector<PersonalEffect> next = session->base.effects;
    next[size_t(at)] = effectFromRecord(record);
    return commit(*session, std::move(next), at, file ? file->path : QString(), released);
}

StoreResult PersonalStore::remove(int index)
{
    if (index < 0 || index >= count())
        return StoreResult::failed(u"沒有這個特效。"_s);
    const PersonalEffect effect = m_effects[size_t(index)];
    QString error;
    std::optional<Session> session = begin(&error);
    if (!session)
        return StoreResult::failed(error);
    const int at = locate(*session, index, effect);
    if (at < 0)
        return conflict();
    std::vector<PersonalEffect> next = session->base.effects;
    next.erase(next.begin() + at);
    return commit(*session, std::move(next), -1, {}, effect.path);
}

StoreResult PersonalStore::move(int index, int offset)
{
    if (index < 0 || index >= count() || (offset != -1 && offset != 1))
        return StoreResult::failed(u"沒有這個特效。"_s);
    const PersonalEffect effect = m_effects[size_t(index)];
    QString error;
    std::optional<Session> session = begin(&error);
    if (!session)
        return StoreResult::failed(error);
    const int at = locate(*session, index, effect);
    if (at < 0)
        return conflict();
    const std::vector<PersonalEffect> &base = session->base.effects;
    int other = at + offset;
    while (other >= 0 && other < int(base.size()) && base[size_t(other)].isBlank())
        other += offset;
    if (other < 0 || other >= int(base.size())) {
        // Already first or last: nothing to write, but the list shows what is on disk.
        const bool merged = session->changed;
        m_effects = std::move(session->base.effects);
        m_beyond = std::move(session->base.beyond);
        m_readBytes = session->original;
        return { true, {}, at, false, merged };
    }
    std::vector<PersonalEffect> next = base;
    std::swap(next[size_t(at)], next[size_t(other)]);
    return commit(*session, std::move(next), other, {}, {});
}

std::optional<PersonalStore::CodeFile> PersonalStore::writeCodeFile(
    const QString &code, const Listed &named, QString *error) const
{
    const QString path = reserveCodeFile(named, error);
    if (path.isEmpty())
        return std::nullopt;
    const QByteArray bytes = output::encodeCodeFile(code, m_settings.pageEncoding());
    if (const QString failure = writeFileAtomically(path, bytes); !failure.isEmpty()) {
        QFile::remove(path);
        *error = failure;
        return std::nullopt;
    }
    // Relative to the data root, so that the effects survive a move of the folder.
    return CodeFile { path, personalRecordPath(m_exeDir, path) };
}

// The lowest free number: no file of that name, and no record naming it (a file that
// is missing now may come back).
QString PersonalStore::reserveCodeFile(const Listed &listed, QString *error) const
{
    const QString dir = folder();
    if (const QString problem = makeFolder(dir); !problem.isEmpty()) {
        *error = problem;
        return {};
    }
    NamedPaths named(m_exeDir);
    named.add(listed.effects);
    named.add(listed.beyond);
    const int known = int(listed.effects.size() + listed.beyond.size());
    for (int n = 1; n <= known + 1000; ++n) {
        const QString path = dir + u"%1.htm"_s.arg(n, 3, 10, QChar(u'0'));
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink() || named.contains(path))
            continue;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!QFileInfo::exists(path)) {
            *error = u"無法建立程式碼檔案「%1」：%2"_s.arg(native(path), file.errorString());
            return {};
        }
    }
    *error = u"資料夾「%1」裡沒有可用的檔名。"_s.arg(native(dir));
    return {};
}

StoreResult PersonalStore::commit(Session &session, std::vector<PersonalEffect> next, int focus,
    const QString &createdFile, const QByteArray &releasedPath)
{
    std::vector<PersonalEffect> kept;
    kept.reserve(next.size() + session.base.beyond.size());
    int focusAfter = -1;
    QList<QByteArray> records;
    for (size_t i = 0; i < next.size(); ++i) {
        if (next[i].isBlank())
            continue;
        if (int(i) == focus)
            focusAfter = int(kept.size());
        records.append(next[i].record);
        kept.push_back(std::move(next[i]));
    }
    // Records past the rows a damaged count let the list show close up behind the others.
    for (PersonalEffect &effect : session.base.beyond) {
        records.append(effect.record);
        kept.push_back(std::move(effect));
    }

    const QByteArray bytes = rewritePersonalIndex(session.original, records);
    if (const QString failure = writeFileAtomically(indexPath(), bytes); !failure.isEmpty()) {
        if (!createdFile.isEmpty())
            QFile::remove(createdFile);
        return StoreResult::failed(failure);
    }

    m_effects = std::move(kept);
    m_beyond.clear();
    m_readBytes = bytes;
    m_loadProblem.clear();
    const QString released = resolved(releasedPath);
    if (isOwnFile(released) && !namedOnDisk(released))
        QFile::remove(released);
    return { true, {}, focusAfter, false, session.changed };
}

// Only files directly inside the box's own folder are ever removed.
bool PersonalStore::isOwnFile(const QString &path) const
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isAbsolute() || !(info.isFile() || info.isSymLink()))
        return false;
    const QString dir = QFileInfo(info.absolutePath()).canonicalFilePath();
    return !dir.isEmpty() && dir == QFileInfo(folder()).canonicalFilePath();
}

// Asked with the lock held, of the index as it is on disk at this moment; when it cannot
// be read, every file counts as named.
bool PersonalStore::namedOnDisk(const QString &path) const
{
    const safefile::ReadResult file
        = safefile::readDataFile(indexPath(), safefile::MaxIndexFileBytes);
    if (!file.ok())
        return file.status != safefile::ReadStatus::Missing;
    return pathsNamedIn(m_exeDir, file.bytes).contains(path);
}

void PersonalStore::cleanUpLeftovers()
{
    const QString dir = folder();
    if (!QFileInfo(dir).isDir())
        return;
    QString error;
    // Every change holds the lock from reserving its code file to writing the index, so
    // nothing found here while it is held belongs to a save in progress.
    const std::unique_ptr<QLockFile> lock = lockIndex(0, &error);
    if (!lock)
        return;
    const safefile::ReadResult index
        = safefile::readDataFile(indexPath(), safefile::MaxIndexFileBytes);
    if (!index.ok() && index.status != safefile::ReadStatus::Missing)
        return;
    const NamedPaths named = pathsNamedIn(m_exeDir, index.bytes);
    const QFileInfoList entries
        = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Decided for all before any goes: what a record resolves to may hang on the others.
    QStringList leftovers;
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !entry.isFile())
            continue;
        const QString name = entry.fileName();
        const bool emptyReserved = reservedName().match(name).hasMatch() && entry.size() == 0;
        const QString base = name.left(name.size() - 7);
        const bool temporary = name.size() > 7 && reservedName().match(base).hasMatch()
            && safefile::isTemporaryOf(name, base);
        if ((emptyReserved || temporary) && !named.contains(entry.filePath()))
            leftovers.append(entry.filePath());
    }
    for (const QString &path : leftovers)
        QFile::remove(path);
}

} // namespace vantelle::personalbox
