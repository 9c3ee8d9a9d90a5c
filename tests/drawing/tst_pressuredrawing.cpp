// Pressure images drawn into the host's window: the image VTDraw chooses, its results,
// and what lands on the window's picture.
#include "AcquisitionStore.h"
#include "ColorScale.h"
#include "ImageStream.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "PressureDrawing.h"
#include "PressureFixture.h"
#include "StorageFixture.h"
#include "WindowBinding.h"
#include "veltra.h"

#include <QDir>
#include <QPainter>
#include <QWidget>

#include <memory>
#include <tuple>

namespace {

// Draws stored and live plate images through the library's calls, then reads single pixels of the
// window's picture to prove which image was drawn, at what dot size and in which colours. The
// fixture opens the storage, creates the widget and puts the drawing settings back after a test.
// Tests of image choice save an acquisition whose images each load one cell in a column of their
// own, so the coloured column identifies the image. The current acquisition is cleared after
// saving, which forces the draw call to load it by id. Checks read a copy of the picture, so a new
// draw needs a new copy.
constexpr int kSide = 48;             // QUADRIX: 48 x 48 cells
constexpr int kCells = kSide * kSide;
constexpr int kWindowPx = 480;        // 10-pixel cells
constexpr int kMarkerRow = 10;
constexpr uint8_t kMarker = 250;      // class 20 on every plate
constexpr uint8_t kFaint = 5;         // class 1 on the QUADRIX plate (0..8)

// Looks the colour up at the moment of the call, so expectations follow a palette changed by a
// test. The conversion to QRgb is needed because QImage::pixel returns that form.
QRgb paletteRgb(int index)
{
    const uint32_t c = vt::colors::color(index);
    return qRgb(vt::colors::redOf(c), vt::colors::greenOf(c), vt::colors::blueOf(c));
}

// Centre pixel of a 10-pixel cell: round(10 k + 5.5).
int centreOf(int cell)
{
    // Cell 3 is centred on pixel 36. This holds for 10-pixel cells only; pictures with 5-pixel
    // cells use 5 k + 3.
    return 10 * cell + 6;
}

// Leaves the window unregistered after SetUp, so that tests can also check the refusals without
// one. Those that draw on it call registerWindow() first.
class PressureDrawingTest : public vt::test::StorageTest
{
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        init();
        // An ASSERT, because store() and the draw calls depend on the opened tables.
        ASSERT_NE(vt::openTables(), nullptr);
        // Tests look at the first, last or number of shown messages, so earlier ones must be gone.
        vt::messages::reset();
        m_window = std::make_unique<QWidget>();
        m_window->resize(kWindowPx, kWindowPx);
    }
    void TearDown() override
    {
        // Doubling and draw style outlive the widget, so they go back to factor 1 and the plain
        // style; otherwise the next test would meet other dot sizes and shapes.
        VTConfig(1, 0);
        VTSetDrawStyle(0, 1, 0, 0);
        // The library is told to forget the window before the widget is destroyed, so it is not
        // left with a dangling pointer.
        VTInitDraw(nullptr, 0, 0, 0, 0);
        m_window.reset();
        StorageTest::TearDown();
    }

    void registerWindow()
    {
        VTInitDraw(m_window.get(), 0, 0, kWindowPx, kWindowPx);
    }

    // Stores an acquisition of the kind with n recorded images on the QUADRIX plate; image
    // i of the stream holds the marker in column i of the marker row.
    int32_t store(int kind, int n)
    {
        // A reference to the library's own current acquisition, which is what saveNewAcquisition()
        // stores. Assigning a fresh value first drops whatever an earlier store() or draw left in
        // it.
        vt::TAcqui &a = vt::currentAcquisition();
        a = vt::TAcqui{};
        a.kind = static_cast<int16_t>(kind);
        a.imageCount = n;
        a.imageSize = kCells;
        a.plate.typeNumber = 7;
        a.frequencyHz = 50;
        // The stream can be longer than n because maximum images follow the recorded ones: 20
        // dynamic images give indices 20 and 21 for the left and right foot, 5 positional ones
        // give index 5. The total must stay within 48, or the markers would run on into the next
        // row.
        const auto total = static_cast<int>(vt::imagesInStream(kind, n));
        a.images = QByteArray(qsizetype(total) * kCells, '\0');
        for (int i = 0; i < total; ++i)
            a.images[qsizetype(i) * kCells + kMarkerRow * kSide + i] = static_cast<char>(kMarker);
        const int32_t id = vt::saveNewAcquisition();
        vt::currentAcquisition() = vt::TAcqui{}; // VTDraw loads it again
        return id;
    }

