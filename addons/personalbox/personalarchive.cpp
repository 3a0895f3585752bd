/*
 * Packs the store's effects into a zip built in memory, and reads such a pack back into the store.
 * Export numbers the effects that are not blank, points each record at its numbered entry, adds
 * the index last and writes the finished bytes to disk in one step. Import first reads the whole
 * pack into memory within the limits, then takes the records of its index one by one and skips,
 * replaces or adds each by name and code. Errors before that last loop leave the store untouched;
 * failures inside it are gathered per effect.
 */
#include "personalarchive.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <ctime>
#include <memory>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "atomicwrite.h"
#include "catalogue/big5.h"
#include "catalogue/category.h"
#include "catalogue/charset.h"
#include "catalogue/profile.h"
#include "catalogue/records.h"
#include "catalogue/safefile.h"
#include "importedcode.h"
#include "personalindex.h"
#include "personalstore.h"
#include "recordtext.h"

using namespace Qt::Literals::StringLiterals;

namespace vantelle::personalbox {

namespace {

struct ArchiveFree
{
    void operator()(archive *a) const { archive_write_free(a); }
};
struct ReadFree
{
    void operator()(archive *a) const { archive_read_free(a); }
};
struct EntryFree
{
    void operator()(archive_entry *e) const { archive_entry_free(e); }
};

// libarchive's write callback: client is the QByteArray given to archive_write_open, and returning
// the full length reports that everything was taken.
la_ssize_t appendToBytes(archive *, void *client, const void *buffer, size_t length)
{
    static_cast<QByteArray *>(client)->append(static_cast<const char *>(buffer), qsizetype(length));
    return la_ssize_t(length);
}

QString archiveError(archive *a)
{
    // The text is null when libarchive has recorded no error.
    const char *text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : u"未知的錯誤"_s;
}

// 7 gives "personal/007.htm"; from 1000 on the name grows wider, as rightJustified does not
// truncate here.
QByteArray codeEntryName(int number)
{
    return "personal/" + QByteArray::number(number).rightJustified(3, '0') + ".htm";
}

bool addEntry(archive *a, const QByteArray &name, const QByteArray &bytes)
{
    std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
    archive_entry_set_pathname(entry.get(), name.constData());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    // The size is declared before the data, so it must equal what is written below.
    archive_entry_set_size(entry.get(), bytes.size());
    archive_entry_set_mtime(entry.get(), std::time(nullptr), 0);
    if (archive_write_header(a, entry.get()) != ARCHIVE_OK)
        return false;
    // Empty code needs a header alone. A short write counts as a failure like a negative result.
    return bytes.isEmpty()
        || archive_write_data(a, bytes.constData(), size_t(bytes.size())) == bytes.size();
}

QByteArray readAll(const QString &path, bool *ok)
{
    safefile::ReadResult file = safefile::readDataFile(path, MaxPackEntryBytes);
    *ok = file.ok();
    return file.bytes;
}

// Where a pack's record points, as a name of the pack: as written, or the same file name
// under personal/ (packs made by hand on Windows), without regard to case.
QByteArray packEntryFor(const QHash<QByteArray, QByteArray> &lowerToName, QByteArray path)
{
    path.replace('\\', '/');
    while (path.startsWith("./"))
        path.remove(0, 2);
    if (const auto it = lowerToName.find(path.toLower()); it != lowerToName.end())
        return *it;
    // A record naming C:\web\Fire.HTM is looked up as "personal/fire.htm" here. Without a slash
    // lastIndexOf gives -1, and the whole path is the file name.
    const QByteArray fileName = path.mid(path.lastIndexOf('/') + 1);
    if (const auto it = lowerToName.find("personal/" + fileName.toLower()); it != lowerToName.end())
        return *it;
    return {};
}

} // namespace

ExportSummary exportPersonalEffects(const PersonalStore &store, const QString &path)
{
    ExportSummary summary;
    // Declared before the archive so that it outlives it: freeing an unfinished archive may still
    // send bytes to the callback.
    QByteArray packed;
    std::unique_ptr<archive, ArchiveFree> a(archive_write_new());
    archive_write_set_format_zip(a.get());
    if (archive_write_open(a.get(), &packed, nullptr, appendToBytes, nullptr) != ARCHIVE_OK) {
        summary.error = archiveError(a.get());
        return summary;
    }
    QList<QByteArray> records;
    for (int i = 0; i < store.count(); ++i) {
        const PersonalEffect &effect = store.effects()[size_t(i)];
        if (effect.isBlank())
            continue;
        bool ok = false;
        const QByteArray code = readAll(store.codePath(i), &ok);
        if (!ok)
            summary.withoutCode.append(effect.name);
        // Numbered by what has been packed, not by row: if row 0 is blank, row 1 becomes 001.htm.
        const QByteArray entry = codeEntryName(int(records.size()) + 1);
        // Bytes past RecordBufferSize - 1 are dropped before the name is taken; import reads
        // records with the same buffer size.
        const QByteArrayView seen
            = QByteArrayView(effect.record)
                  .first(qMin(effect.record.size(), qsizetype(RecordBufferSize - 1)));
        records.append(buildRecord(seen, RecordDisplayName(seen), entry));
        if (!addEntry(a.get(), entry, code)) {
            summary.error = archiveError(a.get());
            return summary;
        }
    }
    // The index can be built only now that the records are complete. Closing adds the zip's
    // directory at the end, so packed is not a usable pack before it succeeds.
    if (!addEntry(
            a.get(), QString::fromUtf16(PackIndexName).toUtf8(), rewritePersonalIndex({}, records))
        || archive_write_close(a.get()) != ARCHIVE_OK) {
        summary.error = archiveError(a.get());
        return summary;
    }
    // The target is first touched here, so a failure above leaves an existing pack as it was.
    if (const QString failure = writeFileAtomically(path, packed); !failure.isEmpty()) {
        summary.error = failure;
        return summary;
    }
    summary.written = int(records.size());
    return summary;
}

ImportSummary importPersonalEffects(
    PersonalStore &store, const QString &path, const ReplaceQuestion &askReplace)
{
    ImportSummary summary;
    const QString shown = QDir::toNativeSeparators(path);
    // Only a regular file, opened without blocking: a FIFO would freeze the window.
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat info = {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // errno describes a failed open; a file that opened but is refused is reported as EINVAL.
        const int error = fd < 0 ? errno : EINVAL;
        if (fd >= 0)
            ::close(fd);
        summary.error = u"無法開啟特效包「%1」：%2"_s.arg(shown, qt_error_string(error));
        return summary;
    }
    // Closes the descriptor on each return below, since libarchive does not close one given to
    // archive_read_open_fd.
    const std::unique_ptr<int, void (*)(int *)> closer(new int(fd), [](int *f) {
        ::close(*f);
        delete f;
    });
    std::unique_ptr<archive, ReadFree> a(archive_read_new()); // freed before the file closes
    archive_read_support_format_zip(a.get());
    if (archive_read_open_fd(a.get(), fd, 64 * 1024) != ARCHIVE_OK) {
        summary.error = u"無法開啟特效包「%1」：%2"_s.arg(shown, archiveError(a.get()));
        return summary;
    }

    // Entries are only read into memory: nothing of the pack is ever written by its own name.
    QHash<QByteArray, QByteArray> files;
    // Leads from the lower-case name to the spelling used as the key in files. Of two names
    // differing in case alone, the later one is found here.
    QHash<QByteArray, QByteArray> lowerToName;
    // Unpacked bytes of all regular entries so far, repeated names included.
    qint64 total = 0;
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
        if (files.size() >= MaxPackEntries) {
            summary.error = u"「%1」裡的檔案太多，不像是特效包。"_s.arg(shown);
            return summary;
        }
        if (archive_entry_filetype(entry) != AE_IFREG)
            continue;
        const char *name = archive_entry_pathname(entry);
        QByteArray bytes;
        char buffer[64 * 1024];
        la_ssize_t got = 0;
        // The limits are checked against the bytes really unpacked, not the size an entry
        // declares. They are tested after each piece, so memory overshoots them by one buffer at
        // most.
        while ((got = archive_read_data(a.get(), buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, qsizetype(got));
            total += got;
            if (bytes.size() > MaxPackEntryBytes || total > MaxPackBytes) {
                summary.error = u"「%1」裡的檔案太大，不像是特效包。"_s.arg(shown);
                return summary;
            }
        }
        if (got < 0) {
            summary.error = u"無法讀取特效包「%1」：%2"_s.arg(shown, archiveError(a.get()));
            return summary;
        }
        // Gives the names the same form as packEntryFor gives the records' paths, or the two would
        // not meet.
        QByteArray key = name ? QByteArray(name) : QByteArray();
        key.replace('\\', '/');
        while (key.startsWith("./"))
            key.remove(0, 2);
        // The first entry of a name counts, and repeats are dropped.
        if (key.isEmpty() || files.contains(key))
            continue;
        lowerToName.insert(key.toLower(), key);
        files.insert(key, bytes);
    }
    // The loop also ends on warnings and errors; anything but a proper end refuses the pack, so a
    // half-read one is not imported.
    if (status != ARCHIVE_EOF) {
        summary.error = u"無法讀取特效包「%1」：%2"_s.arg(shown, archiveError(a.get()));
        return summary;
    }
    // Going through packEntryFor also finds "Personal.VRN" and "personal/personal.vrn".
    const QByteArray indexName
        = packEntryFor(lowerToName, QString::fromUtf16(PackIndexName).toUtf8());
    if (indexName.isEmpty()) {
        summary.error = u"「%1」不是個人特效包：裡面沒有 personal.vrn。"_s.arg(shown);
        return summary;
    }

    const profile::ProfileFile index = profile::ProfileFile::parse(files.value(indexName));
    const QByteArrayView section = categoryInfo(EffectCategory::Personal).section;
    // A negative count runs the loop zero times, and a large one is cut to MaxPackEntries.
    const int count = std::int32_t(profile::getInt(index, section, "Number", 0));
    for (int n = 1; n <= qMin(count, MaxPackEntries); ++n) {
        const QByteArray record
            = profile::getString(index, section, CatalogueKey(section, n), "", RecordBufferSize);
        // A gap in the numbering is passed over and not reported.
        if (record.isEmpty())
            continue;
        const QString name = big5::decode(RecordDisplayName(record));
        const QByteArray entryName = packEntryFor(lowerToName, lastFieldOf(record));
        if (entryName.isEmpty()) {
            summary.failed.append(u"%1：特效包裡沒有它的程式碼檔案"_s.arg(name));
            continue;
        }
        const QString code = withLfLineEnds(charset::decodeDeclared(files.value(entryName)));

        // Searched afresh for each record, because add and update below change the store. The
        // first effect of that name that is not blank is taken.
        int existing = -1;
        for (int i = 0; i < store.count(); ++i) {
            if (!store.effects()[size_t(i)].isBlank()
                && store.effects()[size_t(i)].name == name.trimmed()) {
                existing = i;
                break;
            }
        }
        if (existing >= 0) {
            // Code that cannot be read counts as different, so the user is asked about it too.
            const EffectCode current = store.readCode(existing);
            if (current.found && current.text == code) {
                ++summary.unchanged;
                continue;
            }
        }
        // Without an effect of that name nothing is asked, and the record is added.
        const bool replace = existing >= 0 && askReplace(name);
        const StoreResult result
            = replace ? store.update(existing, name, code) : store.add(name, code, record);
        // One failure does not stop the rest; the effects stored before it stay.
        if (!result.ok) {
            summary.failed.append(name + u"："_s + result.message);
            continue;
        }
        ++(replace ? summary.replaced : summary.added);
    }
    return summary;
}

} // namespace vantelle::personalbox
