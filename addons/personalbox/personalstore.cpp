#include "personalstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "atomicwrite.h"
#include "catalogue/big5.h"
#include "catalogue/category.h"
#include "catalogue/charset.h"
#include "catalogue/listing.h"
#include "catalogue/profile.h"
#include "catalogue/records.h"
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
QByteArrayView seenRecord(const QByteArray &record)
{
    return QByteArrayView(record).first(qMin(record.size(), qsizetype(RecordBufferSize - 1)));
}

PersonalEffect effectFromRecord(const QByteArray &record)
{
    PersonalEffect effect;
    if (record.isEmpty())
        return effect;
    effect.record = record;
    effect.name = big5::decode(RecordDisplayName(seenRecord(record)));
    effect.path = lastFieldOf(seenRecord(record));
    return effect;
}

// Paths are compared as written, made absolute and cleaned; no file system look-ups.
QString comparablePath(const QString &path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

PersonalStore::PersonalStore(const ExeDir &exeDir, settings::UserSettings settings)
    : m_exeDir(exeDir)
    , m_settings(std::move(settings))
{
}

QString PersonalStore::indexPath() const
{
    return indexFilePath(m_exeDir, EffectCategory::Personal);
}

QString PersonalStore::folder() const
{
    return m_exeDir.file(u"personal/");
}

void PersonalStore::load()
{
    m_effects.clear();
    // The listing fixes how many rows the host shows; the records come from one parse.
    const int rows = CategoryListing::read(m_exeDir, EffectCategory::Personal).rowCount();
    const profile::ProfileFile file = profile::ProfileFile::load(indexPath());
    QHash<QByteArray, const profile::ProfileFile::Entry *> firstEntry;
    if (const profile::ProfileFile::Section *s = file.section(section())) {
        for (const profile::ProfileFile::Entry &entry : s->entries) {
            const QByteArray key = entry.key.toLower();
            if (!firstEntry.contains(key))
                firstEntry.insert(key, &entry);
        }
    }
    m_effects.reserve(size_t(qMax(rows, 0)));
    for (int n = 1; n <= rows; ++n) {
        const profile::ProfileFile::Entry *entry
            = firstEntry.value(CatalogueKey(section(), n).toLower());
        m_effects.push_back(
            effectFromRecord(entry && entry->hasValue ? entry->value : QByteArray()));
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
    if (!QFileInfo(path).isFile())
        return { {}, false,
            u"找不到這個特效的程式碼檔案「%1」。"_s.arg(QDir::toNativeSeparators(path)) };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return { {}, false,
            u"無法讀取程式碼檔案「%1」：%2"_s.arg(
                QDir::toNativeSeparators(path), file.errorString()) };
    }
    return { withLfLineEnds(charset::decodeDeclared(file.readAll())), true, {} };
}

StoreResult PersonalStore::add(const QString &name, const QString &code, QByteArrayView previous)
{
    const QString trimmed = name.trimmed();
    if (const QString problem = effectNameProblem(trimmed); !problem.isEmpty())
        return StoreResult::failed(problem);
    if (const QString problem = folderProblem(folder()); !problem.isEmpty())
        return StoreResult::failed(problem);
    const QByteArray nameBytes = big5::encodeLine(trimmed);
    QString error;
    const std::optional<CodeFile> file = writeCodeFile(code, &error);
    if (!file)
        return StoreResult::failed(error);
    const QByteArray record = buildRecord(previous, nameBytes, file->recordPath);
    if (record.size() > MaxRecordBytes) {
        QFile::remove(file->path);
        return StoreResult::failed(
            nameTooLongMessage(MaxRecordBytes - (record.size() - nameBytes.size())));
    }
    std::vector<PersonalEffect> next = m_effects;
    next.push_back(effectFromRecord(record));
    const int focus = int(next.size()) - 1;
    return commit(std::move(next), focus, file->path, {});
}

StoreResult PersonalStore::update(
    int index, const QString &name, const std::optional<QString> &code)
{
    if (index < 0 || index >= count())
        return StoreResult::failed(u"沒有這個特效。"_s);
    const PersonalEffect &effect = m_effects[size_t(index)];
    const QString trimmed = name.trimmed();
    if (const QString problem = effectNameProblem(trimmed); !problem.isEmpty())
        return StoreResult::failed(problem);
    const QByteArray nameBytes = big5::encodeLine(trimmed);

    // New code always goes to a new file, so that a failed write changes nothing; the old
    // file goes once the index no longer names it.
    std::optional<CodeFile> file;
    QByteArray path = effect.path;
    QByteArray released;
    if (code || effect.path.isEmpty()) {
        if (const QString problem = folderProblem(folder()); !problem.isEmpty())
            return StoreResult::failed(problem);
        QString error;
        file = writeCodeFile(code.value_or(QString()), &error);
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
    std::vector<PersonalEffect> next = m_effects;
    next[size_t(index)] = effectFromRecord(record);
    return commit(std::move(next), index, file ? file->path : QString(), released);
}

StoreResult PersonalStore::remove(int index)
{
    if (index < 0 || index >= count())
        return StoreResult::failed(u"沒有這個特效。"_s);
    const QByteArray released = m_effects[size_t(index)].path;
    std::vector<PersonalEffect> next = m_effects;
    next.erase(next.begin() + index);
    return commit(std::move(next), -1, {}, released);
}

StoreResult PersonalStore::move(int index, int offset)
{
    if (index < 0 || index >= count() || (offset != -1 && offset != 1))
        return StoreResult::failed(u"沒有這個特效。"_s);
    int other = index + offset;
    while (other >= 0 && other < count() && m_effects[size_t(other)].isBlank())
        other += offset;
    if (other < 0 || other >= count())
        return { true, {}, index }; // already first or last: nothing to write
    std::vector<PersonalEffect> next = m_effects;
    std::swap(next[size_t(index)], next[size_t(other)]);
    return commit(std::move(next), other, {}, {});
}

std::optional<PersonalStore::CodeFile> PersonalStore::writeCodeFile(
    const QString &code, QString *error) const
{
    const QString path = reserveCodeFile(error);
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
QString PersonalStore::reserveCodeFile(QString *error) const
{
    const QString dir = folder();
    if (const QString problem = makeFolder(dir); !problem.isEmpty()) {
        *error = problem;
        return {};
    }
    QSet<QString> named;
    for (const PersonalEffect &effect : m_effects)
        named.insert(comparablePath(resolved(effect.path)));
    for (int n = 1; n <= count() + 1000; ++n) {
        const QString path = dir + u"%1.htm"_s.arg(n, 3, 10, QChar(u'0'));
        if (named.contains(comparablePath(path)) || QFileInfo::exists(path))
            continue;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!QFileInfo::exists(path)) {
            *error = u"無法建立程式碼檔案「%1」：%2"_s.arg(
                QDir::toNativeSeparators(path), file.errorString());
            return {};
        }
    }
    *error = u"資料夾「%1」裡沒有可用的檔名。"_s.arg(QDir::toNativeSeparators(dir));
    return {};
}

StoreResult PersonalStore::commit(std::vector<PersonalEffect> next, int focus,
    const QString &createdFile, const QByteArray &releasedPath)
{
    auto fail = [&](const QString &message) {
        if (!createdFile.isEmpty())
            QFile::remove(createdFile);
        return StoreResult::failed(message);
    };

    std::vector<PersonalEffect> kept;
    kept.reserve(next.size());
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

    // The rest of the file is kept, so it is read again now; an index that exists but
    // cannot be read is never replaced.
    const QString path = indexPath();
    QByteArray original;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            return fail(
                u"無法讀取「%1」：%2"_s.arg(QDir::toNativeSeparators(path), file.errorString()));
        }
        original = file.readAll();
        file.close();
    } else if (const QString problem = makeFolder(QFileInfo(path).absolutePath());
               !problem.isEmpty()) {
        return fail(problem);
    }
    if (const QString failure = writeFileAtomically(path, rewritePersonalIndex(original, records));
        !failure.isEmpty())
        return fail(failure);

    m_effects = std::move(kept);
    const QString released = resolved(releasedPath);
    if (isOwnFile(released) && !isReferenced(m_effects, released))
        QFile::remove(released);
    return { true, {}, focusAfter };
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

bool PersonalStore::isReferenced(
    const std::vector<PersonalEffect> &effects, const QString &path) const
{
    const QString wanted = comparablePath(path);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const PersonalEffect &effect : effects) {
        const QString other = resolved(effect.path);
        if (comparablePath(other) == wanted
            || (!canonical.isEmpty() && QFileInfo(other).canonicalFilePath() == canonical))
            return true;
    }
    return false;
}

} // namespace vantelle::personalbox
