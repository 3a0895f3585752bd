// The personal effects box as the host loads it: system/personaladd.vrn.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <dlfcn.h>

#include "folders/folders.h"
#include "personalboxform.h"
#include "vantelle_plugin.h"

using vantelle::Folders;
using vantelle::personalbox::PersonalBoxForm;

namespace {

QPointer<PersonalBoxForm> form; // gone by itself if the host deletes the panel first

const char libraryAnchor = 0;

// The library lives in <exe dir>/system/, whoever loaded it: find it by its own address.
QString exeDirOfLibrary()
{
    Dl_info info {};
    if (dladdr(&libraryAnchor, &info) != 0 && info.dli_fname && info.dli_fname[0] != '\0') {
        QDir systemFolder = QFileInfo(QFile::decodeName(info.dli_fname)).absoluteDir();
        if (systemFolder.cdUp())
            return systemFolder.absolutePath() + u'/';
    }
    return QCoreApplication::applicationDirPath() + u'/';
}

} // namespace

void ShowForm(QWidget *panel)
{
    try {
        if (!panel)
            return;
        delete form;
        // The host puts its folders on the panel; a host without them gets the same
        // decision it would have made for the folder the library lies in.
        const Folders folders
            = Folders::attachedTo(panel).value_or(Folders::decide(exeDirOfLibrary()));
        form = new PersonalBoxForm(panel, folders, vantelle::personalbox::makeWidgetPrompter());
    } catch (...) {
        // Nothing may unwind into the host; the panel keeps the code box.
    }
}

void CloseForm()
{
    try {
        delete form;
    } catch (...) {
    }
}
