// Loads a wizard plug-in as the host does and writes its generated code to a file;
// with a third argument it also renders the form to a PNG.
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <string>

#include <dlfcn.h>

#include "vantelle_plugin.h"

namespace {

// The host's code panel.
constexpr int panelWidth = 486;
constexpr int panelHeight = 367;

int fail(const char *what, const char *detail)
{
    std::fprintf(
        stderr, "vantelle_wizardout: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: vantelle_wizardout <library> <out.htm> [<form.png>]\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QWidget panel;
    panel.setFixedSize(panelWidth, panelHeight);
    panel.show();

    // dlopen looks a name without a slash up on the library path; the host never does.
    QByteArray path(argv[1]);
    if (!path.contains('/'))
        path.prepend("./");
    void *library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return fail("cannot load", dlerror());
    const auto showForm = reinterpret_cast<VantelleShowFormProc>(dlsym(library, "ShowForm"));
    const auto closeForm = reinterpret_cast<VantelleCloseFormProc>(dlsym(library, "CloseForm"));
    const auto outputCode = reinterpret_cast<VantelleOutputCodeProc>(dlsym(library, "OutputCode"));
    if (!showForm || !closeForm || !outputCode) {
        dlclose(library);
        return fail("missing export", argv[1]);
    }

    showForm(&panel);
    QCoreApplication::processEvents();
    std::string code;
    outputCode(&code);

    int result = 0;
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || out.write(code.data(), static_cast<qint64>(code.size()))
            != static_cast<qint64>(code.size())) {
        result = fail("cannot write", argv[2]);
    }
    out.close();
    if (argc == 4 && !panel.grab().save(QString::fromLocal8Bit(argv[3]), "PNG"))
        result = fail("cannot write", argv[3]);

    closeForm();
    dlclose(library);
    return result;
}
