// Colour scale: class tables by plate family, the palette and its printing copy, legends.
#include "ColorLegend.h"
#include "ColorScale.h"
#include "MessageHelper.h"
#include "TestSupport.h"
#include "veltra.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <cmath>
#include <set>

namespace {

using namespace vt::colors;

class ColorScaleTest : public ::testing::Test
{
protected:
    // The palette and the recorded messages live outside the fixture, so both are put back to a
    // known state before each test.
    void SetUp() override
    {
        VTInitColors();
        vt::messages::reset();
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT may leave a saved palette behind, and that copy
        // would make the next savePalette fail. Restoring comes before VTInitColors because it
        // writes the old colours back.
        while (hasSavedPalette())
            restorePalette();
        VTInitColors();
        vt::messages::reset();
    }
};

// Palette values hold red in the low byte and blue in the high one (0x0000FF is red), the reverse
// of QRgb, so the channels are taken apart and reassembled instead of comparing the numbers
// directly.
QRgb rgbOf(uint32_t c)
{
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}

// Legend drawn through the painter export into a fresh picture of w x h, filled grey so
// that untouched pixels show.
QImage legend(int w, int h, int step, bool transparent, int kind)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    QPainter painter(&image);
    VTColorSampleDC(&painter, 0, 0, w, h, step, transparent ? 1 : 0, static_cast<uint8_t>(kind));
    painter.end();
    return image;
}

// Cells (of a horizontal legend with cells of cellPx) holding a pixel other than colour.
std::set<int> cellsWithText(const QImage &image, int cellPx, const std::vector<QColor> &colours)
{
    std::set<int> found;
    for (int x = 0; x < image.width(); ++x) {
        // The image may be no wider than cellPx times the number of colours, or the lookup below
        // runs past the vector: 2000 pixels in 100-pixel cells reach index 19 and need 20 colours.
        const int cell = x / cellPx;
        for (int y = 0; y < image.height(); ++y) {
            // A single differing pixel marks the cell, whatever its colour, so a label that spills
            // over its edge would mark the neighbour as well.
            if (image.pixel(x, y) != colours[static_cast<size_t>(cell)].rgb())
                found.insert(cell);
        }
    }
    return found;
}

TEST(ColorClass, RawValuesMapToTheClassesOfTheirPlateFamily)
{
    // Several rows sit on either side of a class limit: for type 1, 45 is the last value of class
    // 1, and 63 and 64 separate classes 2 and 3. Types 99 and -1 check that a type outside the
    // usual numbers still yields a class.
    const struct { int type; int value; int cls; } cases[] = {
        {1, 50, 2}, {1, 45, 1}, {1, 0, 1}, {1, 63, 2}, {1, 64, 3}, {4, 241, 20}, {8, 240, 19},
        {12, 128, 11}, {10, 13, 1}, {13, 14, 2}, {12, 255, 20},
        {11, 14, 2}, {14, 15, 2}, {11, 32, 4}, {11, 33, 5}, {14, 138, 15},
        {0, 8, 1}, {0, 9, 2}, {2, 18, 2}, {99, 19, 3}, {-1, 238, 20},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(colorClass(c.type, static_cast<uint8_t>(c.value)), c.cls)
            << "type " << c.type << " value " << c.value;
    }
}

TEST(ColorClass, EveryFamilyRisesFromClassOneToClassTwenty)
{
    for (int type : {1, 10, 11, 0}) {
        const auto &table = classTable(type);
        EXPECT_EQ(table.front(), 1) << "type " << type;
        EXPECT_EQ(table.back(), 20) << "type " << type;
        // The table is indexed by raw value. Equal neighbours are allowed because many values
        // share a class; a fall in class stops the test at the first offending value.
        for (size_t v = 1; v < table.size(); ++v)
            ASSERT_LE(table[v - 1], table[v]) << "type " << type << " value " << v;
    }
}

TEST_F(ColorScaleTest, PaletteEntriesAreSetReadAndReset)
{
    EXPECT_EQ(VTGetColor(0), 0);
    EXPECT_EQ(VTGetColor(1), 0xFF0000);  // blue
    // Read as blue, green, red: 0xCC is 204, 0x90 is 144 and the red byte is 0.
    EXPECT_EQ(VTGetColor(3), 0xCC9000);  // 0, 144, 204
    EXPECT_EQ(VTGetColor(20), 0x0000FF); // red
    EXPECT_EQ(VTGetColor(21), 0xFFFFFF);
    EXPECT_EQ(VTGetColor(37), 0x0000FF);

    // A successful write returns the index it was given, a refused one -1.
    EXPECT_EQ(VTSetColor(5, 0x123456), 5);
    EXPECT_EQ(VTGetColor(5), 0x123456);
    // Outside the palette nothing is written.
    EXPECT_EQ(VTSetColor(39, 0x123456), -1);
    EXPECT_EQ(VTSetColor(255, 0x123456), -1);
    // Colours use 24 bits, so -1 cannot be confused with an entry, not even with white, 0xFFFFFF.
    EXPECT_EQ(VTGetColor(200), -1);
    VTInitColors();
    EXPECT_EQ(VTGetColor(5), 0xFFAAAA);
}

