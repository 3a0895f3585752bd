#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "catalogue/exedir.h"
#include "settings/usersettings.h"

class QLockFile;

namespace vantelle::personalbox {

// One row of the personal list, as the host lists it.
struct PersonalEffect
{
    QByteArray record; // the value as stored; empty for a row without a record
    QString name; // the display name the host shows, decoded
    QByteArray path; // the record's last field: the code file path, file system bytes

    bool isBlank() const { return record.isEmpty(); }
};

struct EffectCode
{
    QString text;
    bool found = false;
    QString message; // why there is no code, for the user
};

struct StoreResult
{
    bool ok = false;
    QString message; // why it failed, for the user
    int index = -1; // where the effect stands after the change
    // Another window changed the index since it was read, so that this change no longer
    // applies to what is on disk; nothing was written. Reloading shows their changes.
    bool conflict = false;
    // The change was applied on top of another window's changes found on disk: the list
    // now holds those too.
    bool merged = false;

    static StoreResult failed(const QString &message) { return { false, message, -1 }; }
};

// The user's own effects: the [Personal] section of system/personal.vrn and one code file
// per effect in personal/, both under the user data root given as `exeDir` (beside the
// executable in portable mode). New records name their file relative to that root. Every change is
// written at once, index and code files each atomically; when a change fails, list and files stay
// as they were.
//
// Rows up to "Number" without a record (missing or empty keys) are listed as blank rows,
// as the host lists them; the next write leaves them out, so that the file is consistent.
//
// Two windows may have the box open on one folder. Every change holds a lock file beside
// the index ("personal.vrn.lock") from reading the index to writing it, and is applied to
// the index as it is on disk at that moment: an effect added is added to what is there; an
// effect edited, removed or moved must still be there unchanged, otherwise the change is
// refused with `conflict` set. A code file is deleted only when the index on disk names
// it no more.
//
// Code files are written in the page encoding the user chose (Big5 unless UTF-8), with
// the declarations in them rewritten to match, and read by what they declare, as the
// host reads them.
class PersonalStore
{
public:
    explicit PersonalStore(const ExeDir &exeDir, settings::UserSettings settings = {});
    ~PersonalStore();
    PersonalStore(const PersonalStore &) = delete;
    PersonalStore &operator=(const PersonalStore &) = delete;

    // How long a change waits for another window's write before it gives up.
    static constexpr int LockWaitMs = 3000;

    void load();
    // Why the list does not show the index as it is (it cannot be read, or it is damaged
    // so that rows are left out), for the user; empty when all is well.
    const QString &loadProblem() const { return m_loadProblem; }
    // Removes what interrupted saves leave in the box's folder: empty reserved code files
    // and code file temporaries ("NNN.htm.XXXXXX") that no record names. Best effort.
    void cleanUpLeftovers();

    const std::vector<PersonalEffect> &effects() const { return m_effects; }
    int count() const { return int(m_effects.size()); }
    QString indexPath() const;
    QString folder() const; // where the box writes code files, with a trailing '/'
    const settings::UserSettings &settings() const { return m_settings; }

    QString codePath(int index) const;
    EffectCode readCode(int index) const;

    // `previous` is a record whose kind flag and image list the new record keeps.
    StoreResult add(const QString &name, const QString &code, QByteArrayView previous = {});
    // `code` is the new code, or nothing to keep the code file as it is.
    StoreResult update(int index, const QString &name, const std::optional<QString> &code);
    StoreResult remove(int index);
    // Swaps the effect with the next one above (offset -1) or below (+1), skipping blank rows.
    StoreResult move(int index, int offset);

private:
    struct CodeFile
    {
        QString path;
        QByteArray recordPath;
    };
    struct Listed
    {
        std::vector<PersonalEffect> effects; // the rows the host shows
        std::vector<PersonalEffect> beyond; // records past the rows shown, kept at a write
    };
    // One change: the lock held, the index as it is on disk now, and its list.
    struct Session
    {
        std::unique_ptr<QLockFile> lock;
        QByteArray original;
        bool changed = false; // differs from what this store read or wrote last
        Listed base;
    };
    std::optional<Session> begin(QString *error);
    std::unique_ptr<QLockFile> lockIndex(int waitMs, QString *error) const;
    static Listed listIndex(QByteArrayView bytes);
    int locate(const Session &session, int index, const PersonalEffect &effect) const;
    std::optional<CodeFile> writeCodeFile(
        const QString &code, const Listed &named, QString *error) const;
    QString reserveCodeFile(const Listed &named, QString *error) const;
    StoreResult commit(Session &session, std::vector<PersonalEffect> next, int focus,
        const QString &createdFile, const QByteArray &releasedPath);
    bool isOwnFile(const QString &path) const;
    QString resolved(const QByteArray &recordPath) const;
    bool namedOnDisk(const QString &path) const;

    ExeDir m_exeDir;
    settings::UserSettings m_settings;
    std::vector<PersonalEffect> m_effects;
    std::vector<PersonalEffect> m_beyond;
    std::optional<QByteArray> m_readBytes; // the index as last read or written; none: missing
    QString m_loadProblem;
};

} // namespace vantelle::personalbox
