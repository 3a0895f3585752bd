// Entry points of the popup wizard.
#include "entry.h"
#include "popupcode.h"
#include "popupform.h"
#include "vantelle_plugin.h"

using namespace vantelle::wizards;

VANTELLE_WIZARD_ENTRY_POINTS(PopupForm, PopupSettings, popupCode)
