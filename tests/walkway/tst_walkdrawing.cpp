// Pictures of walks of the gait model: the phase chart against the model's true phases
// (window, file and clipboard), the whole walk and one foot, and what the stored image
// operations make of a walk (cell values, pictures one foot at a time, matrix export),
// with the screenshots under build/screenshots/.
#include "AcquisitionStore.h"
#include "ColorScale.h"
#include "Config.h"
#include "GaitModel.h"
#include "Guard.h"
#include "ImageStream.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "PhaseChart.h"
#include "StorageFixture.h"
#include "WindowBinding.h"
#include "veltra.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kStridex = 12;
constexpr double kPitchMm = 7.8125;
constexpr int kRateHz = 100;
constexpr float kWeightKg = 70.0f;
constexpr int kChartWidth = 900;
constexpr int kChartHeight = 125;
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kPurple = qRgb(128, 0, 128);

QString screenshot(const char *name)
{
    QDir().mkpath(QStringLiteral(VT_BIN_DIR "/../screenshots"));
    return QStringLiteral(VT_BIN_DIR "/../screenshots/") + QLatin1String(name);
}

pressure::GaitOptions walkOptions()
{
    pressure::GaitOptions o;
    o.modules = 4;
    o.frameRateHz = kRateHz;
    o.firstHeelMm = 60.0; // three prints on the mat, left foot first
    return o;
}

// The model's images followed by their maximum image.
std::vector<uint8_t> streamOf(const pressure::GaitModel &model)
{
    std::vector<uint8_t> stream = model.images();
    const size_t size = static_cast<size_t>(model.imageSize());
    std::vector<uint8_t> maximum(size, 0);
    for (int i = 0; i < model.imageCount(); ++i)
        for (size_t c = 0; c < size; ++c)
            maximum[c] = std::max(maximum[c], stream[static_cast<size_t>(i) * size + c]);
    stream.insert(stream.end(), maximum.begin(), maximum.end());
    return stream;
}

// The prints of the model that lie on the mat, in order.
std::vector<pressure::GaitContact> printsOnMat(const pressure::GaitModel &model)
{
    std::vector<pressure::GaitContact> prints;
    for (const pressure::GaitContact &c : model.contacts())
        if (c.onMat)
            prints.push_back(c);
    return prints;
}

