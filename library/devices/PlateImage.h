// What the pressure plate does to one image after the device delivered it: the per-model
// corrections, the positioning-accessory masks, the ghost-cell filters, the empty-image
// rule and the averaging of several scans. Pure functions over byte buffers, one byte per
// cell (raw pressure 0-255), cells row by row: cell (row, column) is at row × columns +
// column.
//
// The masks, the diagonal filter and the ghost list are meant for the 48 × 48 images of
// QUADRIX and HVLQUAD; on other sizes every cell they would touch outside the image is
// left alone, so no call ever reads or writes past the buffer.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vt::devices {

// Side of the images the ghost-cell filters and the masks are laid out for.
inline constexpr int kGhostImageSide = 48;
// An image whose largest cell is below this is noise: every cell reads 0.
inline constexpr uint8_t kEmptyImageBelow = 10;
// A ghost cell whose neighbours sum below this reads 0.
inline constexpr int kGhostNeighbourSumBelow = 15;
// The QUADRIX sensor is 64 × 64; the image is its 48 × 48 centre.
inline constexpr int kQuadrixSensorSide = 64;
inline constexpr int kQuadrixWindowFirst = 8;
// Scans averaged into one image: at most this many (HV40).
inline constexpr int kMaxAveragedScans = 200;

// The ghost-cell settings (VELTRA.INI section "quadrix"). All off when the library loads.
struct GhostSwitches
{
    bool filtered = false;    // Filtered: master switch
    bool column = false;      // fColonne: column filter of QUADRIX
    bool columnHvl = false;   // fColonneHvl: first-column filter of HVLQUAD
    bool diagonal = false;    // fDiagonale
    bool ghost = false;       // fGhost: apply the ghost list

    bool columnOn() const { return filtered && column; }
    bool columnHvlOn() const { return filtered && columnHvl; }
    bool diagonalOn() const { return filtered && diagonal; }
    bool ghostOn() const { return filtered && ghost; }
};

// One ghost cell and its neighbours (cell indices; -1 absent or itself a ghost cell).
struct GhostEntry
{
    int32_t cell = -1;
    int32_t right = -1;
    int32_t left = -1;
    int32_t up = -1;
    int32_t down = -1;

    bool operator==(const GhostEntry &) const = default;
};

// The ghost list of the listed cells of a columns × rows image: each cell with its right
// neighbour (not in the last column), left (not in the first column), upper (not in the
// first row) and lower (not in the last row), each only when that neighbour is not listed
// itself. Cells outside the image are skipped.
std::vector<GhostEntry> buildGhostList(std::span<const int32_t> cells, int columns, int rows);

// Each ghost cell whose existing neighbours sum below kGhostNeighbourSumBelow reads 0.
void applyGhostList(std::span<uint8_t> image, std::span<const GhostEntry> list);

// Column filter (QUADRIX): in each column whose first-row and last-row cells are both
// non-zero, every cell not above the first-row value plus 1 (byte arithmetic, so a first
// row of 255 clears nothing but zeros) reads 0.
void columnFilter(std::span<uint8_t> image, int columns, int rows);

// First-column filter (HVLQUAD): in every row, the first cell reads 0 when the third is 0.
void firstColumnFilter(std::span<uint8_t> image, int columns, int rows);

// Diagonal filter of the 48 × 48 image: for k = 0 … 47 the cell at index 48 + 47k becomes
// the integer mean of its neighbours at index ∓48 and ±1: above and right when k > 0, left
// and below when k < 47. Does nothing on another size.
void diagonalFilter(std::span<uint8_t> image, int columns, int rows);

// Positioning accessory (CONFIG/Positioneur): 1 covers rows 0-2 at columns 10-12 and
// 34-36, 2 covers rows 12-13 at columns 15-16 and 31-32; the covered cells read 0. Any
// other value covers nothing.
void maskPositioner(std::span<uint8_t> image, int columns, int rows, int positioneur);

uint8_t largestCell(std::span<const uint8_t> image);

// Empty-image rule: every cell reads 0 when the largest is below kEmptyImageBelow.
void clearWhenEmpty(std::span<uint8_t> image);

// QUADRIX: the 48 × 48 image from the sensor values value(x, y), x and y 0-63: cell
// (i − 8) × 48 + (j − 8) is value(i, 63 − j) for i and j 8 … 55. image holds 48 × 48.
template <typename SensorValue>
void quadrixWindow(std::span<uint8_t> image, SensorValue &&value)
{
    const int last = kQuadrixWindowFirst + kGhostImageSide;
    for (int i = kQuadrixWindowFirst; i < last; ++i) {
        for (int j = kQuadrixWindowFirst; j < last; ++j) {
            const size_t cell = size_t(i - kQuadrixWindowFirst) * kGhostImageSide
                                + size_t(j - kQuadrixWindowFirst);
            if (cell < image.size())
                image[cell] = value(i, kQuadrixSensorSide - 1 - j);
        }
    }
}

// What the corrections of one image need besides the image.
struct ImageCorrections
{
    int columns = 0;
    int rows = 0;
    int positioneur = 0;           // CONFIG/Positioneur
    GhostSwitches switches;
    std::span<const GhostEntry> ghostList;
    uint8_t deviceThreshold = 2;   // noise threshold the HVL plate reports
    std::array<uint8_t, 5> hvlQuadCorrections{35, 50, 20, 10, 5};
    // The ghost filters (column, diagonal, ghost list) and the empty-image rule run; off
    // while a ghost list is being built, which must see the ghost cells as they read.
    bool ghostFilters = true;
};

// QUADRIX after the window was read: masks; largest unmasked cell below 10 → empty;
// column, diagonal and ghost-list filters as switched on; empty-image rule again.
void correctQuadrixImage(std::span<uint8_t> image, const ImageCorrections &c);

// HVL family after one image arrived (type 9 HVLQUAD, 11 HVL40PCB, 14 HVL64PCB): cells 0-2
// read 0; the model's own corrections; empty-image rule; HVLQUAD's masks.
void correctHvlQuadImage(std::span<uint8_t> image, const ImageCorrections &c);
void correctHvl40PcbImage(std::span<uint8_t> image, const ImageCorrections &c);
void correctHvl64PcbImage(std::span<uint8_t> image, const ImageCorrections &c);

// HV40: the cell-by-cell average (sum divided by the count, rounded down) of scanCount
// images laid one after the other in scans, into image.
void averageScans(std::span<const uint8_t> scans, int scanCount, std::span<uint8_t> image);

// Cell by cell, maximum := the larger of maximum and image.
void keepMaximum(std::span<uint8_t> maximum, std::span<const uint8_t> image);

// The cells that read non-zero, in increasing index order.
std::vector<int32_t> nonZeroCells(std::span<const uint8_t> image);

} // namespace vt::devices
