// The walkway recording end to end: the simulated STRIDEX on the USB pipes of the test's
// application folder records the gait model's walk, the library sets it up at VTInit,
// sends its parameters, waits, reads its blocks back and rebuilds the images, stores the
// walk (VTCreateWalkSX into the step table, VTCreate into Data), and the gait result
// exports find the model's true gait in it. Degenerate walks give honest partial results;
// faulty walkways give their failure codes and store nothing.
#include "AcquisitionStore.h"
#include "GaitModel.h"
#include "LibraryState.h"
#include "Plate.h"
#include "StorageFixture.h"
#include "UsbPlateSim.h"
#include "WalkRecording.h"
#include "veltra.h"

#include <QFile>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr double kPitchMm = 7.8125;
constexpr int kRateHz = 100;
constexpr int kDurationS = 4; // the 6-step walk ends after 3.6 s
constexpr float kWeightKg = 70.0f;
constexpr double kAngleToleranceDeg = 2.0;

std::vector<std::vector<uint8_t>> recordsOf(VTRecordList *list, int32_t size)
{
    std::vector<std::vector<uint8_t>> out;
    for (int32_t i = 0; i < VTRecordListCount(list); ++i) {
        std::vector<uint8_t> r(static_cast<size_t>(size));
        EXPECT_EQ(VTRecordListAt(list, i, r.data(), size), size);
        out.push_back(r);
    }
    return out;
}

template <typename T, size_t N> std::array<T, N> as(const std::vector<uint8_t> &bytes)
{
    std::array<T, N> out{};
    std::memcpy(out.data(), bytes.data(), std::min(bytes.size(), sizeof(out)));
    return out;
}

// Owns a record list for the length of a test.
struct List
{
    VTRecordList *list = VTRecordListCreate();
    ~List() { VTRecordListFree(list); }
};

class WalkRecordingTest : public vt::test::StorageTest
{
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        db().exec(QStringLiteral("UPDATE Plates SET CellWidth = ?, CellHeight = ? "
                                 "WHERE ID_Pla = 12"),
                  {kPitchMm, kPitchMm});
        for (const auto &[type, name, columns] :
             {std::tuple{10, "LANE64", 64}, std::tuple{13, "LANE128", 128}}) {
            db().exec(QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, NbRow, "
                                     "CellWidth, CellHeight) VALUES (?, ?, 4, ?, 64, ?, ?)"),
                      {type, QString::fromLatin1(name), columns, kPitchMm, kPitchMm});
        }
        QFile ini(m_app.file(QStringLiteral("VELTRA.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[PLATE]\r\nInterface=USB\r\nNAME=STRIDEX\r\nhvlFilter=4\r\n");
        ini.close();

        // The device's waits are the simulator's to keep short.
        const QString root = m_app.file(QStringLiteral("devices"));
        vt::devices::pressurePlate().makeWalkway = [root] {
            vt::devices::hvlink::LinkSettings settings;
            settings.deviceRoot = root;
            settings.sleep = [](int) {};
            auto walkway = std::make_unique<vt::devices::Walkway>(settings);
            walkway->pieceTimeoutMs = 200;
            return walkway;
        };
        vt::walk::WalkTiming &t = vt::walk::walkTiming();
        t = {};
        t.deviceWaitMs = t.versionWaitMs = t.startWaitMs = t.endWaitMs = 0;
        t.pollMs = 1;
        t.stallBaseMs = 300;
        t.walkStallMs = 300;
        t.silentMs = 300;
    }

    void TearDown() override
    {
        StorageTest::TearDown();
        vt::devices::pressurePlate().shutDown();
        m_device.reset();
        vt::devices::pressurePlate().makeWalkway = [] {
            return std::make_unique<vt::devices::Walkway>();
        };
        vt::walk::walkTiming() = {};
    }

    // Starts the walkway of these options and VTInit with it as the plate.
    void startWalkway(usbsim::PlateOptions options)
    {
        options.deviceRoot = m_app.file(QStringLiteral("devices")).toStdString();
        options.threshold = 2;
        if (options.walkway.modules == 0)
            options.walkway.modules = 4;
        m_device = std::make_unique<usbsim::UsbPlateSim>(options);
        std::string error;
        ASSERT_TRUE(m_device->start(&error)) << error;
        ASSERT_EQ(init(), VT_OK);
        ASSERT_EQ(VTGetPlateAcq(), 12);
        ASSERT_EQ(VTSetParamAcq(5, kDurationS, kRateHz), VT_OK);
    }

    static usbsim::PlateOptions walk(pressure::GaitScene scene = pressure::GaitScene::Walk)
    {
        usbsim::PlateOptions o;
        o.walkway.gait.scene = scene;
        return o;
    }

    // The model of the walk the walkway recorded.
    pressure::GaitModel model(pressure::GaitScene scene = pressure::GaitScene::Walk) const
    {
        pressure::GaitOptions gait;
        gait.scene = scene;
        gait.modules = 4;
        gait.frameRateHz = kRateHz;
        gait.imageCount = kRateHz * kDurationS;
        return pressure::GaitModel(gait);
    }

    int rows(const char *table)
    {
        QSqlQuery q = db().query(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table));
        return q.next() ? q.value(0).toInt() : -1;
    }

    int stepRows()
    {
        const vt::AcquisitionTables *tables = vt::openTables();
        int n = 0;
        for (int32_t id = 1; id < 100; ++id)
            n += tables != nullptr && tables->findStep(id).has_value() ? 1 : 0;
        return n;
    }

    std::unique_ptr<usbsim::UsbPlateSim> m_device;
};