// Runs of one colour along row y of a picture: [first, last] pixel pairs.
std::vector<std::pair<int, int>> runsOf(const QImage &picture, int y, QRgb colour)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < picture.width(); ++x) {
        if (picture.pixel(x, y) != colour)
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

class WalkDrawingTest : public vt::test::StorageTest
{
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        db().exec(QStringLiteral("UPDATE Plates SET CellWidth = ?, CellHeight = ? "
                                 "WHERE ID_Pla = ?"),
                  {kPitchMm, kPitchMm, kStridex});
        init();
        ASSERT_TRUE(vt::libraryInitialised());
        vt::messages::reset();
        m_window = std::make_unique<QWidget>();
        m_window->resize(1024, 400);
    }
    void TearDown() override
    {
        VTConfig(28, 0);
        VTInitDraw(nullptr, 0, 0, 0, 0);
        m_window.reset();
        StorageTest::TearDown();
    }

    // Stores the model's walk as a kind-5 row of the walkway; the current acquisition is
    // left empty, so that every export loads it.
    int32_t storeWalk(const pressure::GaitModel &model, int frequencyHz = kRateHz)
    {
        const std::vector<uint8_t> stream = streamOf(model);
        vt::TAcqui &a = vt::currentAcquisition();
        a = vt::TAcqui{};
        a.kind = vt::kKindSteps;
        a.imageCount = model.imageCount();
        a.imageSize = model.imageSize();
        a.plate.typeNumber = kStridex;
        a.weight = kWeightKg;
        a.frequencyHz = frequencyHz;
        a.images = QByteArray(reinterpret_cast<const char *>(stream.data()),
                              static_cast<qsizetype>(stream.size()));
        const int32_t id = vt::saveNewAcquisition();
        EXPECT_GT(id, 0);
        a = vt::TAcqui{};
        return id;
    }

    void registerWindow(int width = 1024, int height = 400)
    {
        m_window->resize(width, height);
        const auto bottom = static_cast<int16_t>(height);
        VTInitDraw(m_window.get(), 0, 0, bottom, static_cast<int16_t>(width));
    }

    QImage windowPicture() const { return *vt::backingImage(m_window.get()); }

    // x of image i on a chart of the model's walk.
    int chartX(int image) const
    {
        return static_cast<int>(std::lround(double(image) * kChartWidth / m_model.imageCount()));
    }

    // The bars of band k of a chart, as runs of its colour along a row just inside the bars
    // (above their labels).
    std::vector<std::pair<int, int>> bars(const QImage &chart, int band, QRgb colour) const
    {
        return runsOf(chart, vt::walk::phaseBandTop(band) + 1, colour);
    }

    // Checks the bars of a chart of the model's walk against the model's true phases: each
    // bar within one image (and its outline) of where the model put it.
    void expectModelPhases(const QImage &chart) const
    {
        const std::vector<pressure::GaitContact> prints = printsOnMat(m_model);
        ASSERT_EQ(prints.size(), 3u);
        const int slack = chartX(1) + 2;
        auto expectRuns = [&](const std::vector<std::pair<int, int>> &runs,
                              const std::vector<std::pair<int, int>> &images) {
            ASSERT_EQ(runs.size(), images.size());
            for (size_t i = 0; i < runs.size(); ++i) {
                EXPECT_NEAR(runs[i].first, chartX(images[i].first), slack) << "bar " << i;
                EXPECT_NEAR(runs[i].second, chartX(images[i].second), slack) << "bar " << i;
            }
        };
        // Left prints 0 and 2 in red, the right print 1 in green, in their order in time.
        expectRuns(bars(chart, 0, kRed), {{prints[0].firstImage, prints[0].endImage},
                                          {prints[2].firstImage, prints[2].endImage}});
        expectRuns(bars(chart, 1, kGreen), {{prints[1].firstImage, prints[1].endImage}});
        // Double support: each print's strike to the end of the one before; single support:
        // the end of print 0 to the strike of print 2 (print 1 alone on the ground).
        expectRuns(bars(chart, 2, kPurple), {{prints[1].firstImage, prints[0].endImage},
                                             {prints[2].firstImage, prints[1].endImage}});
        expectRuns(bars(chart, 3, kPurple), {{prints[0].endImage, prints[2].firstImage}});
        // The band backgrounds on the left, where the walk has not started.
        const uint32_t grey = vt::colors::color(36);
        for (int band = 0; band < vt::walk::kPhaseBands; ++band)
            EXPECT_EQ(
                chart.pixel(2, vt::walk::phaseBandTop(band) + 1),
                qRgb(vt::colors::redOf(grey), vt::colors::greenOf(grey),
                     vt::colors::blueOf(grey)));
    }

    const pressure::GaitModel m_model{walkOptions()};
    std::unique_ptr<QWidget> m_window;
};

TEST_F(WalkDrawingTest, PhaseChartInAWindowShowsTheModelsPhases)
{
    const int32_t id = storeWalk(m_model);
    const int left = 50;
    const int top = 200;
    ASSERT_EQ(
        VTDisplaySXPhases(m_window.get(), left, top, left + kChartWidth, top + kChartHeight, id,
                          0),
        VT_OK);
    const QImage shown = windowPicture();
    expectModelPhases(shown.copy(left, top, kChartWidth, kChartHeight));
    EXPECT_TRUE(m_window->grab().save(screenshot("walk-phases-window.png")));

    // The same chart as a file and on the clipboard.
    const QString file = m_app.file(QStringLiteral("phases.png"));
    ASSERT_EQ(VTSaveSXPhases(id, kChartWidth, kChartHeight, file.toUtf8().constData()), VT_OK);
    const QImage saved(file);
    ASSERT_EQ(saved.size(), QSize(kChartWidth, kChartHeight));
    expectModelPhases(saved);
    EXPECT_TRUE(saved.save(screenshot("walk-phases-file.png")));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
              shown.copy(left, top, kChartWidth, kChartHeight));

    ASSERT_EQ(VTCopySXPhases(id, kChartWidth, kChartHeight), VT_OK);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(kChartWidth, kChartHeight));
    expectModelPhases(copied.convertToFormat(QImage::Format_RGB32));

    // toFile 1: "_bGraph.bmp" in the application folder, the rectangle's size.
    ASSERT_EQ(VTDisplaySXPhases(nullptr, 0, 0, 600, 125, id, 1), VT_OK);
    EXPECT_EQ(QImage(m_app.file(QStringLiteral("_bGraph.bmp"))).size(), QSize(600, 125));
}

