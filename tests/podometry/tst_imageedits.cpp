// The edits and reads of a stored image stream: turns, moves off the plate and back, one
// foot kept, a shorter sequence cut out, the matrix export text, the image numbers each
// kind accepts and the cell under a point of the window.
#include "ImageEdits.h"
#include "ImageMoves.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using namespace vt::podo;

constexpr uint8_t kThreshold = 6;

std::vector<uint8_t> counting(int cells, int first = 1)
{
    std::vector<uint8_t> v(size_t(cells), 0);
    std::iota(v.begin(), v.end(), uint8_t(first));
    return v;
}

TEST(ImageRanges, AllHalvesOrTheFirstImage)
{
    const struct
    {
        int range;
        int recorded;
        int first;
        int count;
    } cases[] = {{0, 20, 0, 20}, {1, 20, 0, 10}, {2, 20, 10, 10}, {2, 7, 3, 4},
                 {3, 20, 0, 1},  {-1, 20, 0, 1}, {9, 0, 0, 0}};
    for (const auto &c : cases) {
        const ImageRange r = editRange(c.range, c.recorded);
        EXPECT_EQ(r.first, c.first) << c.range << " of " << c.recorded;
        EXPECT_EQ(r.count, c.count) << c.range << " of " << c.recorded;
    }
}

TEST(Turns, FourQuarterTurnsEitherWayGiveTheOriginal)
{
    const ImageGeometry square{5, 5, 8.5f, 8.5f};
    const std::vector<uint8_t> original = counting(2 * 25);
    for (bool clockwise : {true, false}) {
        std::vector<uint8_t> images = original;
        rotateImages(images.data(), 2, square, clockwise);
        EXPECT_NE(images, original);
        for (int turn = 1; turn < 4; ++turn)
            rotateImages(images.data(), 2, square, clockwise);
        EXPECT_EQ(images, original) << (clockwise ? "clockwise" : "counter-clockwise");
    }
    // One each way restores it too.
    std::vector<uint8_t> images = original;
    rotateImages(images.data(), 2, square, true);
    rotateImages(images.data(), 2, square, false);
    EXPECT_EQ(images, original);
}

TEST(Turns, HalfTurnAndMirrorOfARectangularPlate)
{
    const ImageGeometry lane{4, 2, 8.5f, 8.5f};
    std::vector<uint8_t> image = counting(8); // rows 1 2 3 4 / 5 6 7 8
    rotateHalfTurn(image.data(), 1, lane);
    EXPECT_EQ(image, (std::vector<uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));
    image = counting(8);
    mirrorLeftRight(image.data(), 1, lane);
    EXPECT_EQ(image, (std::vector<uint8_t>{4, 3, 2, 1, 8, 7, 6, 5}));
}

// A loaded block in the middle and noise (at the threshold) on every border: moving two
// cells off one edge and back loses exactly the border lines that left.
TEST(Moves, OffThePlateAndBackLosesExactlyTheCellsThatLeft)
{
    const ImageGeometry g{6, 5, 8.5f, 8.5f};
    std::vector<uint8_t> noisy(size_t(g.cellCount()), kThreshold);
    noisy[size_t(2 * g.columns + 2)] = 90;
    noisy[size_t(2 * g.columns + 3)] = 90;
    const struct
    {
        MoveDirection out;
        MoveDirection back;
        // Cell (column, row) lost when it lay in the two lines pushed out.
        bool (*lost)(int column, int row, const ImageGeometry &geometry);
    } cases[] = {
        {MoveDirection::Left, MoveDirection::Right,
         [](int c, int, const ImageGeometry &) { return c < 2; }},
        {MoveDirection::Right, MoveDirection::Left,
         [](int c, int, const ImageGeometry &geometry) { return c >= geometry.columns - 2; }},
        {MoveDirection::Up, MoveDirection::Down,
         [](int, int r, const ImageGeometry &) { return r < 2; }},
        {MoveDirection::Down, MoveDirection::Up,
         [](int, int r, const ImageGeometry &geometry) { return r >= geometry.rows - 2; }},
    };
    for (const auto &c : cases) {
        std::vector<uint8_t> image = noisy;
        ASSERT_TRUE(moveOneCell(image.data(), 1, g, c.out, kThreshold));
        ASSERT_TRUE(moveOneCell(image.data(), 1, g, c.out, kThreshold));
        // The block now lies on the border: a third move would push it out.
        EXPECT_FALSE(moveOneCell(image.data(), 1, g, c.out, kThreshold));
        ASSERT_TRUE(moveOneCell(image.data(), 1, g, c.back, kThreshold));
        ASSERT_TRUE(moveOneCell(image.data(), 1, g, c.back, kThreshold));
        for (int row = 0; row < g.rows; ++row) {
            for (int column = 0; column < g.columns; ++column) {
                const size_t k = size_t(row * g.columns + column);
                const uint8_t expected = c.lost(column, row, g) ? 0 : noisy[k];
                EXPECT_EQ(image[k], expected) << "cell " << column << ", " << row;
            }
        }
    }
}

