// Entry points of the QR code wizard.
#include "entry.h"
#include "qrcode.h"
#include "qrform.h"
#include "vantelle_plugin.h"

using namespace vantelle::wizards;

VANTELLE_WIZARD_ENTRY_POINTS(QrForm, QrSettings, qrCode)
