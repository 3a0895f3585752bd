// The three entry points of the hello wizard. Nothing here may throw into the host.
#include <QPointer>

#include <vantelle_big5.h>
#include <vantelle_plugin.h>

#include "helloform.h"

namespace {

QPointer<HelloForm> form; // weak: the panel may go first

} // namespace

VANTELLE_PLUGIN_DEFINE_API_VERSION()

VANTELLE_PLUGIN_EXPORT void ShowForm(QWidget *panel)
{
    try {
        delete form.data();
        form = new HelloForm(panel);
        form->raise();
        form->show();
    } catch (...) {
    }
}

VANTELLE_PLUGIN_EXPORT void CloseForm()
{
    try {
        delete form.data(); // synchronously: the library is released right after
    } catch (...) {
    }
}

VANTELLE_PLUGIN_EXPORT void OutputCode(std::string *code)
{
    try {
        if (form)
            *code = vantelle::plugin::toBig5(form->code());
    } catch (...) {
    }
}