TEST(OneFoot, KeepsTheChosenHalfOfATwoFootImage)
{
    const ImageGeometry g{4, 2, 8.5f, 8.5f};
    // Left foot 10 + 30, right foot 20 + 40 over two images; 3 is noise.
    const std::vector<uint8_t> twoFeet = {10, 3, 20, 0, 0, 30, 0, 40, 10, 3, 20, 0, 0, 30, 0, 40};
    EXPECT_DOUBLE_EQ(footLoadPercent({twoFeet.data(), g}, kThreshold, 1), 40.0);
    EXPECT_DOUBLE_EQ(footLoadPercent({twoFeet.data(), g}, kThreshold, 2), 60.0);
    const std::vector<uint8_t> empty(8, 0);
    EXPECT_DOUBLE_EQ(footLoadPercent({empty.data(), g}, kThreshold, 1), 0.0);

    std::vector<uint8_t> left = twoFeet;
    clearOtherFoot(left.data(), 2, g, 1);
    EXPECT_EQ(left, (std::vector<uint8_t>{10, 3, 0, 0, 0, 30, 0, 0, 10, 3, 0, 0, 0, 30, 0, 0}));
    std::vector<uint8_t> right = twoFeet;
    clearOtherFoot(right.data(), 2, g, 2);
    EXPECT_EQ(right, (std::vector<uint8_t>{0, 0, 20, 0, 0, 0, 0, 40, 0, 0, 20, 0, 0, 0, 0, 40}));
    std::vector<uint8_t> none = twoFeet;
    clearOtherFoot(none.data(), 2, g, 0);
    EXPECT_EQ(none, twoFeet);
}

TEST(IntermediateSequence, EachFootKeepsItsPairAndEmptyImagesElsewhere)
{
    // Two feet of 10 images each, one cell per image: image i holds i + 1.
    constexpr int kRecorded = 20;
    const std::vector<uint8_t> images = counting(kRecorded + 2);
    ASSERT_EQ(intermediateCount(kRecorded, true, 2, 5, 3, 6), 10);
    const std::vector<uint8_t> cut =
        intermediateSequence(images.data(), kRecorded, 1, true, 2, 5, 3, 6);
    // lo 2, hi 6: left images 2..5 then one empty; right one empty then 13..16.
    EXPECT_EQ(cut, (std::vector<uint8_t>{3, 4, 5, 6, 0, 0, 14, 15, 16, 17}));

    const std::vector<uint8_t> one = intermediateSequence(images.data(), 8, 1, false, 1, 3, 0, 4);
    EXPECT_EQ(one, (std::vector<uint8_t>{0, 2, 3, 4, 0}));

    const struct
    {
        const char *what;
        bool twoFeet;
        int from1, to1, from2, to2;
    } refused[] = {
        {"first foot past its half", true, 2, 10, 3, 6},
        {"second foot past its half", true, 2, 5, 3, 10},
        {"negative index", true, -1, 5, 3, 6},
        {"nothing between lo and hi", true, 5, 2, 6, 3},
        {"past the recording", false, 2, 20, 0, 0},
        {"second pair past half the recording", false, 2, 5, 0, 11},
    };
    for (const auto &c : refused) {
        EXPECT_EQ(intermediateCount(kRecorded, c.twoFeet, c.from1, c.to1, c.from2, c.to2), 0)
            << c.what;
        EXPECT_TRUE(intermediateSequence(images.data(), kRecorded, 1, c.twoFeet, c.from1, c.to1,
                                         c.from2, c.to2)
                        .empty())
            << c.what;
    }
}

