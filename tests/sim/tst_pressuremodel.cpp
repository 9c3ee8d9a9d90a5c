// The pressure model: the same images for the same seed, footprints that look like feet,
// the load of a standing person whatever the mat, and the options that spoil an image.
#include "PressureModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

using pressure::ModelOptions;
using pressure::PressureModel;
using pressure::Scene;

// As a force this is 686.7 N. The load checks allow 5 % of it, about 34 N either way, and rely on
// options that leave the body weight at its default.
constexpr double kWeightN = 70.0 * 9.81; // the model's default body

// Noise is off, so a cell without load reads exactly 0 and images can be compared cell by cell.
// The seed stays at its default, so two models built from the same arguments give the same images.
ModelOptions quiet(int size, Scene scene)
{
    ModelOptions o;
    o.size = size;
    o.scene = scene;
    o.noise = false;
    return o;
}

int cell(const std::vector<uint8_t> &image, int size, int row, int col)
{
    // Cells are stored row by row: in a 48-wide image, row 36, column 14 is index 36 * 48 + 14 =
    // 1742. Nothing checks the range, so callers keep row and col within 0 to size - 1.
    return image[static_cast<size_t>(row * size + col)];
}

// Runs of consecutive columns holding any load: [first, last] each.
std::vector<std::pair<int, int>> loadedColumnRuns(const std::vector<uint8_t> &image, int size)
{
    std::vector<std::pair<int, int>> runs;
    for (int col = 0; col < size; ++col) {
        bool loaded = false;
        for (int row = 0; row < size && !loaded; ++row)
            loaded = cell(image, size, row, col) > 0;
        if (!loaded)
            continue;
        // A run grows only when the column just before this one ended it: loaded columns 5, 6 and
        // 9 give {5, 6} and {9, 9}. An empty image gives no runs.
        if (!runs.empty() && runs.back().second == col - 1)
            runs.back().second = col;
        else
            runs.push_back({col, col});
    }
    return runs;
}

// Sum of the cells in columns [first, last] and rows [top, bottom].
int sumOf(const std::vector<uint8_t> &image, int size, int top, int bottom, int first, int last)
{
    // Both ends of each range count, and a range whose end lies before its start sums to 0. Even a
    // full 64 × 64 image of 255s, 1044480, fits an int.
    int sum = 0;
    for (int row = top; row <= bottom; ++row)
        for (int col = first; col <= last; ++col)
            sum += cell(image, size, row, col);
    return sum;
}

TEST(PressureModel, SameSeedSameImagesAndAnotherSeedOthers)
{
    ModelOptions o;
    o.seed = 7;
    PressureModel a(o);
    PressureModel b(o);
    o.seed = 8;
    PressureModel other(o);
    bool differs = false;
    // image(i) must agree with the i-th next() without moving the sequence on: a.image(i) is
    // called in every round, yet a.next() still has to match b.next() in the following one.
    for (int i = 0; i < 30; ++i) {
        const auto image = a.next();
        ASSERT_EQ(image.size(), 48u * 48u);
        EXPECT_EQ(image, b.next()) << "image " << i;
        EXPECT_EQ(image, a.image(i)) << "image " << i;
        // Once a difference is found the short circuit stops drawing from the other model. One
        // differing image in thirty is enough.
        differs = differs || image != other.next();
    }
    EXPECT_TRUE(differs);
}

