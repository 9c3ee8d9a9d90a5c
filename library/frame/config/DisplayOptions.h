// Display options of the drawings, held in memory only (never in VELTRA.INI).
//
// Options are numbered 1 to 29. Options 1, 2 and 25 do not have a byte of their own: they
// share the display-mode byte (1 → 2, 2 → 4, 25 → 8, off → 0), so switching one of them
// replaces the others. Four further flags have no option number; the drawing code sets
// them directly. What each option changes belongs to the drawing code.
#pragma once

#include <array>
#include <cstdint>

namespace vt {

inline constexpr int kDisplayOptionCount = 29;

// The part of the options that VTSaveConfig / VTRestoreConfig keep: the display-mode byte,
// options 3 to 16 and the first unnumbered flag. The multi-image drawing keeps a second
// snapshot of the same kind for itself.
struct DisplaySnapshot
{
    uint8_t displayMode = 0;
    std::array<bool, 14> options3to16{};
    bool firstUnnumberedFlag = true;
};

struct DisplayOptions
{
    DisplayOptions(); // the load-time defaults

    // Sets option (1..29). Returns false for any other number (nothing changes).
    bool set(int option, bool on);
    // State of option (1..29): for 1, 2 and 25, whether the display-mode byte holds its
    // value. False for other numbers.
    bool isOn(int option) const;

    DisplaySnapshot snapshot() const;
    void restore(const DisplaySnapshot &saved);

    uint8_t displayMode = 0; // 0, 2 (option 1), 4 (option 2) or 8 (option 25)
    // Index = option number; indexes 0, 1, 2 and 25 are unused (see displayMode).
    std::array<bool, kDisplayOptionCount + 1> options{};
    std::array<bool, 4> unnumberedFlags{true, true, true, true};
};

} // namespace vt
