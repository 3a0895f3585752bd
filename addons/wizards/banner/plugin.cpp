// Entry points of the banner wizard.
#include "bannercode.h"
#include "bannerform.h"
#include "entry.h"
#include "vantelle_plugin.h"

using namespace vantelle::wizards;

VANTELLE_WIZARD_ENTRY_POINTS(BannerForm, BannerSettings, bannerCode)
