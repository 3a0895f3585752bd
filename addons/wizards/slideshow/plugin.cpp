// Entry points of the slideshow wizard.
#include "entry.h"
#include "slideshowcode.h"
#include "slideshowform.h"
#include "vantelle_plugin.h"

using namespace vantelle::wizards;

namespace {

FormSlot<SlideshowForm> wizard;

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
            assignCode(code,
                slideshowCode(wizard.form() ? wizard.form()->settings() : SlideshowSettings {}));
    });
}
