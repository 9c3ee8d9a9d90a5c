// The pressure image renderer, on the pixels of the pictures it makes.
#include "PressureFixture.h"
#include "PressureRenderer.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

using vt::podo::DotShape;
using vt::podo::PressureImage;
using vt::podo::RenderSettings;
using vt::test::kClass1Value;
using vt::test::kClass20Value;

QRgb paletteRgb(const vt::colors::Palette &palette, int index)
{
    const uint32_t c = palette[static_cast<std::size_t>(index)];
    return qRgb(vt::colors::redOf(c), vt::colors::greenOf(c), vt::colors::blueOf(c));
}

// 3 x 3 cells on 30 x 30 pixels (10-pixel cells): class 20 at (0, 1), class 1 at (2, 1).
constexpr uint8_t kThreeByThree[] = {0, 0, 0, kClass20Value, 0, kClass1Value, 0, 0, 0};

struct ThreeByThree
{
    PressureImage image{kThreeByThree, 3, 3};
    RenderSettings settings = [] {
        RenderSettings s;
        s.plateType = 1;
        return s;
    }();

    QImage render(const PressureImage *silhouette = nullptr) const
    {
        return vt::podo::renderPressureImage(image, silhouette, settings, QSize(30, 30));
    }
    QRgb rgb(int index) const { return paletteRgb(settings.palette, index); }
};