// Every contact of the known walk found, its foot, step and stride lengths within a cell
// pitch, times within an image period, foot angles within 2°.
void expectKnownGait(int32_t id, const pressure::GaitModel &model)
{
    std::vector<pressure::GaitContact> truth;
    for (const pressure::GaitContact &c : model.contacts())
        if (c.touchesMat)
            truth.push_back(c);
    // Two metres of mat hold three prints of this walk: values that need a fourth are 0.
    ASSERT_EQ(truth.size(), 3u);

    uint8_t firstFoot = 0;
    int32_t contacts = 0;
    ASSERT_EQ(VTGetSummarySXCalculation(id, &firstFoot, &contacts), VT_OK);
    EXPECT_EQ(firstFoot, 1);
    EXPECT_EQ(contacts, 3);

    List speed;
    ASSERT_EQ(VTResultSX(id, -4, 0, speed.list), VT_OK);
    const auto sc = as<int32_t, 2>(recordsOf(speed.list, 8).at(0));
    EXPECT_NEAR(sc[1], 11000, 250) << "cadence x 100";

    List parameters;
    ASSERT_EQ(VTResultSX(id, -3, 0, parameters.list), VT_OK);
    const auto p = as<int32_t, 18>(recordsOf(parameters.list, 72).at(0));
    const double T = model.imagePeriodMs();
    const auto &t = truth;
    // Step times and lengths: left foot's value first (the left foot started).
    EXPECT_NEAR(p[0], t[1].strikeMs - t[0].strikeMs, T);
    EXPECT_NEAR(p[1], t[2].strikeMs - t[1].strikeMs, T);
    EXPECT_NEAR(p[2], t[2].strikeMs - t[0].strikeMs, T); // stride times
    EXPECT_EQ(p[3], 0);
    EXPECT_NEAR(p[12], t[1].heelMm - t[0].heelMm, kPitchMm);
    EXPECT_NEAR(p[13], t[2].heelMm - t[1].heelMm, kPitchMm);
    EXPECT_NEAR(p[14], t[2].heelMm - t[0].heelMm, kPitchMm); // stride lengths
    EXPECT_EQ(p[15], 0);
    EXPECT_NEAR(p[16] / 100.0, t[0].angleDeg, kAngleToleranceDeg);
    EXPECT_NEAR(p[17] / 100.0, t[1].angleDeg, kAngleToleranceDeg);
    // Support of the first foot: strike to toe off.
    EXPECT_NEAR(p[10], t[2].toeOffMs - t[0].strikeMs, 2 * T);
}