TEST_F(WalkDrawingTest, PhaseChartRefusals)
{
    const int32_t id = storeWalk(m_model);
    const QByteArray still(64 * 64, '\0');
    const int32_t statics = insertRow(vt::kKindStatic, 1, 64 * 64, kStridex, still, 0);
    QWidget *w = m_window.get();
    const struct
    {
        const char *what;
        VTWindow window;
        int32_t right;
        int32_t id;
        uint8_t toFile;
        int32_t result;
    } cases[] = {
        {"no window", nullptr, 300, id, 0, VT_ERR_NO_DRAWING_WINDOW},
        {"another target", w, 300, id, 2, VT_ERR_BAD_ARGUMENT},
        {"an empty rectangle", w, 0, id, 0, VT_ERR_BAD_ARGUMENT},
        {"no such row", w, 300, id + 100, 0, VT_ERR_RESULT_NOT_LOADABLE},
        {"a static recording", w, 300, statics, 0, VT_ERR_SX_NOT_A_WALK},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VTDisplaySXPhases(c.window, 0, 0, c.right, 125, c.id, c.toFile), c.result);
    }
    EXPECT_EQ(VTSaveSXPhases(id, 900, 125, "../outside.png"), VT_ERR_PICTURE_NOT_WRITTEN);
    EXPECT_FALSE(QFile::exists(QDir(m_app.path()).filePath("../outside.png")));
    EXPECT_EQ(VTSaveSXPhases(id, 900, 125, nullptr), VT_ERR_BAD_ARGUMENT);
    EXPECT_EQ(VTCopySXPhases(statics, 900, 125), VT_ERR_SX_NOT_A_WALK);
}

// Hand-made contact tables: which bars the chart draws, and their labels.
TEST(PhaseChart, BarsAndLabelsOfSmallWalks)
{
    vt::walk::TSxResults two;
    two.firstFoot = vt::walk::kFootLeft;
    two.contactCount = 2;
    // The second print strikes after the first one ended: a flight, drawn backwards.
    two.contacts[0] = {0, 30, 0, 20, 2, 40};
    two.contacts[1] = {60, 90, 30, 50, 45, 90};
    two.images.resize(101);
    const std::vector<vt::walk::PhaseBar> bars = vt::walk::phaseBars(two);
    ASSERT_EQ(bars.size(), 3u) << "one bar per foot, one double support, no single support";
    EXPECT_EQ(bars[0].band, vt::walk::kPhaseBandLeft);
    EXPECT_EQ(bars[1].band, vt::walk::kPhaseBandRight);
    EXPECT_EQ(bars[2].band, vt::walk::kPhaseBandDouble);
    EXPECT_EQ(bars[2].fromImage, 45);
    EXPECT_EQ(bars[2].toImage, 40);
    const QImage chart = vt::walk::renderPhaseChart(QSize(100, 125), two, 100, 100.0f, {});
    ASSERT_FALSE(chart.isNull());
    // The flight's bar covers images 40 .. 45 (x 40 .. 45) in purple.
    EXPECT_EQ(chart.pixel(42, vt::walk::phaseBandTop(2) + 1), kPurple);
    EXPECT_NE(chart.pixel(42, vt::walk::phaseBandTop(3) + 1), kPurple);
    // A right first foot puts contact 0 in the right foot's band.
    two.firstFoot = vt::walk::kFootRight;
    EXPECT_EQ(vt::walk::phaseBars(two)[0].band, vt::walk::kPhaseBandRight);
    // A contact whose times are unknown draws no bar.
    two.contacts[1].firstImage = -1;
    EXPECT_EQ(vt::walk::phaseBars(two).size(), 1u);
    // Results that do not cover the walk's images draw nothing.
    EXPECT_TRUE(vt::walk::renderPhaseChart(QSize(100, 125), two, 99, 100.0f, {}).isNull());

    const struct
    {
        int images;
        float frequencyHz;
        const char *label;
    } labels[] = {{38, 100.0f, "380 ms"},
                  {7, 40.0f, "175 ms"},
                  {-5, 100.0f, "-50 ms"},
                  {38, 0.0f, ".. ms"},
                  {38, 0.5f, ".. ms"}};
    for (const auto &l : labels)
        EXPECT_EQ(vt::walk::phaseDurationLabel(l.images, l.frequencyHz),
                  QString::fromLatin1(l.label));
}

