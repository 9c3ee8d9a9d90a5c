// Names and units of the entries of the stabilometric and spectral records, for listings
// (service tool, logs). Names are English identifiers, not user-visible texts.
#pragma once

#include <array>
#include <cstdint>

namespace vt::posturo {

// What an entry measures; lengths follow the measurement system (mm or inch).
enum class EntryUnit : uint8_t {
    // As the first enumerator this has value 0, so a value-initialised RecordEntry gets this unit
    // and a null name.
    None,        // reserved entry, no value
    Length,      // mm or inch
    Area,        // mm^2 or inch^2
    Speed,       // length per second
    Degrees,
    // Angles do not share one unit: ellipseOrientation is listed in radians, while meanApAngle,
    // footLineAngle and meanLateralAngle are in degrees, so a listing has to take the unit from
    // each entry.
    Radians,
    Ratio,       // no unit (correlation, LFS)
    Percent,
    Hertz,
    // Kept apart from Length so that a listing can tell spectrum values from distances, although
    // entryUnitLabel gives both the same text.
    Amplitude,   // spectrum value in the length unit
};

// Describes one record slot but holds no measured value; the slot it belongs to is given only by
// its position in the table.
struct RecordEntry
{
    // Points to a string literal in the tables below, which lives as long as the program and must
    // not be freed.
    const char *name;
    EntryUnit unit;
};

// The position in this table is the entry index, counted from 0: meanX is 11 and filteredMeanSpeed
// is 40. The reserved rows hold the later entries at their index, so removing one would shift
// every name after it. With fewer than 41 rows the code would still compile, leaving null names at
// the end; more than 41 is a compile error.
inline constexpr std::array<RecordEntry, 41> kStabiloEntries{{
    {"pathLength", EntryUnit::Length},
    {"ellipseArea", EntryUnit::Area},
    {"meanSpeed", EntryUnit::Speed},
    {"reserved3", EntryUnit::None},
    {"reserved4", EntryUnit::None},
    {"reserved5", EntryUnit::None},
    {"reserved6", EntryUnit::None},
    {"reserved7", EntryUnit::None},
    {"reserved8", EntryUnit::None},
    {"reserved9", EntryUnit::None},
    {"reserved10", EntryUnit::None},
    {"meanX", EntryUnit::Length},
    {"meanY", EntryUnit::Length},
    {"reserved13", EntryUnit::None},
    {"reserved14", EntryUnit::None},
    {"reserved15", EntryUnit::None},
    {"reserved16", EntryUnit::None},
    {"reserved17", EntryUnit::None},
    {"maxX", EntryUnit::Length},
    {"maxY", EntryUnit::Length},
    {"minX", EntryUnit::Length},
    {"minY", EntryUnit::Length},
    {"stdDevX", EntryUnit::Length},
    {"stdDevY", EntryUnit::Length},
    {"VFY", EntryUnit::Speed},
    {"LFS", EntryUnit::Ratio},
    {"speedStdDev", EntryUnit::Speed},
    {"ellipseSemiAxisA", EntryUnit::Length},
    {"ellipseSemiAxisB", EntryUnit::Length},
    {"ellipseOrientation", EntryUnit::Radians},
    {"correlationXY", EntryUnit::Ratio},
    {"sumAbsStepsX", EntryUnit::Length},
    {"sumAbsStepsY", EntryUnit::Length},
    {"meanApAngle", EntryUnit::Degrees},
    {"footLineAngle", EntryUnit::Degrees},
    {"meanLateralAngle", EntryUnit::Degrees},
    {"filteredMeanX", EntryUnit::Length},
    {"filteredMeanY", EntryUnit::Length},
    {"filteredPathLength", EntryUnit::Length},
    {"filteredEllipseArea", EntryUnit::Area},
    {"filteredMeanSpeed", EntryUnit::Speed},
}};

// Spectral record: six band shares, then ten peak frequencies and ten amplitudes, each an
// X, Y pair.
inline constexpr std::array<RecordEntry, 46> kSpectralEntries{{
    {"band016to024FilteredX", EntryUnit::Percent},
    {"band016to024FilteredY", EntryUnit::Percent},
    {"band016to024RawX", EntryUnit::Percent},
    {"band016to024RawY", EntryUnit::Percent},
    {"band026to034RawX", EntryUnit::Percent},
    {"band026to034RawY", EntryUnit::Percent},
    {"peak1HzX", EntryUnit::Hertz},
    {"peak1HzY", EntryUnit::Hertz},
    {"peak2HzX", EntryUnit::Hertz},
    {"peak2HzY", EntryUnit::Hertz},
    {"peak3HzX", EntryUnit::Hertz},
    {"peak3HzY", EntryUnit::Hertz},
    {"peak4HzX", EntryUnit::Hertz},
    {"peak4HzY", EntryUnit::Hertz},
    {"peak5HzX", EntryUnit::Hertz},
    {"peak5HzY", EntryUnit::Hertz},
    {"peak6HzX", EntryUnit::Hertz},
    {"peak6HzY", EntryUnit::Hertz},
    {"peak7HzX", EntryUnit::Hertz},
    {"peak7HzY", EntryUnit::Hertz},
    {"peak8HzX", EntryUnit::Hertz},
    {"peak8HzY", EntryUnit::Hertz},
    {"peak9HzX", EntryUnit::Hertz},
    {"peak9HzY", EntryUnit::Hertz},
    {"peak10HzX", EntryUnit::Hertz},
    {"peak10HzY", EntryUnit::Hertz},
    {"peak1AmplitudeX", EntryUnit::Amplitude},
    {"peak1AmplitudeY", EntryUnit::Amplitude},
    {"peak2AmplitudeX", EntryUnit::Amplitude},
    {"peak2AmplitudeY", EntryUnit::Amplitude},
    {"peak3AmplitudeX", EntryUnit::Amplitude},
    {"peak3AmplitudeY", EntryUnit::Amplitude},
    {"peak4AmplitudeX", EntryUnit::Amplitude},
    {"peak4AmplitudeY", EntryUnit::Amplitude},
    {"peak5AmplitudeX", EntryUnit::Amplitude},
    {"peak5AmplitudeY", EntryUnit::Amplitude},
    {"peak6AmplitudeX", EntryUnit::Amplitude},
    {"peak6AmplitudeY", EntryUnit::Amplitude},
    {"peak7AmplitudeX", EntryUnit::Amplitude},
    {"peak7AmplitudeY", EntryUnit::Amplitude},
    {"peak8AmplitudeX", EntryUnit::Amplitude},
    {"peak8AmplitudeY", EntryUnit::Amplitude},
    {"peak9AmplitudeX", EntryUnit::Amplitude},
    {"peak9AmplitudeY", EntryUnit::Amplitude},
    {"peak10AmplitudeX", EntryUnit::Amplitude},
    {"peak10AmplitudeY", EntryUnit::Amplitude},
}};

// Unit label of an entry in the metric or the imperial measurement system.
constexpr const char *entryUnitLabel(EntryUnit unit, bool imperial)
{
    // Only the text is chosen here and no value is converted, so the caller must pass the system
    // its numbers are already in. For example, filteredEllipseArea has unit Area and gives "in2"
    // when imperial is true, otherwise "mm2". There is no default case, which lets compilers that
    // check enum switches warn when a new unit has no label.
    switch (unit) {
    case EntryUnit::Length:
    case EntryUnit::Amplitude:
        return imperial ? "in" : "mm";
    case EntryUnit::Area:
        return imperial ? "in2" : "mm2";
    case EntryUnit::Speed:
        return imperial ? "in/s" : "mm/s";
    // From here on the labels are the same in both systems, so imperial has no effect.
    case EntryUnit::Degrees:
        return "deg";
    case EntryUnit::Radians:
        return "rad";
    case EntryUnit::Percent:
        // A bare percent sign: pass it to printf-style functions as an argument, not as part of
        // the format string.
        return "%";
    case EntryUnit::Hertz:
        return "Hz";
    // Reserved entries and plain ratios both end up with the empty label, so the label alone
    // cannot tell them apart; compare the unit instead.
    case EntryUnit::None:
    case EntryUnit::Ratio:
        break;
    }
    // Also reached by a value cast from outside the enumerators, so the result is never null and
    // can be printed directly.
    return "";
}

} // namespace vt::posturo