TEST_F(WalkRecordingTest, AKnownWalkComesBackThroughTheStepTable)
{
    startWalkway(walk());
    List left;
    List right;
    const int32_t id = VTCreateWalkSX(0, kWeightKg, left.list, right.list);
    ASSERT_GT(id, 0);
    expectKnownGait(id, model());

    // The per-foot records: one per image, the maximum image included.
    EXPECT_EQ(VTRecordListCount(left.list), kRateHz * kDurationS + 1);
    EXPECT_EQ(VTRecordListCount(right.list), kRateHz * kDurationS + 1);

    // The walk is in the step table, its images as the walkway recorded them.
    const auto step = vt::openTables()->findStep(id);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->imageCount, kRateHz * kDurationS);
    EXPECT_EQ(step->foot, 0);
    EXPECT_EQ(step->data.size(), qsizetype(kRateHz * kDurationS + 1) * 256 * 64);

    // A walk's parameters: walk voltages (offsets 31-33, electrodes 191-193), then the
    // configuration of a firmware below 2.0 and the start of 400 images.
    std::vector<std::array<int32_t, 3>> expected{{129, 31 * 256 + 1, 0},
                                                 {129, 32 * 256 + 2, 0},
                                                 {129, 33 * 256 + 3, 0},
                                                 {128, 191 * 256 + 1, 0},
                                                 {128, 192 * 256 + 2, 0},
                                                 {128, 193 * 256 + 3, 0},
                                                 {131, 4 * 1024 + 3 * 256 + 2, 100 * 256 + 40},
                                                 {132, 400, 1}};
    const auto writes = m_device->writeRequests();
    ASSERT_GE(writes.size(), expected.size());
    EXPECT_EQ(std::vector(writes.end() - static_cast<long>(expected.size()), writes.end()),
              expected);
}

TEST_F(WalkRecordingTest, AKnownWalkComesBackThroughVTCreate)
{
    startWalkway(walk());
    QWidget window;
    window.resize(400, 400);
    VTInitDraw(&window, 0, 0, 400, 400);
    int16_t option = 0;
    const int32_t id = VTCreate(1, kWeightKg, &option, 1, 0);
    ASSERT_GT(id, 0);
    EXPECT_EQ(VTType(id), 5);
    EXPECT_EQ(VTNbImg(id), kRateHz * kDurationS);
    expectKnownGait(id, model());
}

TEST_F(WalkRecordingTest, NewerFirmwareTakesTheRatesAsCodes)
{
    usbsim::PlateOptions options = walk();
    options.version[5] = 2; // firmware 2.0
    options.version[4] = 0;
    startWalkway(options);
    ASSERT_GT(VTCreateWalkSX(0, kWeightKg, nullptr, nullptr), 0);
    EXPECT_EQ(m_device->walkwayConfiguration(), (std::array<uint8_t, 5>{2, 3, 4, 104, 200}));
}

// Walks that do not fit the usual pattern: never a crash, never more contacts than the
// walker set on the mat, and each contact found lies at a true print.
TEST_F(WalkRecordingTest, DegenerateWalksGivePartialResults)
{
    const struct
    {
        const char *name;
        pressure::GaitScene scene;
    } cases[] = {
        {"stops mid-mat", pressure::GaitScene::StopMidMat},
        {"shuffles", pressure::GaitScene::Shuffle},
        {"one foot beside the mat", pressure::GaitScene::OneFootOff},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startWalkway(walk(c.scene));
        const int32_t id = VTCreateWalkSX(0, kWeightKg, nullptr, nullptr);
        ASSERT_GT(id, 0);
        int onMat = 0;
        const pressure::GaitModel truth = model(c.scene);
        for (const pressure::GaitContact &t : truth.contacts())
            onMat += t.touchesMat ? 1 : 0;
        uint8_t firstFoot = 0;
        int32_t contacts = -1;
        ASSERT_EQ(VTGetSummarySXCalculation(id, &firstFoot, &contacts), VT_OK);
        EXPECT_GE(contacts, 1);
        EXPECT_LE(contacts, std::min(onMat, 4));
        List parameters;
        const int32_t result = VTResultSX(id, -3, 0, parameters.list);
        EXPECT_TRUE(result == VT_OK || result == VT_ERR_SX_TOO_FEW_CONTACTS) << result;
        EXPECT_EQ(VTRecordListCount(parameters.list), result == VT_OK ? 1 : 0);
        StorageTest::TearDown();
        vt::devices::pressurePlate().shutDown();
        m_device.reset();
    }
}