TEST_F(WalkDrawingTest, WholeWalkFromTheStepTableShowsEachPrintWhereTheModelPutIt)
{
    registerWindow();
    const std::vector<uint8_t> stream = streamOf(m_model);
    vt::StepRow row;
    row.imageCount = m_model.imageCount();
    row.data = QByteArray(reinterpret_cast<const char *>(stream.data()),
                          static_cast<qsizetype>(stream.size()));
    const int32_t step = vt::openTables()->insertStep(row);
    ASSERT_GT(step, 0);

    ASSERT_EQ(VTDrawWalkSX(step, 0, 0, 0), VT_WALK_DRAWN);
    const QImage shown = windowPicture();
    EXPECT_TRUE(m_window->grab().save(screenshot("walk-whole.png")));
    // 256 x 64 cells on 1024 x 400 pixels.
    const double cellW = 1024.0 / m_model.columns();
    const double cellH = 400.0 / m_model.rows();
    const QRgb background = shown.pixel(1, 1);
    auto loadedAround = [&](double columnMm, double rowMm) {
        const int x = int((columnMm / kPitchMm) * cellW);
        const int y = int((rowMm / kPitchMm) * cellH);
        int drawn = 0;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                if (shown.valid(x + dx, y + dy) && shown.pixel(x + dx, y + dy) != background)
                    ++drawn;
        return drawn;
    };
    const std::vector<pressure::GaitContact> prints = printsOnMat(m_model);
    for (size_t k = 0; k < prints.size(); ++k) {
        SCOPED_TRACE(k);
        const pressure::GaitContact &c = prints[k];
        // The heel, some 4 cm in front of the print's back.
        const double heelMm = c.backMm + 40.0;
        EXPECT_GT(loadedAround(heelMm, c.lineMm), 40);
        // Across the mat, on the other foot's line, nothing at this print's place.
        const double otherLine = prints[k == 1 ? 0 : 1].lineMm;
        EXPECT_EQ(loadedAround(heelMm, otherLine), 0);
    }
    EXPECT_TRUE(vt::config().display.isOn(16));

    // To a file: "_system.bmp", the drawing rectangle's size.
    ASSERT_EQ(VTDrawWalkSX(step, 0, 0, 1), VT_WALK_DRAWN);
    EXPECT_EQ(QImage(m_app.file(QStringLiteral("_system.bmp"))).size(), QSize(1024, 400));
    // The walk is the current acquisition: its phases draw without loading.
    EXPECT_EQ(VTDisplaySXPhases(m_window.get(), 0, 0, 900, 125, step, 0), VT_OK);

    EXPECT_EQ(VTDrawWalkSX(step + 50, 0, 0, 0), VT_ERR_RESULT_NOT_LOADABLE);
    VTInitDraw(nullptr, 0, 0, 0, 0);
    EXPECT_EQ(VTDrawWalkSX(step, 0, 0, 0), VT_ERR_NO_DRAWING_WINDOW);
}

