// The stored image operations through the library's exports: edits saved and read back,
// the matrix export files, the image numbers each kind accepts, one foot kept, a shorter
// sequence stored, phase times, and pictures to a file.
#include "AcquisitionHooks.h"
#include "AcquisitionStore.h"
#include "ImageOperations.h"
#include "ImageStream.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "StorageFixture.h"
#include "WindowBinding.h"
#include "veltra.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <memory>

namespace {

constexpr int kSide = 48; // QUADRIX: 48 x 48 cells
// An image is one byte per cell, so this is also the byte length of one image on this plate. Cell
// (row, column) of image i lies at i * kCells + row * kSide + column.
constexpr int kCells = kSide * kSide;
// store() takes a plate other than this one to have 12 cells, so a test that adds a further plate
// has to extend store() too.
constexpr int kQuadrix = 7;
constexpr int kSmallPlate = 1; // given 4 x 3 cells below
// A cell equal to the threshold still counts as noise: the matrix export writes 6 as 0 and keeps
// 7.
constexpr uint8_t kThreshold = 6;

// Fixture for tests that go through the library's exports. A test builds an image stream, store()
// puts it in a row, load() makes that row the current acquisition, and the VT calls then act on
// this shared state, which the test reads back from memory or from the row.
class ImageOperationsTest : public vt::test::StorageTest
{
protected:
    // The base set-up comes first because the plate is inserted through db(). Messages are cleared
    // last, so a test sees those of its own calls and not those of the start-up.
    void SetUp() override
    {
        StorageTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, NbRow, "
                                 "CellWidth, CellHeight) VALUES (?, 'SMALL', 4, 4, 3, 8.5, 8.5)"),
                  {kSmallPlate});
        init();
        ASSERT_NE(vt::openTables(), nullptr);
        vt::messages::reset();
    }
    void TearDown() override
    {
        // The windows bound by the tests are locals of the test bodies and are destroyed by now;
        // unbinding keeps a pointer to one from reaching the next test.
        VTInitDraw(nullptr, 0, 0, 0, 0);
        StorageTest::TearDown();
    }

    // A row of the kind with n recorded images (and room for its maximum images).
    int32_t store(int kind, int n, const QByteArray &stream, int plate = kQuadrix,
                  bool zipped = false)
    {
        const int size = plate == kQuadrix ? kCells : 12;
        // The length is checked before compression and has to include the maximum images: 2
        // positional images need 3 in the stream, 20 dynamic ones need 22.
        EXPECT_EQ(stream.size(), vt::imagesInStream(kind, n) * size);
        return insertRow(kind, n, size, plate, zipped ? vt::compressStream(stream) : stream,
                         zipped ? 1 : 0);
    }

    // Loads id as the current acquisition with the test's noise threshold.
    vt::TAcqui &load(int32_t id)
    {
        // Starting from an empty acquisition makes sure that what a test compares after a reload
        // came from the row, not from edits left in memory.
        vt::currentAcquisition() = vt::TAcqui{};
        EXPECT_GT(vt::loadAcquisition(id), 0);
        vt::TAcqui &a = vt::currentAcquisition();
        // Set after the load, on the loaded acquisition. The reference returned is the current
        // acquisition itself, so a test sees later edits through it.
        a.noiseThreshold = kThreshold;
        return a;
    }

    // Gives count identical images with a block of 3 rows by 2 columns, each cell holding 100 +
    // row + column. At (10, 20) the values run from 130 to 133. The uneven block shows turns and
    // moves, and its values are far above the noise threshold. Positions are not checked: the
    // block must fit, so firstRow is at most 45 and firstColumn at most 46.
    static QByteArray blockImage(int firstRow, int firstColumn, int count = 1)
    {
        QByteArray stream(qsizetype(count) * kCells, '\0');
        for (int i = 0; i < count; ++i)
            for (int r = firstRow; r < firstRow + 3; ++r)
                for (int c = firstColumn; c < firstColumn + 2; ++c)
                    stream[qsizetype(i) * kCells + r * kSide + c] = char(100 + r + c);
        return stream;
    }
};

