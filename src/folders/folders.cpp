/*
 * Decides where the program keeps its data and passes that decision on. decide picks one of two
 * layouts: portable, with catalogue, user data and previews under the program folder, or
 * installed, with user data and previews in per-user folders. preparePersonalIndex creates an
 * empty personal index where there is none. attachTo stores the choice on an object as text
 * properties, from which attachedTo builds it again.
 */
#include "folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QVariant>

#include <unistd.h>

#include "makefolder.h"

using namespace Qt::Literals::StringLiterals;

namespace vantelle {

namespace {

// attachTo writes these dynamic properties and attachedTo reads them, so both must go on using the
// same names.
constexpr char ModeProperty[] = "vantelle.folders.mode";
constexpr char CatalogueProperty[] = "vantelle.folders.catalogue";
constexpr char UserDataProperty[] = "vantelle.folders.userData";
constexpr char PreviewProperty[] = "vantelle.folders.preview";

QString withSlash(QString path)
{
    // An empty path stays empty; with a slash added it would name the root folder.
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

// $XDG_DATA_HOME or $XDG_CACHE_HOME when it is an absolute path (the base directory rules
// say to ignore a relative one), else the default under the home folder.
QString userFolder(const char *variable, QStringView underHome)
{
    QString base = qEnvironmentVariable(variable);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + underHome;
    // cleanPath drops a trailing slash and withSlash puts one back, so /data/ and /data both give
    // /data/vantelle/.
    return withSlash(QDir::cleanPath(base)) + u"vantelle/"_s;
}

} // namespace

bool isWritableFolder(const QString &folder)
{
    // access() also says no on a read-only file system.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

Folders::Folders(Mode mode, const ExeDir &catalogue, const ExeDir &userData, const QString &preview)
    : m_mode(mode)
    , m_catalogue(catalogue)
    , m_userData(userData)
    , m_preview(withSlash(preview))
{
}

Folders Folders::portable(const ExeDir &programFolder)
{
    return Folders(Mode::Portable, programFolder, programFolder, programFolder.file(u"images/"));
}

Folders Folders::installed(
    const ExeDir &programFolder, const QString &dataRoot, const QString &previewFolder)
{
    return Folders(Mode::Installed, programFolder, ExeDir(dataRoot), previewFolder);
}

Folders Folders::decide(const QString &programFolder)
{
    const ExeDir program(programFolder);
    // The marker decides first, so a marked copy counts as installed even where its folder can be
    // written. Without the marker, a folder that cannot be written also leads to the per-user
    // folders.
    const bool marked = QFileInfo::exists(program.file(QStringView(InstallMarker)));
    if (!marked && isWritableFolder(program.path()))
        return portable(program);
    return installed(program, userFolder("XDG_DATA_HOME", u"/.local/share"),
        userFolder("XDG_CACHE_HOME", u"/.cache") + u"preview/"_s);
}

Folders Folders::ofApplication()
{
    return decide(QCoreApplication::applicationDirPath());
}

bool Folders::previewNeedsImages() const
{
    // Compared after cleanPath, so a trailing slash or a .. does not make one folder look like
    // two. Links are not resolved.
    return QDir::cleanPath(m_preview) != QDir::cleanPath(imagesFolder());
}

QString Folders::preparePersonalIndex() const
{
    const QString index = personalIndexPath();
    // exists() follows links and is false for a dangling one; the link test keeps such a link from
    // being taken for a missing index.
    if (QFileInfo::exists(index) || QFileInfo(index).isSymLink())
        return {};
    const QString folder = QFileInfo(index).absolutePath();
    if (const QString problem = makeFolder(folder); !problem.isEmpty())
        return problem;
    QFile file(index);
    // NewOnly: a second instance that got there first keeps its file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (file.error() == QFileDevice::OpenError && QFileInfo::exists(index))
            return {};
        return u"無法建立個人特效索引「%1」：%2"_s.arg(index, file.errorString());
    }
    const QByteArray empty = "[Personal]\r\nNumber=0\r\n";
    // flush() pushes the buffered text out, so that a full disk shows here. A partly written file
    // is removed, since the exists() check above would accept it at the next call.
    if (file.write(empty) != empty.size() || !file.flush()) {
        // Taken first, because close() and remove() reset the file's error.
        const QString reason = file.errorString();
        file.close();
        file.remove();
        return u"無法寫入個人特效索引「%1」：%2"_s.arg(index, reason);
    }
    return {};
}

void Folders::attachTo(QObject *object) const
{
    object->setProperty(ModeProperty, m_mode == Mode::Installed ? u"installed"_s : u"portable"_s);
    object->setProperty(CatalogueProperty, m_catalogue.path());
    object->setProperty(UserDataProperty, m_userData.path());
    object->setProperty(PreviewProperty, m_preview);
}

std::optional<Folders> Folders::attachedTo(const QObject *object)
{
    // A null object or one without the properties gives nullopt: a property never set reads as an
    // empty string, which fails the checks below.
    if (!object)
        return std::nullopt;
    const QString mode = object->property(ModeProperty).toString();
    const QString catalogue = object->property(CatalogueProperty).toString();
    const QString userData = object->property(UserDataProperty).toString();
    const QString preview = object->property(PreviewProperty).toString();
    if ((mode != u"installed"_s && mode != u"portable"_s) || catalogue.isEmpty()
        || userData.isEmpty() || preview.isEmpty())
        return std::nullopt;
    return Folders(mode == u"installed"_s ? Mode::Installed : Mode::Portable, ExeDir(catalogue),
        ExeDir(userData), preview);
}

} // namespace vantelle