TEST_F(WalkDrawingTest, OneFootShowsOnePrintAndItsPath)
{
    registerWindow(400, 400);
    const int32_t id = storeWalk(m_model);
    const std::vector<pressure::GaitContact> prints = printsOnMat(m_model);
    // The right print (contact 1) in mid-stance: the lower half of the mat (row 0 is the
    // walker's left), nothing of the left prints.
    const int during = (prints[1].firstImage + prints[1].endImage) / 2;
    ASSERT_EQ(VTDrawSXFoot(id, static_cast<int16_t>(during + 1), 1, 0, 0), VT_OK);
    QImage shown = windowPicture();
    EXPECT_TRUE(m_window->grab().save(screenshot("walk-foot-right.png")));
    const QRgb background = qRgb(0, 0, 0);
    auto drawnRows = [&](const QImage &img, int fromY, int toY) {
        int drawn = 0;
        for (int y = fromY; y < toY; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != background)
                    ++drawn;
        return drawn;
    };
    const int lineY = int(prints[1].lineMm / kPitchMm * 400.0 / m_model.rows());
    EXPECT_GT(lineY, 200);
    EXPECT_GT(drawnRows(shown, 200, 400), 500);
    EXPECT_EQ(drawnRows(shown, 30, 150), 0) << "the left foot's half stays empty";

    // Either foot at that image: the print on the ground is that one too.
    ASSERT_EQ(VTDrawSXFoot(id, static_cast<int16_t>(during + 1), -1, 0, 0), VT_OK);
    EXPECT_EQ(windowPicture(), shown);
    // The left foot at that image: print 0 (the last left print to have struck).
    ASSERT_EQ(VTDrawSXFoot(id, static_cast<int16_t>(during + 1), -1, 1, 0), VT_OK);
    shown = windowPicture();
    EXPECT_TRUE(m_window->grab().save(screenshot("walk-foot-left.png")));
    EXPECT_GT(drawnRows(shown, 30, 200), 500);
    EXPECT_EQ(drawnRows(shown, 250, 400), 0);

    // Files and the clipboard: 400 x 400.
    ASSERT_EQ(VTDrawSXFoot(id, static_cast<int16_t>(during + 1), 1, 0, 1), VT_OK);
    EXPECT_EQ(QImage(m_app.file(QStringLiteral("_system.bmp"))).size(), QSize(400, 400));
    ASSERT_EQ(VTDrawSXFoot(id, static_cast<int16_t>(during + 1), 1, 0, 2), VT_OK);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(400, 400));

    const QByteArray still(64 * 64, '\0');
    const int32_t statics = insertRow(vt::kKindStatic, 1, 64 * 64, kStridex, still, 0);
    const int16_t after = static_cast<int16_t>(m_model.imageCount() + 2);
    EXPECT_EQ(VTDrawSXFoot(id, after, 0, 0, 0), VT_ERR_BAD_IMAGE_NUMBER);
    ASSERT_FALSE(vt::messages::shown().isEmpty());
    EXPECT_TRUE(vt::messages::shown().last().startsWith(
        QStringLiteral("Invalid img nr : %1\n\rFunction       :VTDrawSXFoot").arg(after)));
    EXPECT_EQ(VTDrawSXFoot(id, 1, 3, 0, 0), VT_ERR_SX_NO_PRINT);
    EXPECT_EQ(VTDrawSXFoot(statics, 1, 0, 0, 0), VT_ERR_SX_FOOT_NOT_A_WALK);
    EXPECT_EQ(VTDrawSXFoot(id + 100, 1, 0, 0, 0), VT_ERR_SX_FOOT_NOT_LOADED);
}

// Pixels of a picture that are not white (the printing colours' background), in rows
// fromY .. toY - 1.
int inkIn(const QImage &picture, int fromY, int toY)
{
    int ink = 0;
    for (int y = fromY; y < toY; ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != qRgb(255, 255, 255))
                ++ink;
    return ink;
}

