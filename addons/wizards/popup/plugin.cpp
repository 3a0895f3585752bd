// Entry points of the popup wizard.
#include "entry.h"
#include "popupcode.h"
#include "popupform.h"
#include "vantelle_plugin.h"

using namespace vantelle::wizards;

namespace {

FormSlot<PopupForm> wizard;

} // namespace

VANTELLE_PLUGIN_EXPORT void ShowForm(QWidget *panel)
{
    guarded([panel] { wizard.show(panel); });
}

VANTELLE_PLUGIN_EXPORT void CloseForm()
{
    guarded([] { wizard.close(); });
}

VANTELLE_PLUGIN_EXPORT void OutputCode(std::string *code)
{
    guarded([code] {
        if (code)
            assignCode(
                code, popupCode(wizard.form() ? wizard.form()->settings() : PopupSettings {}));
    });
}
