// A plug-in for the host's tests. It appends each call to the file named by
// VANTELLE_TEST_PLUGIN_LOG ("<name> ShowForm", ...), and behaves as its build asks:
// TESTPLUGIN_NO_OUTPUT leaves OutputCode out, TESTPLUGIN_NO_CLOSE leaves CloseForm out,
// TESTPLUGIN_THROWS makes ShowForm throw, TESTPLUGIN_API_VERSION=N exports
// VantellePluginApiVersion() giving N, TESTPLUGIN_PINNED calls std::to_string, whose
// GNU unique symbol keeps the library mapped when it is built without -fno-gnu-unique.
#include <QFile>
#include <QLabel>

#include <stdexcept>
#include <string>

#include "vantelle_plugin.h"

namespace {

QLabel *form = nullptr;

void logCall(const char *call)
{
    QFile log(QFile::decodeName(qgetenv("VANTELLE_TEST_PLUGIN_LOG")));
    if (log.fileName().isEmpty() || !log.open(QIODevice::Append))
        return;
    log.write(TESTPLUGIN_NAME " ");
    log.write(call);
    log.write("\n");
}

} // namespace

#ifdef TESTPLUGIN_API_VERSION
VANTELLE_PLUGIN_EXPORT int VantellePluginApiVersion()
{
    return TESTPLUGIN_API_VERSION;
}
#endif

VANTELLE_PLUGIN_EXPORT void ShowForm(QWidget *panel)
{
    logCall("ShowForm");
    form = new QLabel(QStringLiteral(TESTPLUGIN_NAME), panel);
#ifdef TESTPLUGIN_PINNED
    form->setText(QString::fromStdString(std::to_string(panel->width())));
#endif
    form->setObjectName(QStringLiteral("TestPluginForm"));
    form->setGeometry(panel->rect());
    form->show();
#ifdef TESTPLUGIN_THROWS
    throw std::runtime_error("ShowForm failed");
#endif
}

#ifndef TESTPLUGIN_NO_CLOSE
VANTELLE_PLUGIN_EXPORT void CloseForm()
{
    logCall("CloseForm");
    delete form;
    form = nullptr;
}
#endif

#ifndef TESTPLUGIN_NO_OUTPUT
VANTELLE_PLUGIN_EXPORT void OutputCode(std::string *code)
{
    logCall("OutputCode");
    // "<p>四 from NAME</p>" in Big5, CR LF line ends.
    *code = "<p>\xA5\x7C from " TESTPLUGIN_NAME "</p>\r\n<p>second line</p>";
}
#endif