TEST_F(WalkDrawingTest, PicturesOfAWalkShowOneFootAndTheScaleBesideThem)
{
    const int32_t id = storeWalk(m_model);
    const std::vector<pressure::GaitContact> prints = printsOnMat(m_model);
    const int32_t during = (prints[1].firstImage + prints[1].endImage) / 2 + 1;
    const struct
    {
        const char *what;
        int32_t image;
        int32_t foot;
        bool upper; // ink in the left foot's half
        bool lower;
    } cases[] = {
        {"the right foot on the ground", during, 2, false, true},
        {"the print on the ground", during, 0, false, true},
        // Print 0 has left the ground: its lane is empty, the right print not shown.
        {"the left foot: its last print", during, 1, false, false},
        {"the left foot on the ground", (prints[0].firstImage + prints[0].endImage) / 2 + 1, 1,
         true, false},
        {"the maximum image, either foot: the whole mat", m_model.imageCount() + 1, 0, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(VTSaveToFile(id, c.image, c.foot, 0, 0, 0, 400, 400, "walk.png", 0), 1);
        const QImage picture = QImage(QDir(m_app.path()).filePath("link/walk.png"))
                                   .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(picture.size(), QSize(400, 400));
        EXPECT_EQ(inkIn(picture, 0, 170) > 100, c.upper);
        EXPECT_EQ(inkIn(picture, 230, 400) > 100, c.lower);
    }
    EXPECT_EQ(vt::currentAcquisition().id, -1) << "the pictures leave the current one alone";
    EXPECT_FALSE(QFile::exists(QDir(m_app.path()).filePath("link/walk_scale.png")));

    // With display option 28 the colour scale goes beside the picture.
    ASSERT_EQ(VTConfig(28, 1), 1);
    ASSERT_EQ(VTSaveToFile(id, during, 2, 0, 0, 0, 300, 400, "foot.png", 0), 1);
    const QImage scale(QDir(m_app.path()).filePath("link/foot_scale.png"));
    EXPECT_EQ(scale.size(), QSize(80, 400));
    EXPECT_TRUE(QImage(QDir(m_app.path()).filePath("link/foot.png"))
                    .save(screenshot("walk-savetofile-foot.png")));
    EXPECT_TRUE(scale.save(screenshot("walk-savetofile-scale.png")));
}

TEST_F(WalkDrawingTest, CellValuesOfAWalkAgainstItsLoadReference)
{
    registerWindow(1024, 400);
    const int32_t id = storeWalk(m_model);
    const std::vector<pressure::GaitContact> prints = printsOnMat(m_model);
    const int index = (prints[0].firstImage + prints[0].endImage) / 2;
    const std::vector<uint8_t> image = m_model.image(index);
    const auto top = std::max_element(image.begin(), image.end());
    const int cell = int(top - image.begin());
    const int column = cell % m_model.columns();
    const int row = cell / m_model.columns();
    // The reference: 0.91 of the heaviest recorded image's load.
    long heaviest = 0;
    for (int i = 0; i < m_model.imageCount(); ++i) {
        const std::vector<uint8_t> im = m_model.image(i);
        long load = 0;
        for (uint8_t v : im)
            load += v > vt::currentAcquisition().noiseThreshold ? v : 0;
        heaviest = std::max(heaviest, load);
    }
    const double reference = std::lround(0.91 * double(heaviest));
    const double weightPerCell = kWeightKg * 1000.0 * 100.0 / (kPitchMm * kPitchMm);
    const double expected = weightPerCell * *top / reference * vt::config().units.pressureFactor;
    // Pixel of the cell: 4 x 6.25 pixels per cell.
    const int x = (column + 1) * 4;
    const int y = int(std::lround((row + 1) * 6.25));
    const double value = VTGetValue(id, static_cast<int16_t>(index + 1), 0, x, y);
    EXPECT_NEAR(value, expected, expected * 1e-4);
    EXPECT_EQ(VTGetValue(id, static_cast<int16_t>(index + 1), 0, 1030, y), VT_VALUE_OUTSIDE);
}

TEST_F(WalkDrawingTest, MatrixExportOfAWalk)
{
    const int32_t id = storeWalk(m_model);
    ASSERT_GT(vt::loadAcquisition(id), 0);
    ASSERT_EQ(VTExportMatrixDyn(1), VT_OK);
    const QDir link(QDir(m_app.path()).filePath("link"));
    const QList<QByteArray> lines = vt::test::readFile(link.filePath("DynLF.txt")).split('\n');
    int pictures = 0;
    for (const QByteArray &line : lines)
        pictures += line.startsWith("Picture") ? 1 : 0;
    EXPECT_EQ(pictures, m_model.imageCount());
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines[1].count(','), m_model.columns()) << "one value per column of the mat";
    EXPECT_EQ(QImage(link.filePath("DynLF.bmp")).size(), QSize(400, 400));
    ASSERT_EQ(VTExportMatrixDyn(2), VT_OK);
    EXPECT_EQ(QFileInfo(link.filePath("DynLF.dat")).size(),
              qint64(m_model.imageCount()) * m_model.imageSize());
}

