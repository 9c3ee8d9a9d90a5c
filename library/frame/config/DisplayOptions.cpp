/*
 * Keeps the display options in two stores: one byte shared by the mutually exclusive options and
 * an array indexed by option number. modeValue decides which store an option belongs to, and both
 * set and isOn go through it so that they agree. snapshot and restore copy the same subset of both
 * stores.
 */
#include "DisplayOptions.h"

#include <cstddef>

namespace vt {

namespace {

// Options on at load; the others are off.
constexpr int kOnAtLoad[] = {5, 6, 7, 8, 9, 10, 11, 12, 16, 20, 21, 26};

uint8_t modeValue(int option)
{
    switch (option) {
    case 1: return 2;
    case 2: return 4;
    case 25: return 8;
    default: return 0;
    }
}

} // namespace

DisplayOptions::DisplayOptions()
{
    for (const int option : kOnAtLoad)
        options[static_cast<std::size_t>(option)] = true;
}

bool DisplayOptions::set(int option, bool on)
{
    if (option < 1 || option > kDisplayOptionCount)
        return false;
    // Switching off any of the three clears the shared byte, whichever one held it: with option 2
    // on, set(1, false) leaves the mode at 0.
    if (const uint8_t mode = modeValue(option); mode != 0)
        displayMode = on ? mode : 0;
    else
        options[static_cast<std::size_t>(option)] = on;
    return true;
}

bool DisplayOptions::isOn(int option) const
{
    if (option < 1 || option > kDisplayOptionCount)
        return false;
    if (const uint8_t mode = modeValue(option); mode != 0)
        return displayMode == mode;
    return options[static_cast<std::size_t>(option)];
}

DisplaySnapshot DisplayOptions::snapshot() const
{
    DisplaySnapshot s;
    s.displayMode = displayMode;
    // Index 0 of the snapshot is option 3 and index 13 is option 16; restore uses the same offset.
    for (std::size_t i = 0; i < s.options3to16.size(); ++i)
        s.options3to16[i] = options[i + 3];
    s.firstUnnumberedFlag = unnumberedFlags[0];
    return s;
}

void DisplayOptions::restore(const DisplaySnapshot &saved)
{
    displayMode = saved.displayMode;
    for (std::size_t i = 0; i < saved.options3to16.size(); ++i)
        options[i + 3] = saved.options3to16[i];
    unnumberedFlags[0] = saved.firstUnnumberedFlag;
}

} // namespace vt
