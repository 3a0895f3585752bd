// Entry points of the popup wizard.
#include "popupcode.h"
#include "popupform.h"
#include "entry.h"
#include "vantelle_plugin.h"

using namespace vantelle::wizards;

VANTELLE_WIZARD_ENTRY_POINTS(PopupForm, PopupSettings, popupCode)