TEST_F(ImageOperationsTest, EditsSavedThenReloadedGiveTheEditedImages)
{
    // The row's zipped flag decides how the stream is stored, so saving has to give a readable row
    // in both forms.
    for (bool zipped : {false, true}) {
        const int32_t id = store(vt::kKindStatic, 1, blockImage(10, 20), kQuadrix, zipped);
        load(id);
        ASSERT_EQ(VTMove(0, 2), VT_OK);
        ASSERT_EQ(VTMove(0, 3), VT_OK);
        ASSERT_EQ(VTRotateRight(0), VT_OK);
        // Copied before the save, because load() below replaces the current acquisition.
        const QByteArray edited = vt::currentAcquisition().images;
        // Without this check the round trip would also pass if the moves and the turn had changed
        // nothing.
        ASSERT_NE(edited, blockImage(10, 20));
        ASSERT_EQ(VTSaveModif(), VT_OK) << (zipped ? "zipped" : "raw");

        const vt::TAcqui &reloaded = load(id);
        EXPECT_EQ(reloaded.images, edited) << (zipped ? "zipped" : "raw");
    }

    // With nothing loaded, saving and moving are refused with different codes.
    vt::currentAcquisition() = vt::TAcqui{};
    EXPECT_EQ(VTSaveModif(), VT_ERR_NOT_SAVED) << "no current acquisition";
    EXPECT_EQ(VTMove(0, 0), VT_ERR_NOT_EDITABLE);
}

TEST_F(ImageOperationsTest, AnAgedPlateAcquisitionIsEditedFromItsRecordedImages)
{
    const QByteArray recorded = blockImage(10, 20);
    const int32_t id = store(vt::kKindStatic, 1, recorded);
    vt::TAcqui &a = load(id);
    // The corrected form in memory is for display: an edit starts again from the row.
    a.corrected = true;
    // The memory now differs from the row in every cell, so a move that started from memory could
    // not give the image expected below.
    a.images.fill('\x01');
    ASSERT_EQ(VTMove(0, 2), VT_OK);
    // Direction 2 moves the image one column to the right: the 130 at row 10, column 20 (k = 500)
    // goes to k = 501. Column 0 is left at 0; without the modulo test it would take the last cell
    // of the row above, and k = 0 would read before the start.
    QByteArray shifted(kCells, '\0');
    for (int k = 0; k < kCells; ++k)
        if (k % kSide > 0)
            shifted[k] = recorded[k - 1];
    EXPECT_EQ(a.images, shifted);
    // The images in memory are now the recorded ones, moved, so the flag no longer holds.
    EXPECT_FALSE(a.corrected);

    const struct
    {
        const char *what;
        QByteArray data;
        int zipped;
        int32_t result;
    } unreadable[] = {
        {"empty images", QByteArray(), 0, VT_ERR_REREAD_EMPTY},
        {"images that do not inflate", QByteArray("not zlib"), 1, VT_ERR_REREAD_INFLATE},
    };
    for (const auto &c : unreadable) {
        // The row is damaged after the load, so the load succeeds and the failure comes from the
        // reread that the corrected flag forces.
        load(id).corrected = true;
        db().exec(QStringLiteral("UPDATE Data SET Data = ?, zipped = ? WHERE ID_Acq = ?"),
                  {c.data, c.zipped, id});
        // The turn reports why the reread failed, while the move answers the same failure with its
        // general refusal.
        EXPECT_EQ(VTRotateRight(0), c.result) << c.what;
        EXPECT_EQ(VTMove(0, 2), VT_ERR_NOT_EDITABLE) << c.what;
        // Puts the readable row back, since load() in the next pass expects to succeed.
        db().exec(QStringLiteral("UPDATE Data SET Data = ?, zipped = 0 WHERE ID_Acq = ?"),
                  {recorded, id});
    }
}

TEST_F(ImageOperationsTest, MovesRefusedOnALoadedBorderAndTurnsRecomputeTheMaximum)
{
    // Positional sequence of 2 images, the block in column 0 of the first.
    QByteArray stream = blockImage(5, 0, 3);
    // Three equal images: two recorded and their maximum, which is the same block. The stream is
    // therefore consistent before the first edit.
    const int32_t id = store(vt::kKindPositional, 2, stream);
    vt::TAcqui &a = load(id);
    // Direction 0 would push the loaded column 0 off the plate, so the move is refused as a whole.
    EXPECT_EQ(VTMove(0, 0), VT_ERR_NOT_EDITABLE);
    EXPECT_EQ(a.images, stream) << "nothing moved";
    EXPECT_EQ(VTMove(0, 7), VT_ERR_NOT_EDITABLE) << "no such direction";

    // Image 2 alone turned: the maximum image (3) is that of the two images again.
    ASSERT_EQ(VTRotateLeft(3), VT_OK);
    // Taken after the turn and used before the next one, because an edit may replace the buffer it
    // points into.
    const auto *cells = reinterpret_cast<const uint8_t *>(a.images.constData());
    for (int k = 0; k < kCells; ++k)
        ASSERT_EQ(cells[2 * kCells + k], std::max(cells[k], cells[kCells + k])) << k;
    // Three more turns make four in all, which must restore the recorded images and, through the
    // recomputation, the maximum image as well.
    for (int turn = 0; turn < 3; ++turn)
        ASSERT_EQ(VTRotateLeft(3), VT_OK);
    EXPECT_EQ(a.images, stream) << "four quarter turns";
}