TEST(MatrixExport, TextAndRawWriteNoiseAsZero)
{
    const ImageGeometry g{4, 3, 8.5f, 8.5f};
    const std::vector<uint8_t> images = {kThreshold, 0, 7, 0, 12, 200, kThreshold, 0, 0, 1, 0, 255,
                                         0,          0, 0, 0, 0,  9,   10,         0, 5, 0, 0, 0};
    const QByteArray expected =
        vt::test::readFile(vt::test::testData(QStringLiteral("podometry/matrix-st-4x3.txt")));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(matrixText(images.data(), 2, g, kThreshold, 1), expected.toStdString());

    const std::string raw = matrixRaw(images.data(), 2, g, kThreshold);
    ASSERT_EQ(raw.size(), images.size());
    EXPECT_EQ(uint8_t(raw[0]), 0);
    EXPECT_EQ(uint8_t(raw[4]), 12);
    EXPECT_EQ(uint8_t(raw[11]), 255);
    EXPECT_EQ(uint8_t(raw[20]), 0);
}

TEST(ImageNumbers, HighestNumberPerKind)
{
    const struct
    {
        int kind;
        int recorded;
        int highest;
    } cases[] = {{0, 1, 1},  {1, 20, 22}, {2, 9, 10}, {3, 9, 0},
                 {4, 9, 10}, {5, 9, 10},  {6, 9, 9},  {7, 9, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(highestImageNumber(c.kind, c.recorded), c.highest) << "kind " << c.kind;
}

TEST(ImageNumbers, MatrixIndexOfANumberAndFoot)
{
    const struct
    {
        int kind;
        int number;
        int foot;
        int index;
    } cases[] = {
        {0, 5, 0, 0},   // a static image has one image
        {1, 3, 1, 2},   // left foot
        {1, 3, 2, 12},  // right foot: N/2 later
        {1, 11, 1, 20}, // above N/2: the left maximum image
        {1, 11, 2, 21}, // the right maximum image
        {2, 7, 2, 6},   // other kinds: the number itself
    };
    for (const auto &c : cases)
        EXPECT_EQ(matrixImageIndex(c.kind, 20, c.number, c.foot), c.index)
            << "kind " << c.kind << " image " << c.number << " foot " << c.foot;
}

TEST(CellAtPixel, TheCellWhoseSquareHoldsThePoint)
{
    // 4 x 3 cells in 400 x 300 pixels: 100-pixel cells.
    const struct
    {
        int x, y, zoom, panX;
        int column, row;
        bool inside;
    } cases[] = {
        {10, 10, 100, 0, 0, 0, true},
        {140, 10, 100, 0, 1, 0, true}, // left part of cell 1 belongs to cell 1
        {399, 299, 100, 0, 3, 2, true},
        {400, 10, 100, 0, 4, 0, false}, // right of the last column
        {10, 300, 100, 0, 0, 3, false}, // below the last row
        {-50, 10, 100, 0, 0, 0, true},
        {140, 10, 200, 0, 0, 0, true}, // doubled cells
        {140, 10, 100, 100, 2, 0, true},
    };
    for (const auto &c : cases) {
        const CellPick pick = cellAtPixel(400, 300, 4, 3, c.zoom, c.panX, 0, c.x, c.y);
        EXPECT_EQ(pick.inside, c.inside) << c.x << ", " << c.y;
        if (c.inside) {
            EXPECT_EQ(pick.column, c.column) << c.x << ", " << c.y;
            EXPECT_EQ(pick.row, c.row) << c.x << ", " << c.y;
        }
    }
    EXPECT_FALSE(cellAtPixel(0, 300, 4, 3, 100, 0, 0, 1, 1).inside);
}

TEST(PhaseSplit, TheThirdMakesUpAHundred)
{
    const PhaseSplit given = phaseSplit(20, 30, 50);
    EXPECT_EQ(given.p3, 50);
    const PhaseSplit fixed = phaseSplit(40, 40, 40);
    EXPECT_EQ(fixed.p1, 40);
    EXPECT_EQ(fixed.p2, 40);
    EXPECT_EQ(fixed.p3, 20);
}

} // namespace
