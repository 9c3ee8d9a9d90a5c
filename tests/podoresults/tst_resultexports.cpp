// The podometric result exports on acquisitions stored in a temporary data folder: each
// export loads its acquisition from the table, numbers the images of a two-foot
// recording, and answers in the units of the configuration; values worked out by hand.
#include "AcquisitionResults.h"
#include "AcquisitionStore.h"
#include "Guard.h"
#include "ImageStream.h"
#include "MessageHelper.h"
#include "StorageFixture.h"
#include "veltra.h"

#include <array>
#include <vector>

namespace {

// Plates of 10 mm cells (one cell = 1 cm²): 70 kg over one cell is 70000 g/cm² per unit.
constexpr int kSquarePlate = 11;   // 8 x 8
constexpr int kFootPlate = 14;     // 6 x 10
constexpr float kWeightKg = 70.0f; // weight of every stored acquisition
constexpr double kCellPressure = 70000.0;

// An image of columns x rows cells, all 0 but the cells given as (column, row, value).
struct Cell
{
    int x, y, v;
};
QByteArray image(int columns, int rows, std::initializer_list<Cell> cells)
{
    QByteArray b(columns * rows, '\0');
    for (const Cell &c : cells)
        b[c.y * columns + c.x] = char(c.v);
    return b;
}

// The first count cells (row by row) of an 8 x 8 image hold 50.
QByteArray firstCells(int count)
{
    QByteArray b(64, '\0');
    for (int i = 0; i < count; ++i)
        b[i] = char(50);
    return b;
}

// Left half: 10 20 / 30 40 in the corner (sum 100); right half: 50 on columns 4-7 of the
// last row (sum 200); the 7 in the top right corner is noise (threshold 7).
QByteArray twoHalves()
{
    return image(8, 8,
                 {{0, 0, 10},
                  {1, 0, 20},
                  {0, 1, 30},
                  {1, 1, 40},
                  {4, 7, 50},
                  {5, 7, 50},
                  {6, 7, 50},
                  {7, 7, 50},
                  {7, 0, 7}});
}

// A left footprint on 6 x 10: forefoot rows 0-2 over columns 1-4 (10 each), the midfoot
// print on column 1 of rows 4-6 (10 each), heel rows 7-9 over columns 2-3 (20 each).
QByteArray leftFootprint()
{
    QByteArray b(60, '\0');
    const auto put = [&](int x, int y, int v) { b[y * 6 + x] = char(v); };
    for (int y = 0; y < 3; ++y)
        for (int x = 1; x <= 4; ++x)
            put(x, y, 10);
    for (int y = 4; y < 7; ++y)
        put(1, y, 10);
    for (int y = 7; y < 10; ++y)
        for (int x = 2; x <= 3; ++x)
            put(x, y, 20);
    return b;
}

class ResultExportsTest : public vt::test::StorageTest
{
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        const QString sql = QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, "
                                           "NbRow, CellWidth, CellHeight) "
                                           "VALUES (?, ?, 4, ?, ?, 10, 10)");
        db().exec(sql, {kSquarePlate, QStringLiteral("HVL40PCB"), 8, 8});
        db().exec(sql, {kFootPlate, QStringLiteral("HVL64PCB"), 6, 10});
        // No pressure plate is configured: the library starts without one (-5).
        init();
        ASSERT_TRUE(vt::libraryInitialised());
        vt::messages::reset();
    }

    // Stores an acquisition through the frame's store and forgets it, so that the exports
    // load it from the table.
    int32_t store(int kind, int n, int plate, const QByteArray &stream)
    {
        vt::TAcqui &a = vt::currentAcquisition();
        a = vt::TAcqui{};
        a.kind = static_cast<int16_t>(kind);
        a.imageCount = n;
        a.imageSize = plate == kFootPlate ? 60 : 64;
        a.plate.typeNumber = plate;
        a.weight = kWeightKg;
        a.frequencyHz = kind == vt::kKindStatic ? 0 : 50;
        a.images = stream;
        const int32_t id = vt::saveNewAcquisition();
        EXPECT_GT(id, 0);
        a = vt::TAcqui{};
        return id;
    }

    // Recorded image i holds 4 + i cells of 50; the first foot's maximum image 40 cells,
    // the second's 50.
    int32_t storeTwoFoot()
    {
        QByteArray stream;
        for (int i = 0; i < 20; ++i)
            stream += firstCells(4 + i);
        stream += firstCells(40);
        stream += firstCells(50);
        return store(vt::kKindDynamic, 20, kSquarePlate, stream);
    }

    static std::array<float, 3> result(int32_t id, int32_t number, uint8_t part,
                                       int32_t *rc = nullptr)
    {
        std::array<float, 3> r{-1.0f, -1.0f, -1.0f};
        const int32_t code = VTResult(id, number, part, r.data());
        if (rc)
            *rc = code;
        else
            EXPECT_EQ(code, VT_OK) << "image " << number << " part " << part;
        return r;
    }

    // Selects the units and rebuilds their labels as VTTranslate does.
    static void useUnits(int pressure, int system)
    {
        VTSetUnitPressure(pressure);
        VTSetMesureSystem(system);
        ASSERT_EQ(VTSetConfiguration(38, 3), VT_OK);
    }
};

