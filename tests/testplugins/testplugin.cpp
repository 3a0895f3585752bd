// A plug-in for the host's tests. It appends each call to the file named by
// VANTELLE_TEST_PLUGIN_LOG ("<name> ShowForm", ...), and behaves as its build asks:
// TESTPLUGIN_NO_OUTPUT leaves OutputCode out, TESTPLUGIN_NO_CLOSE leaves CloseForm out,
// TESTPLUGIN_THROWS makes ShowForm throw.
#include <QFile>
#include <QLabel>

#include <stdexcept>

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

VANTELLE_PLUGIN_EXPORT void ShowForm(QWidget *panel)
{
    logCall("ShowForm");
    form = new QLabel(QStringLiteral(TESTPLUGIN_NAME), panel);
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