TEST_F(ImageOperationsTest, CentringMovesTheRangeOntoItsReference)
{
    const int32_t id = store(vt::kKindStatic, 1, blockImage(0, 0));
    vt::TAcqui &a = load(id);
    ASSERT_EQ(VTCenter(id, 0), VT_OK);
    // Rows 0..2 centred in 48: first row trunc((47 + 0 - 2) / 2) = 22; columns 0..1: 23.
    const vt::podo::CentringOffsets offsets = vt::podo::lastCentringOffsets();
    EXPECT_EQ(offsets.vertical, 22);
    EXPECT_EQ(offsets.horizontal, 23);
    const auto *cells = reinterpret_cast<const uint8_t *>(a.images.constData());
    // The block's top left cell, 100 + 0 + 0, has moved from the corner to the computed offsets.
    EXPECT_EQ(cells[22 * kSide + 23], 100);
    EXPECT_EQ(VTCenter(id + 100, 0), VT_ERR_NOT_EDITABLE) << "no such row";
}

TEST_F(ImageOperationsTest, MatrixExportMatchesTheExpectedFile)
{
    // Two recorded images of 12 cells, then the maximum image the kind requires. It is left at
    // zero here, as the export does not write it.
    const uint8_t cells[] = {kThreshold, 0, 7, 0, 12, 200, kThreshold, 0, 0, 1, 0, 255,
                             0,          0, 0, 0, 0,  9,   10,         0, 5, 0, 0, 0,
                             0,          0, 0, 0, 0,  0,   0,          0, 0, 0, 0, 0};
    // The length is passed explicitly because the data contains zero bytes, which would end a
    // plain C string.
    const QByteArray stream(reinterpret_cast<const char *>(cells), sizeof cells);
    // A positional sequence of 2 images: its export is "Pos" with every recorded image.
    const int32_t id = store(vt::kKindPositional, 2, stream, kSmallPlate);
    load(id);
    // Format 1 writes the text file and a bitmap; format 2 below writes the raw bytes.
    ASSERT_EQ(VTExportMatrixDyn(1), VT_OK);
    const QString folder = vt::podo::exportFolder();
    const QByteArray expected =
        vt::test::readFile(vt::test::testData(QStringLiteral("podometry/matrix-st-4x3.txt")));
    EXPECT_EQ(vt::test::readFile(folder + QStringLiteral("/Pos.txt")), expected);
    EXPECT_FALSE(QImage(folder + QStringLiteral("/Pos.bmp")).isNull());

    ASSERT_EQ(VTExportMatrixDyn(2), VT_OK);
    const QByteArray raw = vt::test::readFile(folder + QStringLiteral("/Pos.dat"));
    // 2 recorded images x 12 cells, without the maximum image.
    ASSERT_EQ(raw.size(), 24);
    EXPECT_EQ(uint8_t(raw[0]), 0) << "noise written as 0";
    EXPECT_EQ(uint8_t(raw[5]), 200);

    vt::currentAcquisition() = vt::TAcqui{};
    EXPECT_EQ(VTExportMatrixDyn(1), VT_ERR_EXPORT_NO_ACQUISITION);
    // A posturography row loads normally, but its kind has no matrix export, which is a different
    // refusal from having no acquisition.
    const int32_t posturo = store(vt::kKindPosturo, 1, QByteArray(12, '\0'), kSmallPlate);
    load(posturo);
    EXPECT_EQ(VTExportMatrixDyn(1), VT_ERR_EXPORT_KIND);
}