    // Returned by value, so a test can keep it while it draws again. The backing image is
    // dereferenced without a check, so the window must already have one.
    QImage picture() const { return *vt::backingImage(m_window.get()); }

    // Stream index of the image whose marker the picture shows, -1 when none or several.
    int drawnMarker() const
    {
        // One copy serves the whole scan, so all 48 columns are judged on the same picture. The
        // marker colour must be that of class 20 exactly; silhouettes and fainter cells do not
        // count.
        const QImage img = picture();
        int found = -1;
        for (int i = 0; i < kSide; ++i) {
            if (img.pixel(centreOf(i), centreOf(kMarkerRow)) == paletteRgb(20)) {
                if (found >= 0)
                    return -1;
                found = i;
            }
        }
        return found;
    }

    std::unique_ptr<QWidget> m_window;
};

TEST_F(PressureDrawingTest, RefusesWithoutWindowOrAcquisition)
{
    const int32_t id = store(vt::kKindStatic, 1);
    // The id is valid here, so the missing window is the only reason for the refusal.
    EXPECT_EQ(VTDraw(id, 1, 0, 0), VT_ERR_NO_DRAWING_WINDOW);
    EXPECT_FALSE(vt::podo::drawLiveImage(nullptr, vt::currentAcquisition().plate, 0));

    registerWindow();
    // Id 0 names no stored acquisition, and the current one is empty: store() cleared it and the
    // refused call above did not load it.
    EXPECT_EQ(VTDraw(0, 1, 0, 0), VT_ERR_BAD_IMAGE_NUMBER) << "nothing loaded";
    ASSERT_FALSE(vt::messages::shown().isEmpty());
    EXPECT_TRUE(vt::messages::shown().last().startsWith(
        QStringLiteral("Acqui not loaded : 1\n\rFunction         :VTDraw\n\r")))
        << vt::messages::shown().last().toStdString();

    // An acquisition that cannot be loaded clears the window to the background.
    vt::drawInWindow(m_window.get(), [](QPainter &p) { p.fillRect(0, 0, 50, 50, Qt::green); });
    // Only one acquisition was stored, so id + 100 does not exist. Pixel (10, 10) lies inside the
    // green square, so finding the background there proves the clearing.
    EXPECT_EQ(VTDraw(id + 100, 1, 0, 0), VT_ERR_ACQUISITION_NOT_LOADED);
    EXPECT_EQ(picture().pixel(10, 10), paletteRgb(vt::colors::kBackground));

    // Comes last because the library refuses drawing from here on, even with a stored id and a
    // registered window.
    VTExit();
    EXPECT_EQ(VTDraw(id, 1, 0, 0), VT_NOT_INITIALISED);
}