// Standing on two feet, for every mat size and over twenty seconds of sway: two footprints
// apart, each with a heel and a forefoot loaded more than the arch between them, the load
// moving between the feet, the total the body weight.
TEST(PressureModel, TwoFeetStandAsTwoFootprintsCarryingTheBodyWeight)
{
    for (int size : {40, 48, 64}) {
        SCOPED_TRACE(size);
        PressureModel model(quiet(size, Scene::TwoFeet));
        // The extremes start at the wrong ends, so the first image sets both of them.
        double minLeftShare = 1.0;
        double maxLeftShare = 0.0;
        for (int i = 0; i < 400; ++i) {
            const auto image = model.next();
            const double load = model.loadN(image);
            ASSERT_NEAR(load, kWeightN, 0.05 * kWeightN) << "image " << i;
            const auto runs = loadedColumnRuns(image, size);
            // This has to be an ASSERT, because runs[0] and runs[1] are indexed right below.
            ASSERT_EQ(runs.size(), 2u) << "image " << i;
            // A difference of 3 means two empty columns between the feet: a left foot ending at
            // column 20 and a right one starting at 23 leave 21 and 22 free.
            ASSERT_GE(runs[1].first - runs[0].second, 3) << "feet too close, image " << i;
            const int total = sumOf(image, size, 0, size - 1, 0, size - 1);
            // Held as a double so that left / total is a fraction and not an integer division.
            const double left = sumOf(image, size, 0, size - 1, runs[0].first, runs[0].second);
            minLeftShare = std::min(minLeftShare, left / total);
            maxLeftShare = std::max(maxLeftShare, left / total);
            for (const auto &[first, last] : runs) {
                // Start values that any loaded row replaces. Rows are visited in rising order, so
                // the latest loaded row is the bottom.
                int top = size;
                int bottom = -1;
                for (int row = 0; row < size; ++row) {
                    if (sumOf(image, size, row, row, first, last) > 0) {
                        top = std::min(top, row);
                        bottom = row;
                    }
                }
                // About 25 cm long, toes towards row 0.
                const double lengthMm = (bottom - top + 1) * model.cellPitchMm();
                ASSERT_GT(lengthMm, 200.0);
                ASSERT_LT(lengthMm, 300.0);
                // The division rounds down and the rows left over go to the middle: 26 rows split
                // into 8, 10 and 8. The arch thus gets the larger part and must still carry the
                // least.
                const int third = (bottom - top + 1) / 3;
                const int front = sumOf(image, size, top, top + third - 1, first, last);
                const int middle = sumOf(image, size, top + third, bottom - third, first, last);
                const int back = sumOf(image, size, bottom - third + 1, bottom, first, last);
                ASSERT_GT(back, 2 * middle) << "image " << i;
                ASSERT_GT(front, middle) << "image " << i;
            }
        }
        EXPECT_GT(minLeftShare, 0.35);
        EXPECT_LT(maxLeftShare, 0.65);
        // A model that kept the weight split fixed would pass the two limits above, so the spread
        // between the extremes is checked as well.
        EXPECT_GT(maxLeftShare - minLeftShare, 0.04) << "no sway between the feet";
    }
}

TEST(PressureModel, OneFootCarriesTheWholeWeight)
{
    PressureModel model(quiet(48, Scene::OneFoot));
    for (int i = 0; i < 100; ++i) {
        const auto image = model.next();
        EXPECT_EQ(loadedColumnRuns(image, 48).size(), 1u);
        EXPECT_NEAR(model.loadN(image), kWeightN, 0.05 * kWeightN);
    }
}

