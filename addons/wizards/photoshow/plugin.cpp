// Entry points of the slideshow of one's own pictures.
#include "entry.h"
#include "photocode.h"
#include "photoform.h"
#include "vantelle_plugin.h"

using namespace vantelle::wizards;

VANTELLE_WIZARD_ENTRY_POINTS(PhotoForm, PhotoShowSettings, photoShowCode)