// The part is 1 for the left foot, 2 for the right and 0 for the whole acquisition. With 20
// dynamic images each foot owns 10: the left has stream indices 0 to 9, the right 10 to 19. A
// number above 10 selects a maximum image, and with part 0 that is the right foot's, index 21.
// Kinds without two feet ignore the part, as the static case with part 2 shows.
TEST_F(PressureDrawingTest, ChoosesTheImageOfTheFootAndNumber)
{
    registerWindow();
    const int32_t dynamic = store(vt::kKindDynamic, 20);
    const int32_t positional = store(vt::kKindPositional, 5);
    const int32_t statik = store(vt::kKindStatic, 1);
    const int32_t steps = store(vt::kKindSteps, 3);
    struct Case
    {
        int32_t id;
        int32_t number;
        uint8_t part;
        int32_t result;
        int drawn; // stream index, counted from 0
    };
    const Case cases[] = {
        {dynamic, 3, 2, VT_OK, 12}, // right foot: image N/2 + 3 = 13
        {dynamic, 3, 1, VT_OK, 2},
        {dynamic, 3, 0, VT_OK, 2},
        {dynamic, 10, 2, VT_OK, 19},
        {dynamic, 11, 1, VT_OK, 20}, // beyond N/2: the left foot's maximum image
        {dynamic, 20, 2, VT_OK, 21},
        {dynamic, 11, 0, VT_OK, 21},
        {positional, 5, 0, VT_OK, 4},
        {statik, 1, 2, VT_OK, 0},
        {steps, 2, 0, VT_OK, 1},
        {steps, 4, 0, VT_OK, 3}, // the walkway's maximum image
    };
    for (const Case &c : cases) {
        // Removes the previous case's marker, so a marker found afterwards was drawn by this call.
        vt::eraseWindow(m_window.get(), Qt::black);
        EXPECT_EQ(VTDraw(c.id, c.number, c.part, 0), c.result) << c.id << " " << c.number;
        EXPECT_EQ(drawnMarker(), c.drawn) << c.id << " " << c.number << " part " << c.part;
    }
    // State left by the last case, steps image 4 with part 0. The current image is kept as the
    // number counted from 1, not as the stream index 3.
    EXPECT_EQ(vt::currentAcquisition().footSelection, 0);
    EXPECT_EQ(vt::currentAcquisition().currentImage, 4);

    // The silhouette is the maximum image of the image's own foot, whichever part is asked.
    vt::TAcqui twoFeet;
    twoFeet.kind = vt::kKindDynamic;
    twoFeet.imageCount = 20;
    for (const auto &[number, part, silhouette] :
         {std::tuple{3, 1, 20}, std::tuple{3, 2, 21}, std::tuple{3, 0, 20},
          std::tuple{11, 0, 21}, std::tuple{11, 1, 20}})
        EXPECT_EQ(vt::podo::chooseImage(twoFeet, number, uint8_t(part)).silhouette, silhouette)
            << number << " part " << part;

    // Numbers outside the acquisition draw nothing.
    const Case refused[] = {
        {dynamic, 0, 2, VT_ERR_BAD_IMAGE_NUMBER, -1},
        {dynamic, 21, 1, VT_ERR_BAD_IMAGE_NUMBER, -1},
        {positional, 6, 0, VT_ERR_BAD_IMAGE_NUMBER, -1},
        {statik, 2, 0, VT_ERR_BAD_IMAGE_NUMBER, -1},
        {steps, 5, 0, VT_NO_STEP_IMAGE, -1},
        {steps, -1, 0, VT_NO_STEP_IMAGE, -1},
    };
    for (const Case &c : refused) {
        // Resetting for each case makes the count of exactly one message below meaningful.
        vt::messages::reset();
        vt::eraseWindow(m_window.get(), Qt::black);
        EXPECT_EQ(VTDraw(c.id, c.number, c.part, 0), c.result) << c.id << " " << c.number;
        EXPECT_EQ(picture().pixel(5, 5), qRgb(0, 0, 0)) << "window untouched";
        // Step images have their own result code and are refused quietly: a log line but no
        // message to the user. The other kinds show a message that carries the number.
        if (c.result == VT_NO_STEP_IMAGE) {
            EXPECT_TRUE(vt::messages::shown().isEmpty());
            EXPECT_TRUE(logLines().contains(QStringLiteral("no img invalid")));
        } else {
            ASSERT_EQ(vt::messages::shown().size(), 1);
            EXPECT_TRUE(vt::messages::shown().first().startsWith(
                QStringLiteral("Invalid img nr : %1\n\rFunction       :VTDraw\n\r")
                    .arg(c.number)));
        }
    }
}