// A step: contact images whose load rises and falls while the centre of pressure rolls
// from the heel to the toes, then empty images, then the next step.
TEST(PressureModel, StepRollsFromHeelToToesThenLeavesThePlate)
{
    ModelOptions o = quiet(48, Scene::Step);
    PressureModel model(o);
    // The sequence starts with contact at image 0, so images 0 to stepContactImages - 1 are on the
    // plate and the rest of the cycle is empty.
    const int cycle = o.stepContactImages + o.stepEmptyImages;
    std::vector<double> loads;
    std::vector<double> copRows;
    for (int i = 0; i < 2 * cycle; ++i) {
        const auto image = model.next();
        loads.push_back(model.loadN(image));
        double weighted = 0.0;
        double sum = 0.0;
        for (int row = 0; row < 48; ++row) {
            const int rowSum = sumOf(image, 48, row, row, 0, 47);
            // The centre of pressure is the mean row weighted by load: 100 on row 10 and 300 on
            // row 20 give 7000 / 400 = 17.5. Empty images get -1, which the checks below do not
            // read because they stay within the contact images.
            weighted += row * rowSum;
            sum += rowSum;
        }
        copRows.push_back(sum > 0 ? weighted / sum : -1.0);
    }
    for (int i = 0; i < o.stepContactImages; ++i) {
        EXPECT_GT(loads[static_cast<size_t>(i)], 0.2 * kWeightN) << "image " << i;
        if (i > 0) {
            // Toes point towards row 0, so rolling forward means a strictly falling row.
            EXPECT_LT(copRows[static_cast<size_t>(i)], copRows[static_cast<size_t>(i - 1)])
                << "the centre of pressure goes back at image " << i;
        }
    }
    const auto peak = std::max_element(loads.begin(), loads.begin() + o.stepContactImages);
    EXPECT_GT(*peak, 0.8 * kWeightN);
    for (int i = o.stepContactImages; i < cycle; ++i)
        EXPECT_EQ(loads[static_cast<size_t>(i)], 0.0) << "image " << i;
    // The second step repeats the loads of the first exactly. Only the loads are compared here,
    // not the images.
    for (int i = 0; i < cycle; ++i)
        EXPECT_EQ(loads[static_cast<size_t>(i)], loads[static_cast<size_t>(i + cycle)]);
}

// What the options do to an image: noise on an empty plate, ghost cells, a dead column.
TEST(PressureModel, NoiseGhostsAndDeadColumn)
{
    struct Case
    {
        const char *name;
        Scene scene;
        bool noise;
        // Cell indices, row * 48 + column. The cases use the first and last cell of the plate as
        // well as one under a foot.
        std::vector<int> ghosts;
        // With -1 no column is dead, since k % 48 is never negative.
        int deadColumn;
    };
    const Case cases[] = {
        {"empty and quiet", Scene::Nobody, false, {}, -1},
        {"empty with noise", Scene::Nobody, true, {}, -1},
        {"empty with ghosts", Scene::Nobody, false, {0, 100, 48 * 48 - 1}, -1},
        {"feet with a dead column through the left heel", Scene::TwoFeet, true, {}, 14},
        {"feet with a ghost under a heel", Scene::TwoFeet, false, {36 * 48 + 14}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModelOptions o = quiet(48, c.scene);
        o.noise = c.noise;
        o.ghostCells = c.ghosts;
        o.deadColumn = c.deadColumn;
        // The reference has the same scene and seed without the spoiling options. Both models
        // advance by one image per round, so each cell is compared with its own undisturbed value.
        PressureModel clean(quiet(48, c.scene));
        PressureModel model(o);
        int noisyCells = 0;
        for (int i = 0; i < 20; ++i) {
            const auto reference = clean.next();
            const auto image = model.next();
            for (int k = 0; k < 48 * 48; ++k) {
                const int expected = reference[static_cast<size_t>(k)];
                const int value = image[static_cast<size_t>(k)];
                const bool ghost = std::find(c.ghosts.begin(), c.ghosts.end(), k) != c.ghosts.end();
                // The dead column is tested first because it reads 0 whatever else applies. A
                // ghost lifts a cell to ghostValue but does not lower a heavier load. Noise may
                // put up to 4 on an unloaded cell and move a loaded one by 1 at most.
                if (k % 48 == c.deadColumn)
                    ASSERT_EQ(value, 0) << "cell " << k;
                else if (ghost)
                    ASSERT_EQ(value, std::max(expected, int{o.ghostValue})) << "cell " << k;
                else if (!c.noise)
                    ASSERT_EQ(value, expected) << "cell " << k;
                else if (expected == 0)
                    ASSERT_LE(value, 4) << "cell " << k;
                else
                    ASSERT_LE(std::abs(value - expected), 1) << "cell " << k;
                noisyCells += value != expected;
            }
        }
        if (c.noise) {
            // A dead column alone can change at most 20 * 48 = 960 cells over the twenty images,
            // so passing this limit takes real noise elsewhere.
            EXPECT_GT(noisyCells, 20 * 48);
        }
    }
}

} // namespace
