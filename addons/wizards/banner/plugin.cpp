// Entry points of the banner wizard.
#include "bannercode.h"
#include "bannerform.h"
#include "entry.h"
#include "vantelle_plugin.h"

using namespace vantelle::wizards;

namespace {

FormSlot<BannerForm> wizard;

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
                code, bannerCode(wizard.form() ? wizard.form()->settings() : BannerSettings {}));
    });
}
