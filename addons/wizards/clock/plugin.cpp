// Entry points of the clock wizard.
#include "clockcode.h"
#include "clockform.h"
#include "entry.h"
#include "vantelle_plugin.h"

using namespace vantelle::wizards;

VANTELLE_WIZARD_ENTRY_POINTS(ClockForm, ClockSettings, clockCode)
