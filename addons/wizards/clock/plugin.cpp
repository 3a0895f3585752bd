// Entry points of the clock wizard.
#include "clockcode.h"
#include "clockform.h"
#include "entry.h"
#include "vantelle_plugin.h"

using namespace vantelle::wizards;

namespace {

FormSlot<ClockForm> wizard;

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
                code, clockCode(wizard.form() ? wizard.form()->settings() : ClockSettings {}));
    });
}