TEST_F(ResultExportsTest, ResultOfTheImageAndOfEachHalfInEveryUnit)
{
    const int32_t id = store(vt::kKindStatic, 1, kSquarePlate, twoHalves());
    // Whole image: 8 cells, sum 300 (the heaviest image: the whole weight), maximum 50.
    // Halves computed on the spot, against the same heaviest load.
    struct Expected
    {
        uint8_t part;
        double surface, peak, mean;
    };
    const Expected expected[] = {
        {0, 8, 50 * kCellPressure / 300, 70.0 * 300 * 1000 / 8 / 300},
        {1, 4, 40 * kCellPressure / 300, 70.0 * 100 * 1000 / 4 / 300},
        {2, 4, 50 * kCellPressure / 300, 70.0 * 200 * 1000 / 4 / 300},
    };
    struct Units
    {
        int pressure, system;
        double pressureFactor, surfaceFactor;
    };
    for (const Units &u :
         {Units{0, 0, 1.0, 1.0}, Units{1, 1, 0.09807, 0.155}, Units{2, 2, 0.01422, 1.0}}) {
        useUnits(u.pressure, u.system);
        for (const Expected &e : expected) {
            const auto r = result(id, 1, e.part);
            EXPECT_NEAR(r[0], e.surface * u.surfaceFactor, 1e-4) << int(e.part);
            EXPECT_NEAR(r[1], e.peak * u.pressureFactor, 1e-2) << int(e.part);
            EXPECT_NEAR(r[2], e.mean * u.pressureFactor, 1e-2) << int(e.part);
        }
    }
}

