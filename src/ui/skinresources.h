#pragma once

namespace vantelle::ui {

// Registers the skin pictures (resources/skin.qrc). They sit in this static library, and
// naming them keeps the linker from dropping them; each window calls it.
void registerSkinResources();

} // namespace vantelle::ui
