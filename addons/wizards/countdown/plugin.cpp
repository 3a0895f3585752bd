// Entry points of the countdown wizard.
#include "countdowncode.h"
#include "countdownform.h"
#include "entry.h"
#include "vantelle_plugin.h"

using namespace vantelle::wizards;

VANTELLE_WIZARD_ENTRY_POINTS(CountdownForm, CountdownSettings, countdownCode)