TEST_F(ColorScaleTest, PrintingPaletteIsPaperColouredAndRestoredOnce)
{
    // The line entry is made white so that its change to black is visible; the entry checked as
    // "not white" shows that other colours pass through unchanged.
    VTSetColor(kLine, 0xFFFFFF);
    usePrintingPalette();
    EXPECT_EQ(color(kBackground), rgb(255, 255, 255));
    for (int black : {kText, kOverlayPen2, kOverlay, kLine})
        EXPECT_EQ(color(black), 0u) << "entry " << black;
    EXPECT_EQ(color(kOverlay32), rgb(128, 0, 128)) << "not white: kept";
    // usePrintingPalette takes the copy itself, which is why a restore succeeds here without an
    // explicit savePalette.
    EXPECT_TRUE(restorePalette());
    EXPECT_EQ(palette(), defaultPalette());
    EXPECT_TRUE(vt::messages::shown().isEmpty());

    // A second save keeps the first copy and warns.
    VTSetColor(7, 0x000001);
    // The copy holds 1 while the live entry becomes 2. Had the refused second save replaced the
    // copy, the restore below would bring back 2.
    ASSERT_TRUE(savePalette());
    VTSetColor(7, 0x000002);
    EXPECT_FALSE(savePalette());
    EXPECT_EQ(vt::messages::shown(), QStringList{" palette deja sauvée; risque d'ecrasement"});
    ASSERT_TRUE(restorePalette());
    EXPECT_EQ(VTGetColor(7), 0x000001);

    // Restoring without a copy warns and keeps the palette.
    vt::messages::reset();
    // The previous restore used up the copy, so this call finds none. The messages were cleared
    // first to compare this warning alone.
    EXPECT_FALSE(restorePalette());
    EXPECT_EQ(VTGetColor(7), 0x000001);
    EXPECT_EQ(vt::messages::shown(),
              QStringList{" Si ça s'affiche c'est qu'il y a un blem avec le savepalette"});
}

TEST_F(ColorScaleTest, GreyScaleDarkensWithPressure)
{
    useGreyScale();
    // The three greys lie on a line falling by 11 per class: 235 - 9 * 11 = 136 and 235 - 19 * 11
    // = 26.
    EXPECT_EQ(color(1), rgb(235, 235, 235));
    EXPECT_EQ(color(10), rgb(136, 136, 136));
    EXPECT_EQ(color(20), rgb(26, 26, 26));
    EXPECT_EQ(color(0), 0u);
    EXPECT_EQ(color(21), rgb(255, 255, 255));
}

TEST_F(ColorScaleTest, WideLegendHasTwentyTenPixelCellsFromTheLeft)
{
    // Label step 0 draws no text, so every pixel can be compared with its cell's plain colour.
    const QImage image = legend(200, 40, 0, false, 0);
    for (int x = 0; x < 200; ++x) {
        // Cells count from 0 but the classes start at palette entry 1: x = 0..9 expects entry 1
        // and x = 199 expects entry 20.
        const QRgb expected = rgbOf(color(x / 10 + 1));
        for (int y = 0; y < 40; ++y)
            ASSERT_EQ(image.pixel(x, y), expected) << "x " << x << " y " << y;
    }
}

TEST_F(ColorScaleTest, TallLegendStacksCellsFromTheTop)
{
    // The 30 x 30 case fixes the tie: a square legend is stacked like a tall one.
    const struct { int kind; int w; int h; } cases[] = {{0, 40, 200}, {5, 20, 70}, {6, 20, 70},
                                                        {3, 30, 30}};
    for (const auto &c : cases) {
        const QImage image = legend(c.w, c.h, 0, false, c.kind);
        const auto colours = legendColors(c.kind);
        const double cell = c.h / static_cast<double>(colours.size());
        for (int y = 0; y < c.h; ++y) {
            size_t index = 0;
            // Each edge is rounded from the full product, so rounding errors do not add up from
            // cell to cell. The last edge equals the height, which ends the search for any y in
            // the picture. With seven cells over 70 rows, y = 10 moves to index 1.
            while (std::lround((index + 1) * cell) <= y)
                ++index;
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(image.pixel(x, y), colours[index].rgb())
                    << "kind " << c.kind << " x " << x << " y " << y;
        }
    }
    EXPECT_EQ(legendColors(6).front(), QColor(160, 160, 255));
    EXPECT_EQ(legendColors(6).back(), QColor(0, 0, 115));
    EXPECT_EQ(legendColors(5).front(), QColor(255, 175, 175));
    EXPECT_EQ(legendColors(5).back(), QColor(150, 25, 25));
}