TEST_F(ImageOperationsTest, ImageNumberCheckPerKind)
{
    QWidget window;
    window.resize(480, 480);
    // VTGetValue needs a bound window to turn a point into a cell; without one it answers
    // "outside" instead of reading a value.
    VTInitDraw(&window, 0, 0, 480, 480);
    // A coupled acquisition loads with its posturography recording: none here.
    vt::acquisitionHooks().loadCoupledRecording = [](vt::TAcqui &, int32_t) { return true; };
    const struct
    {
        int kind;
        int recorded;
        // Recorded images plus the maximum images of the kind: 4 dynamic images give 4 + 2 = 6, 3
        // positional ones 3 + 1 = 4, while static and posturography rows add none.
        int highest; // highest number accepted
    } cases[] = {{vt::kKindStatic, 1, 1},  {vt::kKindDynamic, 4, 6}, {vt::kKindPositional, 3, 4},
                 {vt::kKindCoupled, 3, 4}, {vt::kKindSteps, 3, 4},   {vt::kKindPosturo, 3, 3}};
    for (const auto &c : cases) {
        // The cells are all zero, so an accepted number reads exactly 0.0 and cannot be confused
        // with a refusal.
        const qsizetype size = vt::imagesInStream(c.kind, c.recorded) * kCells;
        const int32_t id = store(c.kind, c.recorded, QByteArray(size, '\0'));
        load(id);
        EXPECT_EQ(VTGetValue(id, int16_t(c.highest), 1, 5, 5), 0.0) << "kind " << c.kind;
        // Cleared so that the message examined below comes from the refused call.
        vt::messages::reset();
        EXPECT_EQ(VTGetValue(id, int16_t(c.highest + 1), 1, 5, 5), VT_ERR_BAD_IMAGE_NUMBER)
            << "kind " << c.kind;
        ASSERT_FALSE(vt::messages::shown().isEmpty());
        EXPECT_EQ(vt::messages::shown().last(),
                  QStringLiteral("Invalid img nr : %1\n\rFunction       :VTGetValue\n\r"
                                 "Acqui ID       :%2\n\rAcqui type     :%3\n\r"
                                 "Acqui NbImg    :%4")
                      .arg(c.highest + 1)
                      .arg(id)
                      .arg(c.kind)
                      .arg(c.recorded));
        // Image numbers start at 1, so 0 is refused like a number that is too high.
        EXPECT_EQ(VTGetValue(id, 0, 1, 5, 5), VT_ERR_BAD_IMAGE_NUMBER) << "kind " << c.kind;
    }
}

TEST_F(ImageOperationsTest, ValueUnderAPointOfTheWindow)
{
    QWidget window;
    // 480 pixels over 48 cells give the 10-pixel cells that the points below rely on.
    window.resize(480, 480);
    const int32_t id = store(vt::kKindStatic, 1, blockImage(10, 20));
    EXPECT_EQ(VTGetValue(id, 1, 0, 205, 105), VT_VALUE_OUTSIDE) << "no drawing window";
    VTInitDraw(&window, 0, 0, 480, 480);
    load(id);
    // 10-pixel cells: pixel 205, 105 lies in cell (20, 10); 215, 125 in (21, 12).
    EXPECT_GT(VTGetValue(id, 1, 0, 205, 105), 0.0);
    EXPECT_GT(VTGetValue(id, 1, 0, 215, 125), 0.0);
    EXPECT_EQ(VTGetValue(id, 1, 0, 225, 105), 0.0) << "cell (22, 10) not loaded";
    // 480 / 10 = 48, one past the last column, 47.
    EXPECT_EQ(VTGetValue(id, 1, 0, 480, 105), VT_VALUE_OUTSIDE) << "right of the last column";
    EXPECT_EQ(VTGetValue(id + 100, 1, 0, 5, 5), VT_VALUE_OUTSIDE) << "no such row";

    vt::currentAcquisition() = vt::TAcqui{};
    vt::messages::reset();
    EXPECT_EQ(VTGetValue(-1, 1, 0, 5, 5), VT_VALUE_OUTSIDE);
}

