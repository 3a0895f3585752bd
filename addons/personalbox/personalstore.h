#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

#include "catalogue/exedir.h"
#include "settings/usersettings.h"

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
// Code files are written in the page encoding the user chose (Big5 unless UTF-8), with
// the declarations in them rewritten to match, and read by what they declare, as the
// host reads them.
class PersonalStore
{
public:
    explicit PersonalStore(const ExeDir &exeDir, settings::UserSettings settings = {});

    void load();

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
    std::optional<CodeFile> writeCodeFile(const QString &code, QString *error) const;
    QString reserveCodeFile(QString *error) const;
    StoreResult commit(std::vector<PersonalEffect> next, int focus, const QString &createdFile,
        const QByteArray &releasedPath);
    bool isOwnFile(const QString &path) const;
    QString resolved(const QByteArray &recordPath) const;
    bool isReferenced(const std::vector<PersonalEffect> &effects, const QString &path) const;

    ExeDir m_exeDir;
    settings::UserSettings m_settings;
    std::vector<PersonalEffect> m_effects;
};

} // namespace vantelle::personalbox