// Builds its own image instead of calling store(), because it needs two strengths in one row and a
// lone loaded cell in row 0 for the doubling.
TEST_F(PressureDrawingTest, DotSizesAndDoublingOnTheWindowPicture)
{
    registerWindow();
    vt::TAcqui &a = vt::currentAcquisition();
    a = vt::TAcqui{};
    a.kind = vt::kKindStatic;
    a.imageCount = 1;
    a.imageSize = kCells;
    a.plate.typeNumber = 7;
    a.images = QByteArray(kCells, '\0');
    a.images[kMarkerRow * kSide + 3] = static_cast<char>(kMarker);
    a.images[kMarkerRow * kSide + 6] = static_cast<char>(kFaint);
    // Row 0: 0, 100, 0.
    a.images[1] = static_cast<char>(100);
    const int32_t id = vt::saveNewAcquisition();
    ASSERT_GT(id, 0);
    a = vt::TAcqui{};

    ASSERT_EQ(VTDraw(id, 1, 0, 0), VT_OK);
    QImage img = picture();
    // Half-sizes are class x cell size / 40, rounded. Class 20 gives 5, so the marker centred on
    // 36 covers pixels 31 to 41. Class 1 gives 0.25, which rounds to 0 and is raised to 1, so the
    // faint dot covers 65 to 67.
    const int y = centreOf(kMarkerRow);
    // Class 20 on a 10-pixel cell: half-size 5, the whole cell and one pixel more.
    EXPECT_EQ(img.pixel(centreOf(3) - 5, y), paletteRgb(20));
    EXPECT_EQ(img.pixel(centreOf(3) + 5, y), paletteRgb(20));
    EXPECT_EQ(img.pixel(centreOf(3) - 6, y), paletteRgb(0));
    EXPECT_EQ(img.pixel(centreOf(3) + 6, y), paletteRgb(0));
    // Class 1: the minimum half-size 1.
    EXPECT_EQ(img.pixel(centreOf(6) - 1, y), paletteRgb(1));
    EXPECT_EQ(img.pixel(centreOf(6) + 1, y), paletteRgb(1));
    EXPECT_EQ(img.pixel(centreOf(6) - 2, y), paletteRgb(0));
    EXPECT_EQ(img.pixel(centreOf(6) + 2, y), paletteRgb(0));

    // Factor 2 (display option 1): row 0, 100, 0 becomes 0, 50, 100, 50, 0, 0 on 5-pixel
    // cells, centres at round(5 k + 3).
    ASSERT_EQ(VTConfig(1, 1), VT_OK);
    ASSERT_EQ(VTDraw(id, 1, 0, 0), VT_OK);
    img = picture();
    const int plate = 7;
    // Each new cell is the mean of its neighbours, (0 + 100) / 2 = 50. The classes are asked of
    // the library, so the test does not depend on the plate's class limits.
    const QRgb expected[] = {paletteRgb(0),
                             paletteRgb(vt::colors::colorClass(plate, 50)),
                             paletteRgb(vt::colors::colorClass(plate, 100)),
                             paletteRgb(vt::colors::colorClass(plate, 50)),
                             paletteRgb(0),
                             paletteRgb(0)};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(img.pixel(5 * k + 3, 3), expected[k]) << "doubled cell " << k;
    // Guards the test itself: if 50 and 100 fell into one class, the pattern above could not tell
    // means from copies.
    EXPECT_NE(expected[1], expected[2]);
}

