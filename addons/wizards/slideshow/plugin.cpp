// Entry points of the slideshow wizard.
#include "entry.h"
#include "slideshowcode.h"
#include "slideshowform.h"
#include "vantelle_plugin.h"

using namespace vantelle::wizards;

VANTELLE_WIZARD_ENTRY_POINTS(SlideshowForm, SlideshowSettings, slideshowCode)
