// Entry points of the notice bar wizard.
#include "entry.h"
#include "noticecode.h"
#include "noticeform.h"
#include "vantelle_plugin.h"

using namespace vantelle::wizards;

VANTELLE_WIZARD_ENTRY_POINTS(NoticeForm, NoticeSettings, noticeCode)
