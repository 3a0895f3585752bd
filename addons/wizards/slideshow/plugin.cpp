// Entry points of the slideshow wizard.
#include "slideshowcode.h"
#include "slideshowform.h"
#include "entry.h"
#include "vantelle_plugin.h"

using namespace vantelle::wizards;

VANTELLE_WIZARD_ENTRY_POINTS(SlideshowForm, SlideshowSettings, slideshowCode)
