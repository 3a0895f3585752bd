/*
 * Holds the colours shared by the skin's painters and the check sheet, so that a change here
 * reaches both. The constants are inline, which lets several source files include them without
 * duplicate definitions. They carry no alpha and are fully opaque; a translucent tone has to be
 * made where it is painted.
 */
#pragma once

#include <QColor>

namespace vantelle::skingen::palette {

// Working area and code box, as the window design uses them.
inline const QColor workArea { 0xDD, 0xDD, 0xDD };
inline const QColor codeBox { 230, 230, 255 };
inline const QColor codeText { 171, 84, 84 };
inline const QColor labelText { 128, 64, 64 };

// Frame: a deep slate blue family.
inline const QColor frameOutline { 0x14, 0x1B, 0x2A };
inline const QColor captionTop { 0x52, 0x6A, 0x9E };
inline const QColor captionBottom { 0x34, 0x48, 0x72 };
inline const QColor captionGloss { 0x7A, 0x90, 0xC0 };
// The frame tones step down in brightness from frameRim through frameBody and frameInner to
// frameOutline, in all three channels; keep that order or the edge loses its relief.
inline const QColor frameBody { 0x2E, 0x40, 0x66 };
inline const QColor frameRim { 0x4A, 0x60, 0x8E };
inline const QColor frameInner { 0x1C, 0x27, 0x3E };
inline const QColor captionText { 0xFF, 0xFF, 0xFF };
inline const QColor captionSubText { 0xB8, 0xC6, 0xE4 };

// Glyph inks.
inline const QColor ink { 0x2B, 0x39, 0x57 };
inline const QColor slate { 0x45, 0x5C, 0x90 };
inline const QColor slateLight { 0x9A, 0xAC, 0xD2 };
inline const QColor paper { 0xFF, 0xFF, 0xFF };
inline const QColor paperShade { 0xE4, 0xEA, 0xF5 };
inline const QColor amber { 0xF2, 0xA5, 0x3C };
inline const QColor amberDark { 0xB9, 0x6C, 0x1E };
inline const QColor coral { 0xEC, 0x5F, 0x4C };
inline const QColor red { 0xD6, 0x4B, 0x45 };
inline const QColor redDark { 0x9E, 0x32, 0x2E };
inline const QColor green { 0x3C, 0xA5, 0x5C };
inline const QColor greenDark { 0x25, 0x7A, 0x40 };
inline const QColor blue { 0x3B, 0x7D, 0xD8 };
inline const QColor blueDark { 0x25, 0x58, 0xA8 };

} // namespace vantelle::skingen::palette