TEST_F(WalkDrawingTest, ContactTableOfAWalk)
{
    const int32_t id = storeWalk(m_model);
    const std::vector<pressure::GaitContact> prints = printsOnMat(m_model);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        int32_t c[7] = {};
        ASSERT_EQ(VTGetContactSX(id, k, c), VT_OK);
        EXPECT_NEAR(c[0], prints[size_t(k)].backMm / kPitchMm, 1.5);
        EXPECT_NEAR(c[4], prints[size_t(k)].firstImage, 1);
        EXPECT_NEAR(c[5], prints[size_t(k)].endImage, 1);
        EXPECT_EQ(c[6], prints[size_t(k)].left ? 1 : 2);
    }
    int32_t c[7] = {};
    EXPECT_EQ(VTGetContactSX(id, 3, c), VT_ERR_SX_NO_CONTACT);
    // Moved one cell along the mat, the walk's contacts follow.
    ASSERT_EQ(VTGetContactSX(id, 0, c), VT_OK);
    const int32_t start = c[0];
    ASSERT_EQ(VTMove(0, 2), VT_OK);
    ASSERT_EQ(VTGetContactSX(id, 0, c), VT_OK);
    EXPECT_EQ(c[0], start + 1);
    EXPECT_EQ(VTGetContactSX(id, 0, nullptr), VT_ERR_RESULT_NOT_LOADABLE);
}

// Two-foot recordings whose halves both show the two feet: each half keeps its foot,
// centred; any other mode reloads the stored images.
TEST_F(WalkDrawingTest, GlobalFootKeepsEachFootInItsHalf)
{
    constexpr int kSide = 48; // QUADRIX
    constexpr int kImages = 4;
    const int size = kSide * kSide;
    QByteArray stream(qsizetype(vt::imagesInStream(vt::kKindDynamic, kImages)) * size, '\0');
    for (int i = 0; i < kImages; ++i)
        for (int r = 10; r <= 12; ++r) {
            stream[qsizetype(i) * size + r * kSide + 5] = char(200);  // left foot
            stream[qsizetype(i) * size + r * kSide + 40] = char(200); // right foot
        }
    for (int m = 0; m < 2; ++m)
        for (int c = 0; c < size; ++c)
            stream[qsizetype(kImages + m) * size + c] = stream[c];
    const int32_t id = insertRow(vt::kKindDynamic, kImages, size, 7, stream, 0);
    ASSERT_GT(vt::loadAcquisition(id), 0);
    ASSERT_EQ(VTManageGlobalFoot(1), VT_OK);
    const vt::TAcqui &a = vt::currentAcquisition();
    const auto at = [&](int image, int row, int column) {
        return uint8_t(a.images[qsizetype(image) * size + row * kSide + column]);
    };
    for (int i = 0; i < kImages; ++i) {
        SCOPED_TRACE(i);
        int loaded = 0;
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
                loaded += at(i, r, c) != 0 ? 1 : 0;
        EXPECT_EQ(loaded, 3) << "one foot left in each image";
        // Centred: rows 10..12 to 22..24, the one column to 23.
        EXPECT_EQ(at(i, 23, 23), 200);
    }
    ASSERT_EQ(VTManageGlobalFoot(0), VT_OK);
    EXPECT_EQ(at(0, 10, 5), 200);
    EXPECT_EQ(at(0, 10, 40), 200);
    vt::currentAcquisition() = vt::TAcqui{};
    EXPECT_EQ(VTManageGlobalFoot(1), VT_ERR_NOT_EDITABLE);
}

} // namespace