TEST_F(PressureDrawingTest, LiveImagesAndTheirScreenshot)
{
    registerWindow();
    // Live data belongs to no stored acquisition, so the plate description supplies the columns
    // and rows needed to read the bare cell array.
    vt::PlateDescription plate;
    plate.typeNumber = 7;
    plate.columns = kSide;
    plate.rows = kSide;
    std::vector<uint8_t> feet(kCells, 0);
    const std::vector<uint8_t> right = vt::test::footPrint(kSide / 2, kSide);
    const std::vector<uint8_t> left = vt::test::footPrint(kSide / 2, kSide, true);
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide / 2; ++c) {
            // Each print is 24 columns wide, the plate 48. Row 1 of the right print starts at its
            // index 24 and lands on plate index 48 + 24 = 72.
            feet[std::size_t(r * kSide + c)] = left[std::size_t(r * kSide / 2 + c)];
            feet[std::size_t(r * kSide + kSide / 2 + c)] = right[std::size_t(r * kSide / 2 + c)];
        }
    }
    ASSERT_EQ(VTConfig(1, 1), VT_OK);
    ASSERT_EQ(VTSetDrawStyle(1, 1, 1, 0), VT_OK);
    ASSERT_TRUE(vt::podo::drawLiveImage(feet.data(), plate, 5));
    const QImage shown = m_window->grab().toImage();
    // QImage compares unequal when the formats differ, so the backing picture is converted to the
    // format of the grab first. Equality shows that the widget paints just what was drawn.
    EXPECT_EQ(shown, picture().convertToFormat(shown.format()));
    // QImage::save does not create directories.
    QDir().mkpath(QStringLiteral(VT_BIN_DIR "/../screenshots"));
    EXPECT_TRUE(shown.save(QStringLiteral(VT_BIN_DIR "/../screenshots/vtdraw-live.png")));

    // Styles outside their ranges are refused and change nothing.
    EXPECT_EQ(VTSetDrawStyle(2, 1, 0, 0), VT_ERR_BAD_ARGUMENT);
    EXPECT_EQ(VTSetDrawStyle(0, -1, 0, 0), VT_ERR_BAD_ARGUMENT);
    EXPECT_EQ(VTSetDrawStyle(0, 65, 0, 0), VT_ERR_BAD_ARGUMENT);
    EXPECT_EQ(vt::podo::drawStyle().shape, vt::podo::DotShape::Ellipse);
    EXPECT_TRUE(vt::podo::drawStyle().ghost);

    // Without a window nothing is drawn.
    VTInitDraw(nullptr, 0, 0, 0, 0);
    EXPECT_FALSE(vt::podo::drawLiveImage(feet.data(), plate, 5));
}

TEST_F(PressureDrawingTest, SeveralImagesSideBySide)
{
    registerWindow();
    const int32_t dynamic = store(vt::kKindDynamic, 20);
    const int32_t numbers[] = {3, 3};
    const uint8_t parts[] = {1, 2};
    // Two 240-pixel columns of 5-pixel cells: centres at round(5 k + 3).
    ASSERT_EQ(VTDrawMulti(dynamic, numbers, parts, 2, 0), VT_OK);
    QImage img = picture();
    const int y = centreOf(kMarkerRow);
    EXPECT_EQ(img.pixel(5 * 2 + 3, y), paletteRgb(20)) << "left foot, image 3";
    EXPECT_EQ(img.pixel(240 + 5 * 12 + 3, y), paletteRgb(20)) << "right foot, image 13";
    // Column 2 is the left foot's marker; its absence here shows that the two images do not mix.
    EXPECT_EQ(img.pixel(240 + 5 * 2 + 3, y), paletteRgb(0));

    // Refusals draw nothing.
    vt::eraseWindow(m_window.get(), Qt::black);
    // The first number is valid and the second is not. The black pixel at the end shows that the
    // first image is not drawn either, so the numbers are checked before drawing starts.
    const int32_t bad[] = {3, 21};
    EXPECT_EQ(VTDrawMulti(dynamic, bad, parts, 2, 0), VT_ERR_BAD_IMAGE_NUMBER);
    EXPECT_EQ(VTDrawMulti(dynamic, numbers, parts, 0, 0), VT_ERR_BAD_ARGUMENT);
    // The number array holds two entries, so a count of 17 must be refused before it is read.
    EXPECT_EQ(VTDrawMulti(dynamic, numbers, nullptr, 17, 0), VT_ERR_BAD_ARGUMENT);
    EXPECT_EQ(VTDrawMulti(dynamic, nullptr, parts, 1, 0), VT_ERR_BAD_ARGUMENT);
    EXPECT_EQ(picture().pixel(5 * 2 + 3, y), qRgb(0, 0, 0));

    // Without parts every image is of the whole acquisition.
    ASSERT_EQ(VTDrawMulti(dynamic, numbers, nullptr, 1, 0), VT_OK);
    EXPECT_EQ(picture().pixel(centreOf(2), y), paletteRgb(20));
}