TEST_F(ImageOperationsTest, OneFootOfATwoFootImage)
{
    // Left foot (columns 0..23) loaded 3 x 2 cells of 100 + r + c around (10, 5), the right
    // foot around (30, 35).
    QByteArray stream = blockImage(10, 5);
    // The blocks do not overlap, so the cell by cell maximum below keeps both unchanged. The casts
    // to uint8_t matter: values such as 165 would be negative in a signed char and lose against 0.
    const QByteArray right = blockImage(30, 35);
    for (int k = 0; k < kCells; ++k)
        stream[k] = char(std::max(uint8_t(stream[k]), uint8_t(right[k])));
    const int32_t id = store(vt::kKindStatic, 1, stream);
    vt::TAcqui &a = load(id);
    ASSERT_EQ(VTRecupOneFoot(2), VT_OK);
    const auto *cells = reinterpret_cast<const uint8_t *>(a.images.constData());
    // Centring moves cells without changing their sum, so comparing sums shows which foot is left
    // independently of its position.
    auto sumOf = [](const uint8_t *image) {
        int64_t sum = 0;
        for (int k = 0; k < kCells; ++k)
            sum += image[k];
        return sum;
    };
    EXPECT_EQ(sumOf(cells), sumOf(reinterpret_cast<const uint8_t *>(right.constData())))
        << "only the right foot is left";
    EXPECT_EQ(a.footSelection, 2);
    // Centred: rows 22..24, columns 23..24.
    EXPECT_NE(cells[22 * kSide + 23], 0);
    EXPECT_EQ(cells[30 * kSide + 35], 0);
    // The right block sums to 999 and the left one to 699, so the right foot carries about 59 % of
    // the load. The test only requires a weight that is reduced but not zero.
    EXPECT_GT(a.weight, 0.0f);
    EXPECT_LT(a.weight, 70.0f) << "the row's 70 kg, reduced to the right foot's share";
}

TEST_F(ImageOperationsTest, IntermediateSequenceIsStoredWithEachFootsImages)
{
    // Two feet of 10 images: image i holds i + 1 in cell 100.
    constexpr int kRecorded = 20;
    // 22 images: the 20 recorded ones and two maximum images, left at zero.
    QByteArray stream(vt::imagesInStream(vt::kKindDynamic, kRecorded) * kCells, '\0');
    for (int i = 0; i < kRecorded; ++i)
        stream[qsizetype(i) * kCells + 100] = char(i + 1);
    const int32_t id = store(vt::kKindDynamic, kRecorded, stream);
    load(id);
    int32_t count = 0;
    int32_t duration = 0;
    // Left images 2..5 and right images 3..6 are cut over the common span 2..6, which gives 5
    // images per foot. The left foot lacks image 6 and the right foot image 2; those places are
    // stored as empty images.
    const int32_t created = VTCreateIntermediateSeq(2, 5, 3, 6, &count, &duration);
    ASSERT_GT(created, id);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(duration, 200) << "10 images at 50 Hz";

    const vt::TAcqui &seq = load(created);
    EXPECT_EQ(seq.kind, vt::kKindDynamic);
    EXPECT_EQ(seq.imageCount, 10);
    // Read through uint8_t, since the scaled maximum 255 would come out as -1 from a signed char.
    std::vector<int> marks;
    for (int i = 0; i < seq.imageCount; ++i)
        marks.push_back(uint8_t(seq.images[qsizetype(i) * kCells + 100]));
    // Normalised: the largest mark (17) becomes 255.
    const auto scaled = [](int v) { return int(std::lround(v * 255.0 / 17.0)); };
    // Right image 3 is stream image 10 + 3 = 13 and holds 14. The two zeros in the middle are the
    // end of the left foot and the start of the right one.
    const std::vector<int> expected = {scaled(3), scaled(4),  scaled(5),  scaled(6),  0,
                                       0,         scaled(14), scaled(15), scaled(16), scaled(17)};
    EXPECT_EQ(marks, expected);

    // The new sequence was loaded above, so the source has to be made current again before the
    // next cut.
    load(id);
    EXPECT_EQ(VTCreateIntermediateSeq(2, 10, 3, 6, &count, &duration), VT_ERR_NO_SEQUENCE)
        << "the left foot has images 0..9";
    EXPECT_EQ(vt::currentAcquisition().id, id) << "a refusal leaves the current acquisition";
}