TEST_F(ColorScaleTest, LabelsFollowTheLabelStep)
{
    // 100-pixel cells, so each label stays inside its own cell.
    const struct { int kind; int step; std::set<int> labelled; } cases[] = {
        {1, 5, {0, 5, 10, 15}},
        {1, 3, {0, 3, 6, 9, 12, 15, 18}},
        {1, 0, {}},
        {0, 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
    };
    // Kind 1 labels every step-th cell starting at 0, and none at step 0. Kind 0 labels all cells
    // but the last even though its step is 5. Transparency must not change which cells carry text.
    for (const auto &c : cases) {
        for (bool transparent : {false, true}) {
            const QImage image = legend(2000, 40, c.step, transparent, c.kind);
            EXPECT_EQ(cellsWithText(image, 100, legendColors(c.kind)), c.labelled)
                << "kind " << c.kind << " step " << c.step << " transparent " << transparent;
        }
    }
    // Seven-class legends: every cell but the last.
    const QImage seven = legend(700, 40, 1, false, 5);
    EXPECT_EQ(cellsWithText(seven, 100, legendColors(5)), (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(legendLabels(5).last(), " 100");
    EXPECT_EQ(legendLabels(0).first(), " 18");
}

TEST_F(ColorScaleTest, OpaqueLabelsUseThePaletteTextColours)
{
    VTSetColor(kBackground, 0x00FF00); // green label background
    const QImage image = legend(2000, 40, 5, false, 1);
    bool background = false;
    // With kind 1 and step 5 the first label lies in cell 0, so searching its 100 columns is
    // enough.
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 40; ++y)
            background = background || image.pixel(x, y) == qRgb(0, 255, 0);
    }
    EXPECT_TRUE(background);
}

TEST_F(ColorScaleTest, LegendFileIsWhiteWithBlackLabels)
{
    vt::test::TempAppFolder folder;
    // The upper-case extension must still select the BMP format.
    const QString bmp = folder.file("legend.BMP");
    VTColorSampleToFile(0, 0, 200, 40, 0, 0, 0, bmp.toUtf8().constData());
    QImageReader reader(bmp);
    EXPECT_EQ(reader.format(), "bmp");
    const QImage image = reader.read();
    ASSERT_EQ(image.size(), QSize(200, 40));
    // Ten-pixel cells put x = 55 in cell 5, which shows entry 6.
    EXPECT_EQ(image.pixel(55, 20), rgbOf(color(6)));

    // Legend over part of the picture: the rest stays white; labels are black on white.
    const QString jpg = folder.file("legend.jpg");
    VTColorSampleToFile(0, 0, 2000, 60, 5, 0, 1, jpg.toUtf8().constData());
    QImageReader jpeg(jpg);
    EXPECT_EQ(jpeg.format(), "jpeg");
    const QString part = folder.file("part.bmp");
    VTColorSampleToFile(10, 10, 100, 100, 0, 0, 0, part.toUtf8().constData());
    const QImage partImage(part);
    EXPECT_EQ(partImage.pixel(5, 5), qRgb(255, 255, 255));
    // The square legend stacks downwards from y = 10, so row 12 still lies in the first cell.
    EXPECT_EQ(partImage.pixel(50, 12), rgbOf(color(1)));

    // The exact black and white comparisons need a lossless file; JPEG compression could shift the
    // values.
    const QString labelled = folder.file("labelled.bmp");
    VTColorSampleToFile(0, 0, 2000, 40, 5, 0, 1, labelled.toUtf8().constData());
    const QImage labels(labelled);
    bool white = false;
    bool black = false;
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 40; ++y) {
            white = white || labels.pixel(x, y) == qRgb(255, 255, 255);
            black = black || labels.pixel(x, y) == qRgb(0, 0, 0);
        }
    }
    EXPECT_TRUE(white && black);

    // Nothing is written for an empty picture or a missing name.
    const QString empty = folder.file("empty.bmp");
    VTColorSampleToFile(0, 0, 0, 40, 0, 0, 0, empty.toUtf8().constData());
    EXPECT_FALSE(QFile::exists(empty));
    VTColorSampleToFile(0, 0, 10, 10, 0, 0, 0, nullptr);
}

TEST_F(ColorScaleTest, PainterExportIgnoresAMissingOrInactivePainter)
{
    // Nothing is asserted here: the test passes if both calls return. A QPainter built without a
    // device is inactive.
    VTColorSampleDC(nullptr, 0, 0, 10, 10, 0, 0, 0);
    QPainter inactive;
    VTColorSampleDC(&inactive, 0, 0, 10, 10, 0, 0, 0);
}

} // namespace
