// The image operations of the pressure-plate acquisitions: foot contact, resampling,
// trimming of a two-foot recording, normalisation, maximum images, centring and turning.
#include "ImageMoves.h"
#include "ImageSequence.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vt::podo;

// Images are stored row by row, so cell (column, row) has index row * 6 + column; index 7 is
// column 1 of row 1.
constexpr int kSide = 6;
constexpr int kSize = kSide * kSide;
// A cell counts as loaded only when its value is above this, so 6 is loaded and 5 is not.
constexpr uint8_t kThreshold = 5;

// Indices must lie in 0..35, as nothing checks them here; when an index is given twice, the later
// value wins.
std::vector<uint8_t> imageWith(std::initializer_list<std::pair<int, uint8_t>> cells)
{
    std::vector<uint8_t> image(kSize, 0);
    for (const auto &[index, value] : cells)
        image[size_t(index)] = value;
    return image;
}

TEST(FootContact, NeedsNbStartLoadedCellsAndNeverCountsCellZero)
{
    struct Case
    {
        const char *what;
        std::vector<uint8_t> image;
        bool contact;
    };
    const Case cases[] = {
        {"NbStart - 1 loaded cells", imageWith({{1, 9}, {2, 9}, {3, 9}, {4, 9}}), false},
        {"NbStart loaded cells", imageWith({{1, 9}, {2, 9}, {3, 9}, {4, 9}, {20, 9}}), true},
        {"cell 0 loaded does not count", imageWith({{0, 200}, {1, 9}, {2, 9}, {3, 9}, {4, 9}}),
         false},
        {"a cell at the threshold is not loaded",
         imageWith({{1, 9}, {2, 9}, {3, 9}, {4, 9}, {20, kThreshold}}), false},
    };
    // The last argument, 5, is the number of loaded cells that makes a contact.
    for (const Case &c : cases)
        EXPECT_EQ(footContact(c.image.data(), kSize, kThreshold, 5), c.contact) << c.what;
}

TEST(Resampling, TakesTheNearestRawImageAndRepeatsTheLastOneRead)
{
    // The positions are 0, 2.5, 5 and 7.5; a half goes to the later image, hence 3 and 8.
    EXPECT_EQ(resampledIndices(10, 4, 2.5), (std::vector<int>{0, 3, 5, 8}));
    // Fewer raw images than wanted: the previous position continues.
    EXPECT_EQ(resampledIndices(2, 4, 1.0), (std::vector<int>{0, 1, 1, 1}));
    // With no raw image there is no earlier position to repeat, so every entry is -1.
    EXPECT_EQ(resampledIndices(0, 2, 1.0), (std::vector<int>{-1, -1}));

    std::vector<uint8_t> raw = {1, 2, 3};
    std::vector<uint8_t> out(4, 99);
    // Step 0.75 over one-cell images gives positions 0, 0.75, 1.5 and 2.25, so raw images 0, 1, 2
    // and 2 are copied. The 99s would show an output image left unwritten.
    resample(raw.data(), 3, out.data(), 4, 1, 0.75);
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3, 3}));
}

// A two-foot stream of perFoot images a foot: foot images loaded up to leftLoaded and
// rightLoaded (counts), the rest empty, plus room for the two maximum images.
std::vector<uint8_t> twoFootStream(int perFoot, int leftLoaded, int rightLoaded)
{
    std::vector<uint8_t> stream(size_t(2 * perFoot + 2) * kSize, 0);
    for (int i = 0; i < perFoot; ++i) {
        // The values count up from 10 for the left foot and 100 for the right, so a cell tells
        // which image it came from after trimming. All are above the threshold.
        if (i < leftLoaded)
            stream[size_t(i) * kSize + 7] = uint8_t(10 + i);
        if (i < rightLoaded)
            stream[size_t(perFoot + i) * kSize + 8] = uint8_t(100 + i);
    }
    return stream;
}

TEST(Trimming, KeepsTheLongerContactOfTheTwoFeet)
{
    struct Case
    {
        int left;
        int right;
        int kept;
    };
    // Both feet keep the same number of images, so the shorter contact retains empty ones. Two
    // empty feet still keep one image each.
    const Case cases[] = {{6, 3, 6}, {3, 6, 6}, {2, 2, 2}, {0, 0, 1}, {8, 8, 8}};
    for (const Case &c : cases) {
        std::vector<uint8_t> stream = twoFootStream(8, c.left, c.right);
        // The returned count covers both feet but not the two maximum images: {6, 3} returns 12
        // while the stream holds 14 images.
        EXPECT_EQ(trimTwoFootRecording(stream, 16, kSize, kThreshold), 2 * c.kept)
            << c.left << " " << c.right;
        // This must stop the test on failure, because the reads below index into the shortened
        // stream.
        ASSERT_EQ(stream.size(), size_t(2 * c.kept + 2) * kSize);
        // The right foot's first image follows the left foot's kept images.
        if (c.right > 0) {
            // For {6, 3} the right foot's first image has moved from image index 8 to 6, closing
            // the gap left by the trimmed left images.
            EXPECT_EQ(stream[size_t(c.kept) * kSize + 8], 100);
        }
        if (c.left > 0) {
            EXPECT_EQ(stream[7], 10);
        }
    }
}

TEST(Trimming, CellZeroDoesNotKeepAnImage)
{
    std::vector<uint8_t> stream = twoFootStream(4, 1, 1);
    // If cell 0 counted, the left foot would keep four images and the result would be 8.
    stream[size_t(3) * kSize] = 250; // left image 4, cell 0 only
    EXPECT_EQ(trimTwoFootRecording(stream, 8, kSize, kThreshold), 2);
}