TEST_F(ImageOperationsTest, PhaseTimesAndLastValidImages)
{
    constexpr int kRecorded = 8;
    QByteArray stream(vt::imagesInStream(vt::kKindDynamic, kRecorded) * kCells, '\0');
    // With 8 recorded images the right foot starts at index 4. Results are numbered from 1 within
    // a foot: index 2 is left image 3, and index 4 + 1 is right image 2.
    stream[qsizetype(2) * kCells + 100] = char(50);     // left foot: images 1..3
    stream[qsizetype(4 + 1) * kCells + 100] = char(50); // right foot: images 1..2
    const int32_t id = store(vt::kKindDynamic, kRecorded, stream);
    load(id);
    EXPECT_EQ(VTGetLastValidImgDyn(1), 3);
    EXPECT_EQ(VTGetLastValidImgDyn(2), 2);

    // Unlike the VT_OK calls, the time functions return 1 on success and 0 on refusal. Index 3
    // counts from 1, so the value comes back in t[2].
    EXPECT_EQ(VTSetTimeDyn(id, 2, 3, 420), 1);
    EXPECT_EQ(VTSetTimeDyn(id, 2, 5, 420), 0) << "index 1..4";
    // Emptying the current acquisition forces the times to be read from the row.
    vt::currentAcquisition() = vt::TAcqui{};
    int32_t t[4] = {};
    ASSERT_EQ(VTGetTimeDyn(id, 2, t, t + 1, t + 2, t + 3), 1);
    EXPECT_EQ(t[2], 420) << "read back from the row";
    // The left foot's third time is still 0: the two feet have separate times.
    ASSERT_EQ(VTGetTimeDyn(id, 1, t, t + 1, t + 2, t + 3), 1);
    EXPECT_EQ(t[2], 0);

    const int32_t statik = store(vt::kKindStatic, 1, QByteArray(kCells, '\0'));
    load(statik);
    EXPECT_EQ(VTGetLastValidImgDyn(1), VT_ERR_NOT_TWO_FEET);

    int32_t left = 0;
    int32_t right = 0;
    // Feet are numbered 0 and 1 here, not 1 and 2 as in the calls above. The check that follows
    // relies on no right foot time having been recorded earlier in the process.
    vt::podo::recordFootImageTime(0, 20);
    EXPECT_EQ(VTGetDureeImgDyn(&left, &right), VT_ERR_NOT_MEASURED) << "right foot not yet";
    vt::podo::recordFootImageTime(1, 22);
    ASSERT_EQ(VTGetDureeImgDyn(&left, &right), VT_OK);
    EXPECT_EQ(left, 20);
    EXPECT_EQ(right, 22);

    EXPECT_EQ(VTSetPhasePas(40, 40, 40), VT_OK);
    // The third share is what remains of 100 after the first two, 100 - 40 - 40, whatever was
    // passed for it.
    EXPECT_EQ(vt::podo::stepPhaseSplit().p3, 20);
}

TEST_F(ImageOperationsTest, PictureOfOneImageToAFile)
{
    const int32_t id = store(vt::kKindStatic, 1, blockImage(10, 20));
    const int32_t other = store(vt::kKindStatic, 1, blockImage(30, 30));
    // Another row is made current, so the picture has to come from the id passed and the current
    // acquisition has to be put back or left alone.
    load(other);
    ASSERT_EQ(VTSaveToFile(id, 1, 0, 0, 0, 0, 120, 90, "one.png", 0), 1);
    const QString picture = vt::podo::exportFolder() + QStringLiteral("/one.png");
    EXPECT_EQ(QImage(picture).size(), QSize(120, 90));
    EXPECT_EQ(vt::currentAcquisition().id, other) << "the current acquisition stays";

    // A name that leads out of the export folder is refused, and no file may appear at the place
    // checked here.
    EXPECT_EQ(VTSaveToFile(id, 1, 0, 0, 0, 0, 120, 90, "../outside.png", 0), 0);
    EXPECT_FALSE(QFileInfo::exists(m_app.file(QStringLiteral("outside.png"))));
    EXPECT_EQ(VTSaveToFile(id, 2, 0, 0, 0, 0, 120, 90, "two.png", 0), 0) << "one image";
    EXPECT_TRUE(vt::messages::shown().last().startsWith(
        QStringLiteral("Invalid img nr : 2\n\rFunction       :VTSaveToFile")));
    EXPECT_EQ(VTSaveToFile(id, 1, 0, 0, 0, 0, 0, 90, "flat.png", 0), 0) << "no width";

    // The last four arguments are two corners: 110 - 10 by 60 - 10 gives the 100 x 50 image on the
    // clipboard.
    ASSERT_EQ(VTCopyToClipBoard(id, 1, 0, 0, 10, 10, 110, 60), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(100, 50));
    EXPECT_EQ(VTCopyToClipBoard(id + 100, 1, 0, 0, 10, 10, 110, 60), 0) << "no such row";
}

} // namespace