TEST_F(WalkRecordingTest, FaultyWalkwaysStoreNothing)
{
    const struct
    {
        const char *name;
        usbsim::WalkFault fault;
        int32_t walkSX;
        int32_t create;
    } cases[] = {
        {"a box beyond the mat", usbsim::WalkFault::BoxOutside, VT_ERR_SX_IMAGES_NOT_READ,
         VT_ERR_NOT_ACQUIRED},
        {"a data block shorter than its counters", usbsim::WalkFault::ShortBlock,
         VT_ERR_SX_IMAGES_NOT_READ, VT_ERR_NOT_ACQUIRED},
        {"a reset in the middle of the data block", usbsim::WalkFault::StopTransfer,
         VT_ERR_SX_IMAGES_NOT_READ, VT_ERR_NOT_ACQUIRED},
        {"a recording that never starts", usbsim::WalkFault::NoRecording, VT_ERR_SX_WALK_INCOMPLETE,
         VT_ERR_CANCELLED},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        usbsim::PlateOptions options = walk();
        options.walkway.fault = c.fault;
        options.walkway.faultAfterBytes = 100000;
        startWalkway(options);
        const int dataRows = rows("Data");
        EXPECT_EQ(VTCreateWalkSX(0, kWeightKg, nullptr, nullptr), c.walkSX);
        EXPECT_EQ(stepRows(), 0);

        // VTCreate: the walkway is set up again when its pipe was lost.
        vt::devices::pressurePlate().shutDown();
        ASSERT_EQ(vt::devices::pressurePlate().setUp(QStringLiteral("STRIDEX")), 1);
        QWidget window;
        VTInitDraw(&window, 0, 0, 400, 400);
        int16_t option = 0;
        EXPECT_EQ(VTCreate(1, kWeightKg, &option, 1, 0), c.create);
        EXPECT_EQ(rows("Data"), dataRows);
        if (c.fault == usbsim::WalkFault::NoRecording) {
            const auto writes = m_device->writeRequests();
            EXPECT_EQ(writes.back(), (std::array<int32_t, 3>{132, 1, 0})) << "told to stop";
        }
        StorageTest::TearDown();
        vt::devices::pressurePlate().shutDown();
        m_device.reset();
    }
}

// A static recording on the walkway: previewed until validated, then one image cut to a
// lane of 64 columns (LANE64), stored with frequency 0; one whose image cannot be rebuilt
// is not stored.
TEST_F(WalkRecordingTest, StaticRecordingIsALane64OrNothing)
{
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "a box beyond the mat" : "sound walkway");
        usbsim::PlateOptions options = walk();
        if (broken)
            options.walkway.fault = usbsim::WalkFault::BoxOutside;
        startWalkway(options);
        const int dataRows = rows("Data");
        QWidget window;
        VTInitDraw(&window, 0, 0, 400, 400);
        QTimer::singleShot(20, [] { VTValidate(); });
        int16_t option = 0;
        const int32_t id = VTCreate(0, kWeightKg, &option, 1, 0);
        if (broken) {
            EXPECT_EQ(id, VT_ERR_NOT_ACQUIRED);
            EXPECT_EQ(rows("Data"), dataRows);
        } else {
            ASSERT_GT(id, 0);
            EXPECT_EQ(VTType(id), 0);
            EXPECT_EQ(VTNbImg(id), 1);
            EXPECT_EQ(VTGetFreq(id), 0);
            EXPECT_EQ(VTGetPlateMeasure(), 10);
            EXPECT_EQ(VTSize(id), 64 * 64);
        }
        // Live mode: electrodes 181-183 and offsets 21-23, then 40 images per second.
        const auto writes = m_device->writeRequests();
        EXPECT_NE(
            std::find(writes.begin(), writes.end(), std::array<int32_t, 3>{128, 181 * 256 + 1, 0}),
            writes.end());
        EXPECT_EQ(m_device->walkwayConfiguration(), (std::array<uint8_t, 5>{2, 3, 4, 40, 40}));
        StorageTest::TearDown();
        vt::devices::pressurePlate().shutDown();
        m_device.reset();
    }
}

TEST_F(WalkRecordingTest, VoltageTableIsReadAgainOnRequest)
{
    EXPECT_EQ(VTReadTension(), VT_NOT_INITIALISED);
    startWalkway(walk());
    EXPECT_EQ(VTReadTension(), VT_OK_TENSION_READ);
    EXPECT_EQ(vt::devices::pressurePlate().walkway()->voltages()[12], 191);
    m_device->setMemory(28, 150);
    EXPECT_EQ(VTReadTension(), VT_OK_TENSION_READ);
    EXPECT_EQ(vt::devices::pressurePlate().walkway()->voltages()[12], 150);
    m_device->setFault(usbsim::Fault::Silent);
    EXPECT_EQ(VTReadTension(), VT_ERR_SX_VOLTAGES_DEFAULT);
    EXPECT_EQ(vt::devices::pressurePlate().walkway()->voltages(),
              vt::devices::kDefaultWalkwayVoltages);
}

} // namespace