TEST(Normalisation, StretchesToFullScaleAndReturnsTheFactor)
{
    std::vector<uint8_t> images = {0, 50, 100, 20, 0, 0, 200, 0};
    // Only the first image is searched; the second is limited to 255.
    EXPECT_DOUBLE_EQ(normaliseImages(images.data(), 2, 4, 1), 2.55);
    // The factor is 255 / 100. In the first image 50 becomes 127.5, stored as 128, and 20 becomes
    // 51; in the second, 200 would become 510 and is held at 255.
    EXPECT_EQ(images, (std::vector<uint8_t>{0, 128, 255, 51, 0, 0, 255, 0}));

    std::vector<uint8_t> empty(8, 0);
    // A maximum of 0 gives factor 1 instead of a division by zero, and the images stay as they
    // are.
    EXPECT_DOUBLE_EQ(normaliseImages(empty.data(), 2, 4, 2), 1.0);
    EXPECT_EQ(empty, std::vector<uint8_t>(8, 0));
}

TEST(MaximumImages, OnePerFootForTwoFeetOneForASequenceNoneForAStaticImage)
{
    // Four images of two cells, then room for two maximum images.
    const std::vector<uint8_t> recorded = {1, 9, 5, 2, 7, 0, 3, 8};
    std::vector<uint8_t> twoFeet = recorded;
    twoFeet.resize(12, 77);
    writeMaximumImages(twoFeet.data(), 1, 4, 2);
    // Each maximum is taken cell by cell over one foot's half: {1, 9} and {5, 2} give {5, 9}, {7,
    // 0} and {3, 8} give {7, 8}.
    EXPECT_EQ(std::vector<uint8_t>(twoFeet.begin() + 8, twoFeet.end()),
              (std::vector<uint8_t>{5, 9, 7, 8}));

    std::vector<uint8_t> sequence = recorded;
    sequence.resize(10, 77);
    writeMaximumImages(sequence.data(), 2, 4, 2);
    EXPECT_EQ(std::vector<uint8_t>(sequence.begin() + 8, sequence.end()),
              (std::vector<uint8_t>{7, 9}));

    std::vector<uint8_t> still = {4, 4, 77, 77};
    writeMaximumImages(still.data(), 0, 1, 2);
    EXPECT_EQ(still, (std::vector<uint8_t>{4, 4, 77, 77}));
}

const ImageGeometry kGeometry{kSide, kSide, 8.0f, 8.0f};

TEST(Centring, CentresTheLoadedBlockOnBothAxes)
{
    // Loaded rows 0..1 and columns 0..1: target first line trunc((5 + 0 - 1) / 2) = 2.
    std::vector<uint8_t> image = imageWith({{0, 50}, {1, 50}, {6, 50}, {7, 50}});
    // The moves change the image in place, so both shifts are measured on this unmoved copy.
    const std::vector<uint8_t> reference = image;
    EXPECT_EQ(
        centreVertically(image.data(), 1, kGeometry, {reference.data(), kGeometry}, kThreshold), 2);
    EXPECT_EQ(
        centreHorizontally(image.data(), 1, kGeometry, {reference.data(), kGeometry}, kThreshold),
        2);
    // Two rows down and two columns right add 2 * 6 + 2 = 14 to each index.
    EXPECT_EQ(image, imageWith({{14, 50}, {15, 50}, {20, 50}, {21, 50}}));
}

TEST(Centring, AnImageLoadedOnRowZeroAloneDoesNotMove)
{
    std::vector<uint8_t> image = imageWith({{2, 50}, {3, 50}});
    const std::vector<uint8_t> before = image;
    // The formula of the previous test would give trunc((5 + 0 - 0) / 2) = 2 here; a last loaded
    // row of 0 gives no shift instead.
    EXPECT_EQ(verticalCentringShift({before.data(), kGeometry}, kThreshold), 0);
    centreVertically(image.data(), 1, kGeometry, {before.data(), kGeometry}, kThreshold);
    EXPECT_EQ(image, before);
}

TEST(Moves, ARangeWithALoadedBorderDoesNotMove)
{
    std::vector<uint8_t> two(size_t(2) * kSize, 0);
    two[7] = 40;          // image 1, row 1
    two[kSize + 30] = 40; // image 2, row 5: the last row
    const std::vector<uint8_t> before = two;
    // The images of a range move together or not at all: image 2 touches the last row, so image 1
    // stays too although it has room below.
    EXPECT_FALSE(moveOneCell(two.data(), 2, kGeometry, MoveDirection::Down, kThreshold));
    EXPECT_EQ(two, before);
    // Row 0 is free in both images, so each loaded cell loses one row, 6 indices: 7 becomes 1 and
    // 30 becomes 24.
    EXPECT_TRUE(moveOneCell(two.data(), 2, kGeometry, MoveDirection::Up, kThreshold));
    EXPECT_EQ(two[1], 40);
    EXPECT_EQ(two[kSize + 24], 40);
}

TEST(Rotation, AQuarterTurnEachWayAndBackRestoresTheImage)
{
    std::vector<uint8_t> image(kSize);
    // Every cell holds its own index, so a misplaced cell shows up and its value names where it
    // came from.
    for (int i = 0; i < kSize; ++i)
        image[size_t(i)] = uint8_t(i);
    std::vector<uint8_t> turned(kSize);
    rotateClockwise(image.data(), turned.data(), kGeometry);
    // Clockwise: the top-left cell goes to the top-right corner, the bottom-left to it.
    EXPECT_EQ(turned[kSide - 1], 0);
    EXPECT_EQ(turned[0], (kSide - 1) * kSide);
    std::vector<uint8_t> back(kSize);
    rotateCounterClockwise(turned.data(), back.data(), kGeometry);
    EXPECT_EQ(back, image);
}

} // namespace