TEST_F(PressureDrawingTest, SavedPicturesUseThePrintingColours)
{
    const int32_t dynamic = store(vt::kKindDynamic, 20);
    const int32_t numbers[] = {1, 3};
    const uint8_t parts[] = {1, 2};
    const QString file = m_app.file(QStringLiteral("feet.png"));
    // No drawing window is needed.
    ASSERT_EQ(VTDrawMultiSave(dynamic, numbers, parts, 2, 0, 960, 480, file.toUtf8().constData()),
              VT_OK);
    // Loaded from disk, so the checks cover the written file and not just the drawing.
    const QImage saved(file);
    ASSERT_EQ(saved.size(), QSize(960, 480));
    EXPECT_EQ(saved.pixel(1, 1), qRgb(255, 255, 255)) << "paper background";
    EXPECT_EQ(saved.pixel(centreOf(0), centreOf(kMarkerRow)), paletteRgb(20));
    EXPECT_EQ(saved.pixel(480 + centreOf(12), centreOf(kMarkerRow)), paletteRgb(20));
    // Saving works with a white background while the screen palette keeps black for index 0. The
    // next check makes sure that no set-aside palette remains afterwards.
    EXPECT_EQ(paletteRgb(0), qRgb(0, 0, 0)) << "the screen palette is left alone";
    EXPECT_FALSE(vt::colors::hasSavedPalette());

    // The format follows the file extension regardless of case; a BMP file starts with the letters
    // BM.
    const QString bmp = m_app.file(QStringLiteral("feet.BMP"));
    ASSERT_EQ(VTDrawMultiSave(dynamic, numbers, nullptr, 1, 0, 100, 100, bmp.toUtf8().constData()),
              VT_OK);
    EXPECT_EQ(vt::test::readFile(bmp).left(2), QByteArray("BM"));

    // The directory does not exist and is not created, so writing fails after valid arguments. The
    // byte array is a named variable because constData() points into it.
    const QByteArray nowhere = m_app.file(QStringLiteral("missing/feet.png")).toUtf8();
    EXPECT_EQ(VTDrawMultiSave(dynamic, numbers, nullptr, 2, 0, 100, 100, nowhere.constData()),
              VT_ERR_PICTURE_NOT_WRITTEN);
    const QByteArray name = file.toUtf8();
    for (const auto &[w, h] : {std::pair{0, 10}, std::pair{10, 8193}})
        EXPECT_EQ(VTDrawMultiSave(dynamic, numbers, nullptr, 2, 0, w, h, name.constData()),
                  VT_ERR_BAD_ARGUMENT);
    EXPECT_EQ(VTDrawMultiSave(dynamic, numbers, nullptr, 2, 0, 10, 10, ""), VT_ERR_BAD_ARGUMENT);
    EXPECT_EQ(VTDrawMultiSave(dynamic, numbers, nullptr, 2, 0, 10, 10, nullptr),
              VT_ERR_BAD_ARGUMENT);
}

// The number here counts through the whole stream, unlike VTDraw, where it counts within a foot.
// With one loaded cell per image, the centre of pressure is that cell, so the path's position is
// known exactly.
TEST_F(PressureDrawingTest, StepDisplayShowsTheFootAndThePathOfItsCentre)
{
    registerWindow();
    const int32_t positional = store(vt::kKindPositional, 5);
    const int y = centreOf(kMarkerRow);
    ASSERT_EQ(VTDrawStepDyn(positional, 3, 0), VT_OK);
    QImage img = picture();
    // Image 3 holds column 2; the maximum image (after the five) column 5.
    EXPECT_EQ(img.pixel(centreOf(2) - 4, y), paletteRgb(20));
    EXPECT_EQ(img.pixel(centreOf(5), y), paletteRgb(vt::colors::kFoot)) << "silhouette";
    // The centres of images 1 to 3 lie on columns 0 to 2: the path crosses the empty cell 1.
    EXPECT_EQ(img.pixel(centreOf(1), y), paletteRgb(vt::colors::kLine));
    EXPECT_EQ(img.pixel(centreOf(3), y), paletteRgb(0)) << "the path ends at image 3";

    // Two feet: image 13 is the right foot's third; its path starts at image 11.
    const int32_t dynamic = store(vt::kKindDynamic, 20);
    ASSERT_EQ(VTDrawStepDyn(dynamic, 13, 0), VT_OK);
    img = picture();
    EXPECT_EQ(img.pixel(centreOf(12) - 4, y), paletteRgb(20));
    EXPECT_EQ(img.pixel(centreOf(21), y), paletteRgb(vt::colors::kFoot));
    EXPECT_EQ(img.pixel(centreOf(11), y), paletteRgb(vt::colors::kLine));
    EXPECT_EQ(img.pixel(centreOf(9), y), paletteRgb(0)) << "nothing of the left foot";

    EXPECT_EQ(VTDrawStepDyn(dynamic, 21, 0), VT_ERR_BAD_IMAGE_NUMBER);
    // Image 1 is valid, so only the missing window can cause this refusal.
    VTInitDraw(nullptr, 0, 0, 0, 0);
    EXPECT_EQ(VTDrawStepDyn(dynamic, 1, 0), VT_ERR_NO_DRAWING_WINDOW);
}

