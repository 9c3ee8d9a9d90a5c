// The library-wide colour palette and the pressure colour classes.
//
// Every picture the library draws takes its colours from one palette of 39 entries:
// entry 0 is the background, entries 1..20 the pressure classes (1 lowest, 20 highest),
// 21 the text colour, the rest overlay and pen colours. A colour value is a 32-bit integer
// with red in the low byte, green in the second and blue in the third (the hosts pass
// and receive that layout).
//
// A raw pressure value (0..255, after the plate's own calibration) maps to a class by
// plate family; the mapping is a table per family, looked up in constant time.
//
// Plain C++ without Qt widgets or I/O; the palette messages go through the message
// helper. Touched from the host's GUI thread only.
#pragma once

#include <array>
#include <cstdint>

namespace vt::colors {

inline constexpr int kPaletteSize = 39;
inline constexpr int kClassCount = 20;

// Roles of the entries that the drawing code names.
inline constexpr int kBackground = 0;
inline constexpr int kFirstClass = 1;
inline constexpr int kLastClass = 20;
inline constexpr int kText = 21;
inline constexpr int kOverlayPen2 = 22;
inline constexpr int kOverlay = 23;
inline constexpr int kLine = 31;
inline constexpr int kOverlay32 = 32;
inline constexpr int kFoot = 33;
inline constexpr int kOutline = 34;
inline constexpr int kEditField = 35;

using Palette = std::array<uint32_t, kPaletteSize>;

// Colour value from its components (0..255 each).
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr int redOf(uint32_t c) { return static_cast<int>(c & 0xFF); }
constexpr int greenOf(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }

// The palette a library load and VTInitColors start from.
const Palette &defaultPalette();

// The palette in use (library-wide).
Palette &palette();

// Resets the palette in use to the defaults (the saved printing copy is kept).
void resetPalette();

// Entry index of the palette, or 0 (black) for an index outside 0..38.
uint32_t color(int index);

// Sets entry index; returns false (and changes nothing) for an index outside 0..38.
bool setColor(int index, uint32_t value);

// Class 1..20 of the raw pressure value for a plate type.
int colorClass(int plateType, uint8_t value);

// The whole class table of a plate type: entry v is the class of raw value v.
const std::array<uint8_t, 256> &classTable(int plateType);

// Saves the palette in use. A second save without a restore in between shows a warning
// and keeps the first copy; returns false then.
bool savePalette();

// Restores the saved palette and forgets the copy. Without a saved copy a warning is
// shown, the palette stays and false is returned.
bool restorePalette();

// True while a saved copy exists.
bool hasSavedPalette();

// The colours for paper of a screen palette: white background, black text and overlay
// entries 22 and 23, entries 31 and 32 black when they are white.
Palette printingPalette(const Palette &screen);

// Saves the palette, then switches to colours for paper: white background, black text
// and overlay entries 22 and 23, entries 31 and 32 black when they are white.
void usePrintingPalette();

// Grey pressure classes: class i becomes grey level 246 - 11 i (235 down to 26).
void useGreyScale();

} // namespace vt::colors
