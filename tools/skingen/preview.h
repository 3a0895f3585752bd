#pragma once

#include <QDir>
#include <QImage>

namespace vantelle::skingen {

// A check sheet built from the written files: the main window frame assembled as the
// window shows it, the About window, and every glyph at 1x and enlarged 4x on the
// working area's grey and on white.
QImage composePreview(const QDir &skinDir);

} // namespace vantelle::skingen