// Uses whole foot prints instead of markers, since an axis needs the shape of a foot. The left
// print fills columns 0 to 23 and the right one 24 to 47, so the middle of the window separates
// the two axes.
TEST_F(PressureDrawingTest, FootGeometryOverlay)
{
    registerWindow();
    vt::TAcqui &a = vt::currentAcquisition();
    a = vt::TAcqui{};
    a.kind = vt::kKindStatic;
    a.imageCount = 1;
    a.imageSize = kCells;
    a.plate.typeNumber = 7;
    a.images = QByteArray(kCells, '\0');
    const std::vector<uint8_t> right = vt::test::footPrint(kSide / 2, kSide);
    const std::vector<uint8_t> left = vt::test::footPrint(kSide / 2, kSide, true);
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide / 2; ++c) {
            a.images[r * kSide + c] = static_cast<char>(left[std::size_t(r * kSide / 2 + c)]);
            a.images[r * kSide + kSide / 2 + c] =
                static_cast<char>(right[std::size_t(r * kSide / 2 + c)]);
        }
    }
    const int32_t id = vt::saveNewAcquisition();
    ASSERT_GT(id, 0);
    a = vt::TAcqui{};

    // A colour of its own for the axis, to find it on the picture.
    const uint32_t axis = vt::colors::rgb(0, 255, 255);
    VTSetColor(37, static_cast<int32_t>(axis));
    // Counts exact matches between the columns from (included) and to (excluded), on a new copy of
    // the picture at each call.
    const auto axisPixels = [&](int from, int to) {
        const QImage img = picture();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = from; x < to; ++x)
                n += img.pixel(x, y) == qRgb(0, 255, 255) ? 1 : 0;
        return n;
    };
    ASSERT_EQ(VTDraw(id, 1, 0, 0), VT_OK);
    // Baseline without the flag: nothing else uses this colour, so pixels counted later belong to
    // the axes.
    EXPECT_EQ(axisPixels(0, kWindowPx), 0);
    ASSERT_EQ(VTDraw(id, 1, 0, VT_DRAW_FOOT_GEOMETRY), VT_OK);
    // One axis per foot, each on its own side, the length of a foot.
    EXPECT_GT(axisPixels(0, kWindowPx / 2), 300);
    EXPECT_GT(axisPixels(kWindowPx / 2, kWindowPx), 300);
    QDir().mkpath(QStringLiteral(VT_BIN_DIR "/../screenshots"));
    EXPECT_TRUE(m_window->grab().save(
        QStringLiteral(VT_BIN_DIR "/../screenshots/vtdraw-foot-geometry.png")));

    // The step display of the same standing image: its silhouette, the overlay, the
    // centre of pressure as the one point of its path.
    ASSERT_EQ(VTSetDrawStyle(0, 1, 0, 1), VT_OK);
    ASSERT_EQ(VTDrawStepDyn(id, 1, VT_DRAW_FOOT_GEOMETRY), VT_OK);
    EXPECT_TRUE(m_window->grab().save(
        QStringLiteral(VT_BIN_DIR "/../screenshots/vtdraw-step.png")));
    // TearDown does not restore colours, so the changed axis colour is put back here.
    VTInitColors();
}

} // namespace