TEST_F(ResultExportsTest, TooLittleLoadGivesNoResultOrNoPressure)
{
    const int32_t single = store(vt::kKindStatic, 1, kSquarePlate, image(8, 8, {{3, 2, 200}}));
    const int32_t empty = store(vt::kKindStatic, 1, kSquarePlate, image(8, 8, {{3, 2, 7}}));
    int32_t rc = 0;
    // One cell of 200: a result, but no surface or pressure.
    EXPECT_EQ(result(single, 1, 0, &rc), (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(rc, VT_OK);
    EXPECT_EQ(result(empty, 1, 0, &rc), (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(rc, VT_ERR_NO_RESULT);
}

TEST_F(ResultExportsTest, TwoFootImageNumbering)
{
    const int32_t id = storeTwoFoot();
    struct Case
    {
        int32_t number;
        uint8_t part;
        float surface;
    };
    const Case cases[] = {
        {15, 1, 40},                                  // image 21, the first foot's maximum image
        {15, 2, 50},                                  // image 22
        {15, 0, 50}, {3, 2, 16},                      // image 13
        {3, 1, 6},   {3, 0, 6},  {0x10000 + 3, 1, 6}, // low 16 bits
        {0, 1, 4},                                    // not an image: image 1
        {21, 2, 14},                                  // beyond N: image 1 of part 2, image 11
    };
    for (const Case &c : cases) {
        const auto r = result(id, c.number, c.part);
        EXPECT_EQ(r[0], c.surface) << c.number << " part " << int(c.part);
    }
    // Heaviest recorded image: image 20, 23 cells of 50.
    const auto r = result(id, 15, 1);
    EXPECT_NEAR(r[1], 50 * kCellPressure / 1150, 1e-2);
    EXPECT_NEAR(r[2], 70.0 * 2000 * 1000 / 40 / 1150, 1e-2);

    const QStringList shown = vt::messages::shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("Invalid img nr : 0\n\rFunction       :VTResult\n\r"
                                       "Acqui ID       :%1\n\rAcqui type     :1\n\r"
                                       "Acqui NbImg    :20")
                            .arg(id));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Invalid img nr : 21\n\r")));
}

TEST_F(ResultExportsTest, ResultsOfTheAcquisitionAreKeptAndRecomputed)
{
    const int32_t id = storeTwoFoot();
    ASSERT_EQ(VTLoadData(id, nullptr), 20);
    vt::TAcqui &a = vt::currentAcquisition();
    const auto *r = &vt::podo::acquisitionResults(a);
    EXPECT_EQ(r->images.size(), 22u);
    EXPECT_EQ(r->heaviestImage, 19);
    EXPECT_EQ(r->largestSum, 1150);
    EXPECT_FLOAT_EQ(r->loadScale, 70.0f / 1150.0f);
    // The maximum images are no load: image 21 relates to the heaviest recorded image.
    EXPECT_NEAR(r->images[20].meanPressure, 70.0 * 2000 * 1000 / 40 / 1150, 1e-6);

    // Another weight, then another acquisition: the results follow.
    a.weight = 35.0f;
    r = &vt::podo::acquisitionResults(a);
    EXPECT_FLOAT_EQ(r->loadScale, 35.0f / 1150.0f);
    const int32_t still = store(vt::kKindStatic, 1, kSquarePlate, twoHalves());
    EXPECT_EQ(result(still, 1, 0)[0], 8.0f);
    EXPECT_EQ(result(id, 3, 2)[0], 16.0f);
    EXPECT_EQ(result(still, 1, 1)[0], 4.0f);
}

TEST_F(ResultExportsTest, FrontRearDistribution)
{
    const int32_t id = store(vt::kKindStatic, 1, kSquarePlate, twoHalves());
    struct Case
    {
        uint8_t part;
        std::array<float, 3> front, rear;
    };
    // Front rows 1-4 hold the left corner (100), rear rows 5-8 the right row (200) of 300.
    const Case cases[] = {
        {0, {4, 100.0f / 3, 100.0f / 3}, {4, 200.0f / 3, 200.0f / 3}},
        {1, {4, 100.0f / 3, 100}, {0, 0, 0}},
        {2, {0, 0, 0}, {4, 200.0f / 3, 100}}, // only the rear is loaded
    };
    for (const Case &c : cases) {
        std::array<float, 3> front{}, rear{};
        ASSERT_EQ(VTResultDet(id, 1, c.part, front.data(), rear.data()), VT_OK);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(front[i], c.front[i], 1e-4) << int(c.part) << " front " << i;
            EXPECT_NEAR(rear[i], c.rear[i], 1e-4) << int(c.part) << " rear " << i;
        }
    }
    // Split after round(8 × 0.1) = 1 row: 10 + 20 in front (two cells: no surface).
    std::array<float, 3> front{}, rear{};
    ASSERT_EQ(VTResultRepart(id, 1, 0, 0.1f, front.data(), rear.data()), VT_OK);
    EXPECT_EQ(front, (std::array<float, 3>{0, 10, 10}));
    EXPECT_NEAR(rear[1], 90, 1e-4);
    EXPECT_EQ(rear[0], 6.0f); // 30, 40 and the four of the last row
}

TEST_F(ResultExportsTest, ZonesOfEachFootOverTheSequence)
{
    const int32_t id = storeTwoFoot();
    ASSERT_EQ(VTLoadData(id, nullptr), 20);
    VTRecordList *list = VTRecordListCreate();
    const auto record = [&](int i) {
        std::array<float, 6> r{};
        EXPECT_EQ(VTRecordListAt(list, i, r.data(), sizeof r), 24);
        return r;
    };
    // Mean from the load: 50 × (70 / 1150) kg per cell of 1 cm².
    const float loadMean = 50.0f * 70.0f / 1150.0f * 1000.0f;
    ASSERT_EQ(VTResultZone(0, 1, 1, 1, 8, 8, list), VT_OK);
    ASSERT_EQ(VTRecordListCount(list), 11);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(record(i)[0], float(4 + i)) << i;
    EXPECT_EQ(record(10)[0], 40.0f);
    EXPECT_NEAR(record(3)[2], loadMean, 1e-2);
    EXPECT_EQ(record(0)[3], 200.0f);
    EXPECT_FLOAT_EQ(record(0)[4], 1.5f);
    EXPECT_FLOAT_EQ(record(0)[5], 0.0f);

    ASSERT_EQ(VTResultZone(0, 2, 1, 1, 8, 8, list), VT_OK);
    ASSERT_EQ(VTRecordListCount(list), 11);
    EXPECT_EQ(record(0)[0], 14.0f);
    EXPECT_EQ(record(10)[0], 50.0f);

    // Two cells of the first row: a centre, no surface and so no mean.
    ASSERT_EQ(VTResultZone(0, 1, 1, 1, 1, 2, list), VT_OK);
    EXPECT_EQ(record(0), (std::array<float, 6>{0, 0, 0, 100, 0.5f, 0}));
    // Zones outside the plate, however far: no load, no centre.
    const std::array<float, 6> nothing{0, 0, 0, 0, -1, -1};
    ASSERT_EQ(VTResultZone(0, 1, 20, 20, 2, 2, list), VT_OK);
    EXPECT_EQ(record(0), nothing);
    // From far before the plate to far beyond it: the whole plate.
    ASSERT_EQ(VTResultZone(0, 1, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, list), VT_OK);
    EXPECT_EQ(record(0)[3], 200.0f);
    ASSERT_EQ(VTResultZone(0, 1, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, list), VT_OK);
    EXPECT_EQ(record(0), nothing);

    // Extended records of a static acquisition: the left half holds a third of the load.
    const int32_t still = store(vt::kKindStatic, 1, kSquarePlate, twoHalves());
    ASSERT_EQ(VTResultZoneExt(still, 0, 1, 1, 8, 4, list), VT_OK);
    ASSERT_EQ(VTRecordListCount(list), 1);
    std::array<float, 8> ext{};
    ASSERT_EQ(VTRecordListAt(list, 0, ext.data(), sizeof ext), 32);
    EXPECT_EQ(ext[0], 4.0f);
    EXPECT_NEAR(ext[6], 100.0f / 3, 1e-4);
    EXPECT_EQ(ext[7], 40.0f);
    ASSERT_EQ(VTResultZoneExt(id, 2, 1, 1, 8, 8, list), VT_OK);
    EXPECT_EQ(VTRecordListCount(list), 11);
    ASSERT_EQ(VTResultZoneExt(id, 0, 1, 1, 8, 8, list), VT_OK);
    EXPECT_EQ(VTRecordListCount(list), 22);
    EXPECT_EQ(VTResultZoneExt(id, 3, 1, 1, 8, 8, list), VT_ERR_BAD_ARGUMENT);
    VTRecordListFree(list);
}

TEST_F(ResultExportsTest, NoCurrentAcquisitionForZones)
{
    VTRecordList *list = VTRecordListCreate();
    EXPECT_EQ(VTResultZone(0, 1, 1, 1, 8, 8, list), VT_ERR_NO_ACQUISITION);
    EXPECT_EQ(VTRecordListCount(list), 0);
    EXPECT_TRUE(vt::messages::shown().value(0).startsWith(QStringLiteral("Acqui not loaded")));
    EXPECT_EQ(VTResultZone(0, 1, 1, 1, 8, 8, nullptr), VT_ERR_BAD_ARGUMENT);
    VTRecordListFree(list);
}

TEST_F(ResultExportsTest, MedialAndLateralZonesOfAFoot)
{
    const int32_t id = storeTwoFoot();
    // Image 21: rows 1-5 loaded over all 8 columns, 40 cells.
    std::array<float, 3> lateral{}, medial{};
    ASSERT_EQ(VTResultMedial(id, 15, 1, 0, 0, lateral.data(), medial.data()), VT_OK);
    EXPECT_EQ(lateral[0] + medial[0], 40.0f);
    EXPECT_GT(lateral[0], 0.0f);
    EXPECT_GT(medial[0], 0.0f);
    std::array<float, 3> first{}, second{};
    ASSERT_EQ(VTResultMedial(id, 15, 1, 1, 0, first.data(), second.data()), VT_OK);
    EXPECT_EQ(first, medial);
    EXPECT_EQ(second, lateral);
    // Split by the axis (X 3.5): columns 1-4 lateral for the left foot, 20 cells each.
    ASSERT_EQ(VTResultMedial(id, 15, 1, 0, 1, lateral.data(), medial.data()), VT_OK);
    EXPECT_EQ(lateral[0], 20.0f);
    EXPECT_EQ(medial[0], 20.0f);
    EXPECT_NEAR(lateral[2], 70.0 * 1000 * 1000 / 20 / 1150, 1e-2);

    const int32_t still = store(vt::kKindStatic, 1, kSquarePlate, twoHalves());
    lateral.fill(-1.0f);
    EXPECT_EQ(VTResultMedial(still, 1, 0, 0, 0, lateral.data(), medial.data()), VT_ERR_NO_RESULT);
    EXPECT_EQ(lateral, (std::array<float, 3>{0, 0, 0}));
}

TEST_F(ResultExportsTest, CentresOverTheSequence)
{
    const int32_t id = storeTwoFoot();
    EXPECT_EQ(VTGetCgCoord(id, 0, nullptr, 0), 20);
    // Three pairs asked of ten: the rest of the buffer stays untouched.
    std::vector<float> buffer(10, -7.0f);
    ASSERT_EQ(VTGetCgCoord(id, 1, buffer.data(), 3), 10);
    EXPECT_EQ(buffer, (std::vector<float>{1.5f, 0, 2, 0, 2.5f, 0, -7, -7, -7, -7}));
    // Image 11: row 1 and six cells of row 2.
    ASSERT_EQ(VTGetCgCoord(id, 2, buffer.data(), 1), 10);
    EXPECT_FLOAT_EQ(buffer[0], 43.0f / 14);
    EXPECT_FLOAT_EQ(buffer[1], 6.0f / 14);

    // Other kinds: the centre of each half.
    const int32_t still = store(vt::kKindStatic, 1, kSquarePlate, twoHalves());
    ASSERT_EQ(VTGetCgCoord(still, 1, buffer.data(), 5), 1);
    EXPECT_FLOAT_EQ(buffer[0], 0.6f);
    EXPECT_FLOAT_EQ(buffer[1], 0.7f);
    ASSERT_EQ(VTGetCgCoord(still, 2, buffer.data(), 5), 1);
    EXPECT_FLOAT_EQ(buffer[0], 5.5f);
    EXPECT_FLOAT_EQ(buffer[1], 7.0f);
    EXPECT_EQ(VTGetCgCoord(still, 0, nullptr, 2), VT_ERR_BAD_ARGUMENT);
}

TEST_F(ResultExportsTest, FootAxisAndItsTwoZones)
{
    const int32_t id = store(vt::kKindStatic, 1, kFootPlate, leftFootprint());
    std::array<float, 2> coefficients{};
    ASSERT_EQ(VTGetAxisCoeff(id, 1, 0, coefficients.data()), VT_OK);
    EXPECT_EQ(coefficients, (std::array<float, 2>{0.0f, 2.5f}));
    std::array<float, 4> points{};
    ASSERT_EQ(VTGetAxisPoints(id, 1, 0, points.data()), VT_OK);
    EXPECT_EQ(points, (std::array<float, 4>{2.5f, 0, 2.5f, 9}));
    EXPECT_EQ(vt::podo::recogniseFoot(vt::currentAcquisition()), vt::podo::kFootLeft);

    // Recognised as a left foot: lateral = the forefoot's columns 2-3, the midfoot and the
    // heel's column 3 (150 of 270); medial = the rest (120). Heaviest load: 270.
    std::array<float, 4> lateral{}, medial{};
    ASSERT_EQ(VTCalcResults2Zones(id, 1, 0, lateral.data(), medial.data()), VT_OK);
    EXPECT_EQ(lateral[0], 12.0f);
    EXPECT_NEAR(lateral[1], 100.0 * 150 / 270, 1e-4);
    EXPECT_NEAR(lateral[2], 20 * kCellPressure / 270, 1e-2);
    EXPECT_NEAR(lateral[3], 70.0 * 150 * 1000 / 12 / 270, 1e-2);
    EXPECT_EQ(medial[0], 9.0f);
    EXPECT_NEAR(medial[1], 100.0 * 120 / 270, 1e-4);
    EXPECT_NEAR(medial[3], 70.0 * 120 * 1000 / 9 / 270, 1e-2);

    // One loaded row has no axis.
    const int32_t flat =
        store(vt::kKindStatic, 1, kFootPlate, image(6, 10, {{1, 4, 90}, {2, 4, 90}}));
    coefficients.fill(-1.0f);
    EXPECT_EQ(VTGetAxisCoeff(flat, 1, 0, coefficients.data()), VT_ERR_NO_RESULT);
    EXPECT_EQ(coefficients, (std::array<float, 2>{0, 0}));
    EXPECT_EQ(VTCalcResults2Zones(flat, 1, 0, lateral.data(), medial.data()), VT_ERR_NO_RESULT);
}

TEST_F(ResultExportsTest, Refusals)
{
    const int32_t id = store(vt::kKindStatic, 1, kSquarePlate, twoHalves());
    std::array<float, 3> r{};
    EXPECT_EQ(VTResult(id + 100, 1, 0, r.data()), VT_ERR_RESULT_NOT_LOADABLE);
    EXPECT_EQ(VTResult(id, 1, 3, r.data()), VT_ERR_BAD_ARGUMENT);
    EXPECT_EQ(VTResult(id, 1, 0, nullptr), VT_ERR_BAD_ARGUMENT);
    EXPECT_EQ(VTResultDet(id, 1, 0, r.data(), nullptr), VT_ERR_BAD_ARGUMENT);
    std::array<float, 4> points{};
    EXPECT_EQ(VTGetAxisPoints(id + 100, 1, 0, points.data()), VT_ERR_RESULT_NOT_LOADABLE);
    ASSERT_EQ(VTExit(), VT_OK);
    EXPECT_EQ(VTResult(id, 1, 0, r.data()), VT_NOT_INITIALISED);
    EXPECT_EQ(VTGetCgCoord(id, 0, nullptr, 0), VT_NOT_INITIALISED);
}

} // namespace
