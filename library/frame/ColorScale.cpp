/*
 * Keeps the palette in use with one saved copy beside it, and turns raw pressure values into
 * colour classes. Class lookup is fixed at compile time: the ranges of each plate family are
 * expanded into a 256-entry table, and a plate type only selects which table to index. The
 * resulting class number is also the palette index of its colour. The palettes are shared mutable
 * state reached through store(), so a temporary change needs savePalette before it and
 * restorePalette after it.
 */
#include "ColorScale.h"
#include "Modules.h"

#include "MessageHelper.h"
#include "PlateModels.h"

#include <QCoreApplication>

namespace vt::colors {

namespace {

// Entries are found by position, so inserting or removing one shifts every role after it. A list
// that is too short still compiles and leaves the last entries 0, which is black. Classes 13 and
// 14 share one yellow and look the same.
constexpr Palette kDefaultPalette{
    rgb(0, 0, 0),       //  0 background
    rgb(0, 0, 255),     //  1 lowest pressure class
    rgb(0, 96, 255),    //  2
    rgb(0, 144, 204),   //  3
    rgb(96, 96, 255),   //  4
    rgb(170, 170, 255), //  5
    rgb(85, 197, 170),  //  6
    rgb(0, 192, 16),    //  7
    rgb(0, 208, 32),    //  8
    rgb(85, 231, 85),   //  9
    rgb(0, 255, 0),     // 10
    rgb(170, 255, 170), // 11
    rgb(212, 255, 85),  // 12
    rgb(255, 255, 0),   // 13
    rgb(255, 255, 0),   // 14
    rgb(255, 212, 0),   // 15
    rgb(255, 170, 0),   // 16
    rgb(255, 144, 0),   // 17
    rgb(255, 101, 0),   // 18
    rgb(221, 64, 0),    // 19
    rgb(255, 0, 0),     // 20 highest pressure class
    rgb(255, 255, 255), // 21 text, 1-pixel trajectory pen
    rgb(255, 255, 255), // 22 2-pixel overlay pen
    rgb(255, 255, 255), // 23 overlay
    rgb(255, 0, 0),     // 24 overlay
    rgb(0, 128, 0),     // 25 overlay
    rgb(0, 0, 255),     // 26 overlay
    rgb(255, 0, 0),     // 27 overlay
    rgb(0, 0, 255),     // 28 overlay
    rgb(0, 128, 0),     // 29 overlay
    rgb(255, 0, 255),   // 30 overlay
    rgb(255, 255, 255), // 31 line colour (set by the clinical program), 2-pixel pen
    rgb(128, 0, 128),   // 32 overlay
    rgb(128, 0, 128),   // 33 foot colour (set by the clinical program)
    rgb(0, 0, 0),       // 34 overlay, dot outline in single-colour mode
    rgb(255, 255, 255), // 35 edit fields of the parameter and measurement dialogs
    rgb(128, 128, 128), // 36 grey overlay
    rgb(255, 0, 0),     // 37 red 2-pixel pen
    rgb(0, 0, 0),       // 38 free entry, no meaning of its own
};

// Raw value ranges (bounds included) of the twenty classes of one plate family; a class
// with no range has lo > hi. Values in no range take the family's fallback class.
struct ClassRange
{
    int lo;
    int hi;
};
struct ClassFamily
{
    std::array<ClassRange, kClassCount> ranges;
    uint8_t fallback;
};

// With lo above hi the fill loop in buildTable runs zero times. Class 2 has no range in families
// A, C and D but still occurs, being their fallback: in family A the raw values 46 to 63 lie in no
// range and become class 2.
constexpr ClassRange kNone{1, 0};

// ColourClassRanges::Older.
constexpr ClassFamily kFamilyA{{{{0, 45}, kNone, {64, 73}, {74, 83}, {84, 93}, {94, 102},
                                 {103, 112}, {113, 122}, {123, 131}, {132, 141}, {142, 151},
                                 {152, 161}, {162, 171}, {172, 180}, {181, 191}, {192, 201},
                                 {202, 213}, {214, 224}, {225, 240}, {241, 255}}},
                               2};
// ColourClassRanges::EvenSteps: twenty even steps.
constexpr ClassFamily kFamilyB{{{{0, 13}, {14, 25}, {26, 38}, {39, 51}, {52, 64}, {65, 76},
                                 {77, 89}, {90, 102}, {103, 115}, {116, 127}, {128, 140},
                                 {141, 153}, {154, 166}, {167, 178}, {179, 191}, {192, 204},
                                 {205, 217}, {218, 229}, {230, 243}, {244, 255}}},
                               2};
// ColourClassRanges::Pcb.
constexpr ClassFamily kFamilyC{{{{0, 13}, kNone, {16, 31}, {32, 32}, {33, 52}, {53, 56},
                                 {57, 65}, {66, 75}, {76, 84}, {85, 89}, {90, 93}, {94, 111},
                                 {112, 129}, {130, 136}, {137, 138}, {139, 163}, {164, 182},
                                 {183, 213}, {214, 237}, {238, 255}}},
                               2};
// ColourClassRanges::Standard, and type numbers outside the model table.
constexpr ClassFamily kFamilyD{{{{0, 8}, kNone, {19, 27}, {28, 37}, {38, 46}, {47, 56},
                                 {57, 65}, {66, 75}, {76, 84}, {85, 89}, {90, 93}, {94, 111},
                                 {112, 129}, {130, 147}, {148, 165}, {166, 183}, {184, 201},
                                 {202, 219}, {220, 237}, {238, 255}}},
                               2};

// The fallback goes in first and the ranges overwrite it; the reverse order would wipe the
// classes. In family D, 8 gives class 1, 9 to 18 keep the fallback 2, and 19 gives class 3.
constexpr std::array<uint8_t, 256> buildTable(const ClassFamily &family)
{
    std::array<uint8_t, 256> table{};
    for (auto &entry : table)
        entry = family.fallback;
    for (int c = 0; c < kClassCount; ++c) {
        // v is an int because the last range ends at 255: a uint8_t counter would wrap to 0 and
        // the loop would never end.
        for (int v = family.ranges[c].lo; v <= family.ranges[c].hi; ++v)
            table[static_cast<size_t>(v)] = static_cast<uint8_t>(c + 1);
    }
    return table;
}

constexpr auto kTableA = buildTable(kFamilyA);
constexpr auto kTableB = buildTable(kFamilyB);
constexpr auto kTableC = buildTable(kFamilyC);
constexpr auto kTableD = buildTable(kFamilyD);

// saved has a meaning only while hasSaved is true. Both palettes start as the defaults, so colours
// can be read before any setup call.
struct PaletteStore : ModuleState
{
    Palette current = kDefaultPalette;
    Palette saved = kDefaultPalette;
    bool hasSaved = false;
};

PaletteStore &store()
{
    return moduleState<PaletteStore>();
}

bool validIndex(int index)
{
    return index >= 0 && index < kPaletteSize;
}

void warn(const char *text)
{
    showMessage({MessageKind::Warning, QStringLiteral("Veltra"),
                 QCoreApplication::translate("ColorScale", text), QMessageBox::Ok,
                 QMessageBox::Ok});
}

} // namespace

const Palette &defaultPalette()
{
    return kDefaultPalette;
}

Palette &palette()
{
    return store().current;
}

void resetPalette()
{
    store().current = kDefaultPalette;
}

// A black entry is 0 as well, so the result alone doesn't tell a bad index from black.
uint32_t color(int index)
{
    return validIndex(index) ? store().current[static_cast<size_t>(index)] : 0;
}

bool setColor(int index, uint32_t value)
{
    if (!validIndex(index))
        return false;
    store().current[static_cast<size_t>(index)] = value;
    return true;
}

// A type without a model is treated as Standard. The reference is to a static constant, so a
// caller can fetch it once and index it for many cells.
const std::array<uint8_t, 256> &classTable(int plateType)
{
    const PlateModel *model = plateModel(plateType);
    switch (model ? model->colourClasses : ColourClassRanges::Standard) {
    case ColourClassRanges::Older: return kTableA;
    case ColourClassRanges::EvenSteps: return kTableB;
    case ColourClassRanges::Pcb: return kTableC;
    case ColourClassRanges::Standard: break;
    }
    return kTableD;
}

int colorClass(int plateType, uint8_t value)
{
    return classTable(plateType)[value];
}

bool savePalette()
{
    auto &s = store();
    if (s.hasSaved) {
        warn(QT_TRANSLATE_NOOP("ColorScale", " palette deja sauvée; risque d'ecrasement"));
        return false;
    }
    s.saved = s.current;
    s.hasSaved = true;
    return true;
}

bool restorePalette()
{
    auto &s = store();
    if (!s.hasSaved) {
        warn(QT_TRANSLATE_NOOP("ColorScale",
                               " Si ça s'affiche c'est qu'il y a un blem avec le savepalette"));
        return false;
    }
    s.current = s.saved;
    // Clearing the flag lets the next savePalette succeed, and means a copy can be restored only
    // once.
    s.hasSaved = false;
    return true;
}

bool hasSavedPalette()
{
    return store().hasSaved;
}

Palette printingPalette(const Palette &screen)
{
    Palette p = screen;
    constexpr uint32_t white = rgb(255, 255, 255);
    constexpr uint32_t black = rgb(0, 0, 0);
    p[kBackground] = white;
    p[kText] = black;
    p[kOverlayPen2] = black;
    p[kOverlay] = black;
    // White lines would vanish on white paper. Other colours are kept, so converting a palette
    // twice gives the same result as once.
    for (int index : {kLine, kOverlay32}) {
        if (p[static_cast<size_t>(index)] == white)
            p[static_cast<size_t>(index)] = black;
    }
    return p;
}

void usePrintingPalette()
{
    savePalette();
    store().current = printingPalette(store().current);
}

// Overwrites the class entries in place without saving them, so a caller that wants the colours
// back has to call savePalette first. Higher classes are darker.
void useGreyScale()
{
    auto &p = store().current;
    for (int i = kFirstClass; i <= kLastClass; ++i) {
        const auto level = static_cast<uint32_t>(246 - 11 * i);
        p[static_cast<size_t>(i)] = rgb(level, level, level);
    }
}

} // namespace vt::colors
