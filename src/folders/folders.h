#pragma once

#include <QString>

#include <optional>

#include "catalogue/exedir.h"

class QObject;

namespace vantelle {

// The folders of one run, decided once at start-up and handed to the main window, the
// output layer and the personal box; no other code builds a path from the executable's
// folder.
//
// Portable: the program's folder is writable by the user, so everything stays beside the
// executable. Installed: the folder is read-only, or carries the install marker that the
// install rules write; what the program writes then goes to the user's own folders.
class Folders
{
public:
    enum class Mode { Portable, Installed };

    // The file the install rules put beside the executable.
    static constexpr const char16_t *InstallMarker = u"vantelle.installed";

    // The decision for the program in `programFolder`, with the user folders from the
    // environment ($XDG_DATA_HOME, $XDG_CACHE_HOME, $HOME).
    static Folders decide(const QString &programFolder);
    static Folders ofApplication();
    // Everything beside the executable, as tests and the runnable folder have it.
    static Folders portable(const ExeDir &programFolder);
    static Folders installed(
        const ExeDir &programFolder, const QString &dataRoot, const QString &previewFolder);

    Mode mode() const { return m_mode; }
    // Catalogue, plug-ins and help: always the program's folder.
    const ExeDir &catalogue() const { return m_catalogue; }
    // The personal index (system/personal.vrn), personal code (personal/) and drafts.
    const ExeDir &userData() const { return m_userData; }
    // Where the preview pages go, with a trailing '/'.
    const QString &previewFolder() const { return m_preview; }
    // The bundled images folder, with a trailing '/'.
    QString imagesFolder() const { return m_catalogue.file(u"images/"); }
    // The preview lies elsewhere than the images its page names, so they are copied beside it.
    bool previewNeedsImages() const;

    QString personalIndexPath() const { return m_userData.file(u"system/personal.vrn"); }
    QString personalCodeFolder() const { return m_userData.file(u"personal/"); }

    // Creates the personal index with no effects where the user data root has none.
    // Returns the reason for the user when it cannot, empty otherwise.
    QString preparePersonalIndex() const;

    // The plug-in interface passes only a panel widget: the folders ride on it as dynamic
    // properties, read back by the personal box.
    void attachTo(QObject *object) const;
    static std::optional<Folders> attachedTo(const QObject *object);

private:
    Folders(Mode mode, const ExeDir &catalogue, const ExeDir &userData, const QString &preview);

    Mode m_mode;
    ExeDir m_catalogue;
    ExeDir m_userData;
    QString m_preview;
};

// Whether the user may create and replace files in `folder`.
bool isWritableFolder(const QString &folder);

} // namespace vantelle