// First and last column of row y that has colour, -1 when none.
std::pair<int, int> spanOf(const QImage &img, int y, QRgb colour, int from = 0, int to = -1)
{
    int first = -1, last = -1;
    const int end = to < 0 ? img.width() - 1 : to;
    for (int x = from; x <= end; ++x) {
        if (img.pixel(x, y) == colour) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

TEST(PressureRenderer, DotHalfSizesFollowTheClass)
{
    struct Case
    {
        double cell;
        int factor;
        int minimum;
        int cls;
        int half;
        int full;
    };
    const Case cases[] = {
        {10.0, 1, 1, 20, 5, 5}, // a class-20 dot fills a 10-pixel cell
        {10.0, 1, 1, 1, 1, 5},  // class 1 rounds to 0: the minimum
        {10.0, 1, 3, 1, 3, 5},
        {10.0, 1, 0, 1, 0, 5},
        {10.0, 1, 1, 10, 3, 5}, // 2.5 rounds up
        {40.0, 1, 1, 6, 6, 20},
        {12.5, 8, 1, 20, 6, 7}, // factor 8: the full dot grows by one pixel
    };
    for (const Case &c : cases) {
        const vt::podo::DotSizes d = vt::podo::dotSizes(c.cell, c.cell, c.factor, c.minimum);
        EXPECT_EQ(d.halfX[static_cast<std::size_t>(c.cls)], c.half) << c.cell << " " << c.cls;
        EXPECT_EQ(d.halfY[static_cast<std::size_t>(c.cls)], c.half) << c.cell << " " << c.cls;
        EXPECT_EQ(d.fullX, c.full) << c.cell;
    }
    EXPECT_EQ(vt::podo::panForZoom(100), 0);
    EXPECT_EQ(vt::podo::panForZoom(250), 600);
}

TEST(PressureRenderer, DotsOnTheirCellsInTheirClassColours)
{
    ThreeByThree f;
    const QImage img = f.render();
    const QRgb red = f.rgb(20), blue = f.rgb(1), background = f.rgb(0);
    // Centre of cell (0, 1): x = round(5.5) = 6, y = round(15.5) = 16; half-size 5.
    EXPECT_EQ(spanOf(img, 16, red), std::make_pair(1, 11));
    EXPECT_EQ(img.pixel(6, 10), background);
    EXPECT_EQ(img.pixel(6, 11), red);
    EXPECT_EQ(img.pixel(6, 21), red);
    EXPECT_EQ(img.pixel(6, 22), background);
    // Class 1 at (2, 1): centre (26, 16), the minimum half-size 1.
    EXPECT_EQ(spanOf(img, 16, blue), std::make_pair(25, 27));
    EXPECT_EQ(spanOf(img, 14, blue), std::make_pair(-1, -1));
    // Empty cells stay background.
    EXPECT_EQ(img.pixel(16, 16), background);
    EXPECT_EQ(img.pixel(16, 5), background);

    f.settings.minimumDotPx = 3;
    EXPECT_EQ(spanOf(f.render(), 16, blue), std::make_pair(23, 29));
}

TEST(PressureRenderer, ShapeThresholdAndPlacement)
{
    ThreeByThree f;
    const QRgb red = f.rgb(20), blue = f.rgb(1), background = f.rgb(0);

    f.settings.shape = DotShape::Ellipse;
    QImage img = f.render();
    EXPECT_EQ(img.pixel(6, 16), red);
    EXPECT_EQ(img.pixel(1, 11), background) << "an ellipse leaves the corners";
    EXPECT_EQ(spanOf(img, 16, red).first, 1);

    // Cells below the threshold are not drawn; a cell of 0 never is.
    f.settings = ThreeByThree().settings;
    f.settings.threshold = kClass1Value + 1;
    img = f.render();
    EXPECT_EQ(spanOf(img, 16, blue).first, -1);
    EXPECT_EQ(img.pixel(6, 16), red);

    // Offsets move the centres; the zoom factor scales them.
    f.settings = ThreeByThree().settings;
    f.settings.offsetXPx = 5;
    EXPECT_EQ(spanOf(f.render(), 16, red), std::make_pair(0, 6));
    f.settings.offsetXPx = 0;
    f.settings.zoomFactor = 0.5f;
    EXPECT_EQ(spanOf(f.render(), 8, red), std::make_pair(0, 8)) << "centre (3, 8)";

    // A larger zoom percent grows the cells and pans by 4 pixels a percent; plain
    // placement ignores offsets and zoom factor and keeps the pan it is given.
    f.settings = ThreeByThree().settings;
    f.settings.zoomPercent = 110; // 11-pixel cells, pan 40
    EXPECT_EQ(spanOf(f.render(), 16, red).first, -1);
    f.settings.plainPlacement = true;
    f.settings.keptPanPx = 0;
    f.settings.offsetXPx = 7;
    f.settings.zoomFactor = 3.0f;
    img = f.render();
    // Centre x = round(6) = 6, y = round(11 + 6) = 17; half-size round(20 x 11 / 40) = 6.
    EXPECT_EQ(spanOf(img, 17, red), std::make_pair(0, 12));
}

TEST(PressureRenderer, GhostAndSingleColour)
{
    ThreeByThree f;
    f.settings.palette[vt::colors::kOutline] = vt::colors::rgb(0, 255, 255);
    const QRgb red = f.rgb(20), foot = f.rgb(vt::colors::kFoot), cyan = qRgb(0, 255, 255);
    const std::vector<uint8_t> outline{0, 0, 0, 100, 100, 0, 0, 0, 0};
    const PressureImage silhouette{outline.data(), 3, 3};

    f.settings.ghost = true;
    QImage img = f.render(&silhouette);
    EXPECT_EQ(img.pixel(16, 16), foot) << "the silhouette fills the empty cell";
    EXPECT_EQ(img.pixel(6, 16), red) << "the image is drawn over it";
    EXPECT_EQ(img.pixel(26, 16), f.rgb(1));
    EXPECT_EQ(img.pixel(16, 5), f.rgb(0));

    // Without a silhouette of its own the image is its own silhouette.
    img = f.render();
    EXPECT_EQ(img.pixel(24, 16), foot);

    f.settings.singleColour = true;
    img = f.render(&silhouette);
    EXPECT_EQ(img.pixel(1, 16), cyan) << "dots are outlined in the outline colour";
    EXPECT_EQ(img.pixel(6, 16), red) << "and filled in their class colour";
    EXPECT_EQ(img.pixel(21, 16), cyan) << "so is the silhouette";

    f.settings.ghost = false;
    EXPECT_EQ(f.render(&silhouette).pixel(16, 16), f.rgb(0));
}

TEST(PressureRenderer, PicturesOfAFoot)
{
    const std::vector<uint8_t> foot = vt::test::footPrint(24, 48);
    const PressureImage image{foot.data(), 24, 48};
    QImage sheet(3 * 240, 480, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    RenderSettings s;
    s.plateType = 7;
    s.threshold = 5;
    int x = 0;
    for (int factor : {1, 2, 4}) {
        s.resolutionFactor = factor;
        s.shape = factor == 2 ? DotShape::Ellipse : DotShape::Rectangle;
        s.ghost = factor == 4;
        const QImage picture = vt::podo::renderPressureImage(image, nullptr, s, QSize(240, 480));
        ASSERT_FALSE(picture.isNull());
        // The heel's centre is the most loaded: class 20 at every factor.
        EXPECT_EQ(picture.pixel(123, 404), paletteRgb(s.palette, 20)) << factor;
        painter.drawImage(x, 0, picture);
        x += 240;
    }
    painter.end();
    EXPECT_TRUE(vt::podo::renderPressureImage(image, nullptr, s, QSize(0, 10)).isNull());
    QDir().mkpath(QStringLiteral(VT_BIN_DIR "/../screenshots"));
    EXPECT_TRUE(sheet.save(QStringLiteral(VT_BIN_DIR "/../screenshots/pressure-renderer.png")));
}

} // namespace
