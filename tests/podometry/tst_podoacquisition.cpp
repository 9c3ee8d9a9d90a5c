// The podometric acquisitions against the simulated HVLQUAD plate: each kind stores a row
// whose images are the plate's, the host's buttons during the preview, the busy rule, the
// steps, and a plate that vanishes or never answers.
#include "AcquisitionStore.h"
#include "AcquisitionTables.h"
#include "AliasRegistry.h"
#include "Database.h"
#include "ImageStream.h"
#include "LibrarySchema.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "Plate.h"
#include "PlateModels.h"
#include "PodoAcquisition.h"
#include "SchemaRegistry.h"
#include "TestSupport.h"
#include "TrialStore.h"
#include "UsbPlateSim.h"
#include "veltra.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using vt::devices::pressurePlate;

constexpr int kSide = 48;
// One byte per cell, so this is also the size in bytes of one stored image: 48 × 48 = 2304.
constexpr int kCells = kSide * kSide;
constexpr float kWeightKg = 71.5f;

// An image the HVLQUAD corrections leave as it is: a block of 40 with one cell of 80.
std::vector<uint8_t> footprint()
{
    std::vector<uint8_t> image(kCells, 0);
    for (int r = 20; r < 30; ++r) {
        for (int c = 15; c < 25; ++c)
            image[size_t(r * kSide + c)] = 40;
    }
    // This cell lies inside the block and is the highest value of the image, so it sets the scale
    // when the image is stretched.
    image[size_t(24 * kSide + 20)] = 80;
    return image;
}

// The same stretched to the full scale, as the plate's images are stored.
std::vector<uint8_t> footprintNormalised()
{
    std::vector<uint8_t> image = footprint();
    for (uint8_t &v : image) {
        if (v == 40)
            v = 128; // round(40 × 255 / 80)
        else if (v == 80)
            v = 255;
    }
    return image;
}

// VTCreate blocks the test's thread but keeps its events running, so a test arms its button
// presses with after() and then calls create(). The library, the plate and the engine hooks are
// process-wide: SetUp prepares them and TearDown has to leave them usable for the next test.
// Neither the simulator nor the library is started here, because tests differ in the scene, the
// settings and whether a plate exists at all; they call startSim() and init() themselves.
class PodoAcquisitionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vt::state().relocate(m_app.path());
        const QString data = m_app.file(QStringLiteral("clinic"));
        vt::storage::Connection c;
        QString error;
        ASSERT_TRUE(c.open(vt::storage::databaseFile(data), true, &error)) << error.toStdString();
        vt::storage::SchemaRegistry registry;
        registry.add(vt::storage::librarySchema());
        ASSERT_TRUE(vt::storage::applySchema(c, registry, &error)) << error.toStdString();
        // The plate rows come from the library's own model list, so the type numbers and grid
        // sizes in the database agree with those the code uses.
        for (const vt::PlateModel &m : vt::plateModels()) {
            c.exec(QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, NbRow, "
                                  "CellWidth, CellHeight) VALUES (?, ?, 4, ?, ?, 8.47, 8.47)"),
                   {m.typeNumber, QString::fromLatin1(m.name), m.columns, m.rows});
        }
        c.close();
        ASSERT_TRUE(
            vt::storage::AliasRegistry(m_app.path()).setFolder(QStringLiteral("EQUORIX"), data));
        auto &plate = pressurePlate();
        plate.timing = {0, 0, 0, 500, 0, 0, 100, 0};
        const QString root = m_app.file(QStringLiteral("devices"));
        // The plate calls this after SetUp has returned, so the folder is captured by value. The
        // link looks for its devices in the same folder where startSim() puts the simulated one,
        // and its sleep does nothing, which keeps the tests from waiting on real delays.
        plate.makeLink = [root] {
            vt::devices::hvlink::LinkSettings s;
            s.deviceRoot = root;
            s.waitMs = 0;
            s.memoryWriteGapMs = 0;
            s.sleep = [](int) {};
            return vt::devices::makeUsbPlateLink(s);
        };
        auto &timing = vt::podo::engineTiming();
        timing.playGapMs = 0;
        timing.playEndMs = 0;
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 400);
    }

    // The order matters. VTExit is refused while a step series is open, so the idle flag is forced
    // first; otherwise a test that failed in mid-series would leave the library open for the next
    // one. The plate is shut down before the simulator behind it goes away.
    void TearDown() override
    {
        vt::state().acquisitionIdle = true;
        VTExit();
        pressurePlate().shutDown();
        pressurePlate().quadrix = {};
        // Tests replace drawImage with lambdas that hold references to their local variables.
        // Those variables are gone by now, so the saved calls must be put back before anything
        // draws again.
        vt::podo::engineCalls() = m_calls;
        vt::messages::reset();
        m_sim.reset();
    }

    // May be called again to plug a plate back in. The new simulator is constructed before the
    // assignment destroys the old one, so a test that replaces a plate resets m_sim first, and two
    // simulators never share the device folder.
    void startSim(usbsim::Scene scene = usbsim::Scene::TwoFeet)
    {
        usbsim::PlateOptions o;
        o.deviceRoot = m_app.file(QStringLiteral("devices")).toStdString();
        o.size = kSide;
        o.noise = false;
        o.scene = scene;
        m_sim = std::make_unique<usbsim::UsbPlateSim>(o);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
    }

    // The settings are written before VTInit because they name the interface and the plate to use.
    // A failed ASSERT leaves this helper but not the calling test.
    void init(const QByteArray &ini = "[PLATE]\nInterface=USB\nNAME=HVLQUAD\n")
    {
        m_app.write(QStringLiteral("VELTRA.INI"), ini);
        ASSERT_EQ(VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_PARAM_DYN | VT_OPT_PARAM_POS), 1);
        VTInitDraw(m_window.get(), 0, 0, 400, 400);
    }

    // Runs action after ms on this thread, while an export keeps the events running.
    static void after(int ms, std::function<void()> action)
    {
        // Nothing fires until an event loop runs on this thread, so the action must be armed
        // before the blocking call it is meant for. A local variable captured by reference must
        // still exist when the delay ends.
        QTimer::singleShot(ms, std::move(action));
    }

    // VTCreate takes the option by pointer, so the value goes through a member that the test can
    // read again afterwards. The dialog test calls VTCreate directly, because it needs other final
    // arguments than the 1, 0 used here.
    int32_t create(uint8_t kind, int16_t option = 0)
    {
        m_option = option;
        return VTCreate(kind, kWeightKg, &m_option, 1, 0);
    }

    // Reads through the tables the library has open, so it needs a successful init() and no VTExit
    // since.
    std::optional<vt::DataRow> row(int32_t id) { return vt::openTables()->findData(id); }
    int dataRows()
    {
        QSqlQuery q =
            vt::openTables()->connection().query(QStringLiteral("SELECT COUNT(*) FROM Data"));
        // A query that yields no row gives -1, which no expected count can match, so a failed
        // query is not taken for an empty table.
        return q.next() ? q.value(0).toInt() : -1;
    }

    void screenshot(QWidget &w, const QString &name)
    {
        // Saving does not create missing folders, so the folder is made first. The result of the
        // save is not checked: a missing picture does not fail a test.
        QDir().mkpath(QStringLiteral(VT_BIN_DIR "/../screenshots"));
        w.grab().save(QStringLiteral(VT_BIN_DIR "/../screenshots/%1.png").arg(name));
    }

    // Declared first and therefore destroyed last, so the folder outlasts the simulator and the
    // window.
    vt::test::TempAppFolder m_app;
    std::unique_ptr<usbsim::UsbPlateSim> m_sim;
    std::unique_ptr<QWidget> m_window;
    int16_t m_option = 0;
    // Copied when the fixture is constructed, before a test can replace any of the calls; TearDown
    // restores this copy.
    vt::podo::EngineCalls m_calls = vt::podo::engineCalls();
};

TEST_F(PodoAcquisitionTest, StaticImageIsStoredAsThePlateGaveIt)
{
    startSim();
    init();
    m_sim->setImageOverride(footprint());
    int previews = 0;
    vt::podo::engineCalls().drawImage = [&](QWidget *, const vt::TAcqui &, int32_t) { ++previews; };
    // The preview runs until this validation. It is armed before create(), which does not return
    // until the acquisition has ended.
    after(50, [] { VTValidate(); });
    const int32_t id = create(0);
    ASSERT_GT(id, 0);
    EXPECT_GT(previews, 0);
    const auto r = row(id);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, 0);
    EXPECT_EQ(r->imageCount, 1);
    EXPECT_EQ(r->imageSize, kCells);
    EXPECT_EQ(r->plateType, vt::kPlateHvlQuad);
    EXPECT_EQ(r->frequencyHz, 0);
    EXPECT_FLOAT_EQ(float(r->weight), kWeightKg);
    // The temporary vector lives until the end of this statement, and QByteArray copies the bytes,
    // so the pointer does not outlive its data.
    const QByteArray expected(reinterpret_cast<const char *>(footprintNormalised().data()), kCells);
    EXPECT_EQ(r->data, expected);
    EXPECT_EQ(m_option, 0);
    EXPECT_TRUE(vt::state().acquisitionIdle.load());
}

// A window of the library reads its own images: the host's current acquisition stays.
TEST_F(PodoAcquisitionTest, AStaticImageReadAsideLeavesTheCurrentAcquisition)
{
    startSim();
    init();
    m_sim->setImageOverride(footprint());
    vt::TAcqui &current = vt::currentAcquisition();
    // The id and the seven bytes are marks that no plate image could produce, since an image has
    // 2304 bytes. Any write to the current acquisition would therefore show.
    current.id = 42;
    current.images = QByteArray(7, '\1');

    vt::TAcqui aside;
    ASSERT_TRUE(vt::podo::readStaticImage(aside));
    EXPECT_TRUE(aside.valid);
    EXPECT_EQ(aside.kind, 0);
    EXPECT_EQ(aside.imageCount, 1);
    EXPECT_EQ(aside.plate.typeNumber, vt::kPlateHvlQuad);
    EXPECT_EQ(aside.images,
              QByteArray(reinterpret_cast<const char *>(footprintNormalised().data()), kCells));
    EXPECT_EQ(current.id, 42);
    EXPECT_EQ(current.images, QByteArray(7, '\1'));

    // The acquisition still says valid from the first read, so this also shows that a failed read
    // clears the flag instead of leaving the old answer.
    m_sim->setFault(usbsim::Fault::Vanish);
    EXPECT_FALSE(vt::podo::readStaticImage(aside));
    EXPECT_FALSE(aside.valid);
}

TEST_F(PodoAcquisitionTest, TheHostsOptionCentresTheStaticImage)
{
    m_app.write(QStringLiteral("Pedora.INI"), "[Options]\ncbCenterSta_Checked=True\n");
    startSim();
    init();
    m_sim->setImageOverride(footprint());
    after(20, [] { VTValidate(); });
    const int32_t id = create(0);
    ASSERT_GT(id, 0);
    // Rows 20..29 go to 19..28 (trunc((47 + 20 - 29) / 2) = 19), columns 15..24 to 19..28.
    std::vector<uint8_t> centred(kCells, 0);
    const std::vector<uint8_t> stored = footprintNormalised();
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            // The source of each centred cell is one row lower and four columns to the left: cell
            // (19, 19) comes from (20, 15). The shift can leave the image only at the bottom and
            // at the left, so those two sides alone are tested, and cells without a source stay 0.
            const int fromR = r + 1;
            const int fromC = c - 4;
            if (fromR < kSide && fromC >= 0)
                centred[size_t(r * kSide + c)] = stored[size_t(fromR * kSide + fromC)];
        }
    }
    const auto r = row(id);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->data, QByteArray(reinterpret_cast<const char *>(centred.data()), kCells));
}

TEST_F(PodoAcquisitionTest, PositionalSequenceAndItsMaximumImageAlone)
{
    startSim();
    init();
    m_sim->setImageOverride(footprint());
    // One second at 10 images per second gives the 10 images counted below.
    ASSERT_EQ(VTSetParamAcq(2, 1, 10), 1);

    after(20, [] { VTValidate(); });
    const int32_t id = create(2);
    ASSERT_GT(id, 0);
    auto r = row(id);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, 2);
    EXPECT_EQ(r->imageCount, 10);
    EXPECT_EQ(r->frequencyHz, 10);
    // The row holds the 10 images and one more, their maximum. The plate shows the same image
    // throughout, so the maximum equals each of them and all 11 can be compared with one.
    ASSERT_EQ(r->data.size(), 11 * kCells);
    const QByteArray one(reinterpret_cast<const char *>(footprintNormalised().data()), kCells);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(r->data.mid(i * kCells, kCells), one) << "image " << i;

    after(20, [] { VTValidate(); });
    // With the option 200 the maximum image is stored alone, as a static row: kind 0, one image
    // and no frequency.
    const int32_t maxOnly = create(2, 200);
    ASSERT_GT(maxOnly, 0);
    r = row(maxOnly);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, 0);
    EXPECT_EQ(r->imageCount, 1);
    EXPECT_EQ(r->frequencyHz, 0);
    EXPECT_EQ(r->data, one);
}

TEST_F(PodoAcquisitionTest, TwoFeetAreCapturedFromTheirContactAndTrimmed)
{
    startSim(usbsim::Scene::Step);
    init();
    ASSERT_EQ(VTSetParamAcq(1, 1, 20), 1);
    // No validation is armed: each foot's contact starts its own capture.
    const int32_t id = create(1);
    ASSERT_GT(id, 0);
    const auto r = row(id);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, 1);
    EXPECT_EQ(r->frequencyHz, 20);
    EXPECT_EQ(r->imageCount % 2, 0);
    EXPECT_GE(r->imageCount, 2);
    // One second per foot at 20 images per second allows at most 2 × 20 = 40; trimming can leave
    // fewer, but an even number.
    EXPECT_LE(r->imageCount, 40);
    ASSERT_EQ(r->data.size(), qsizetype(r->imageCount + 2) * kCells);
    // Each foot's first image is its contact: at least NbStart loaded cells.
    const auto *cells = reinterpret_cast<const uint8_t *>(r->data.constData());
    // The images of the two feet follow each other in equal halves, so the second foot starts at
    // imageCount / 2. With 30 images, for example, the contacts are images 0 and 15.
    for (int first : {0, r->imageCount / 2}) {
        int loaded = 0;
        for (int c = 1; c < kCells; ++c)
            loaded += cells[size_t(first) * kCells + size_t(c)] > 7 ? 1 : 0;
        EXPECT_GE(loaded, 5) << "image " << first;
    }
    const QStringList shown = vt::messages::shown();
    EXPECT_TRUE(shown.contains(QStringLiteral("Attente pied gauche")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Attente pied droit")));
    EXPECT_EQ(shown.count(QStringLiteral("L'acquisition est-elle correcte ?")), 2);
}

TEST_F(PodoAcquisitionTest, CancelPauseAndTheBusyRuleFromTheHostsButtons)
{
    startSim();
    init();
    m_sim->setImageOverride(footprint());

    // Cancel during the preview: -3, nothing stored.
    int32_t during = 0;
    int32_t stepDuring = 0;
    int32_t paramsDuring = 0;
    // These calls are made from inside the running acquisition, on the same thread. The cancel
    // comes last, so that the three before it meet a preview that is still going on.
    after(30, [&] {
        int16_t option = 0;
        during = VTCreate(0, 1.0f, &option, 1, 0);
        uint8_t foot = 0;
        stepDuring = VTCreateStepDyn(1, 1.0f, &foot, nullptr, 1);
        paramsDuring = VTSetParamAcq(1, 1, 20);
        VTCancel();
    });
    EXPECT_EQ(create(0), VT_ERR_CANCELLED);
    EXPECT_EQ(during, VT_BUSY);
    EXPECT_EQ(stepDuring, VT_BUSY);
    EXPECT_EQ(paramsDuring, VT_BUSY);
    EXPECT_EQ(dataRows(), 0);

    // Pause holds the preview: a validation waits for the pause to be released.
    bool returned = false;
    bool stillPreviewing = false;
    after(20, [] {
        EXPECT_EQ(VTPause(), 1);
        VTValidate();
    });
    // If the paused preview had accepted the validation, create() would have returned and set the
    // flag before this timer was due, or the timer would not have run in it at all; either way
    // stillPreviewing would stay false. VTPause toggles: 1 when it pauses, 0 when it releases.
    after(200, [&] {
        stillPreviewing = !returned;
        EXPECT_EQ(VTPause(), 0);
    });
    const int32_t id = create(0);
    returned = true;
    EXPECT_TRUE(stillPreviewing);
    EXPECT_GT(id, 0);
    EXPECT_EQ(dataRows(), 1);
}

TEST_F(PodoAcquisitionTest, AStepSeriesKeepsTheLibraryBusyUntilCancelled)
{
    startSim(usbsim::Scene::Step);
    init();
    ASSERT_EQ(VTSetParamAcq(1, 1, 10), 1);
    VTRecordList *list = VTRecordListCreate();
    // 9 is a value the call is not expected to give, so the check for 2 proves that the foot was
    // written.
    uint8_t foot = 9;
    const int32_t left = VTCreateStepDyn(1, kWeightKg, &foot, list, 1);
    ASSERT_GT(left, 0);
    EXPECT_EQ(foot, 2) << "the simulated step is a right foot";
    // One second at 10 images per second adds 10 records. The second step appends to the same
    // list, which then holds 20.
    ASSERT_EQ(VTRecordListCount(list), 10);
    // The step's first image is its contact: a loaded surface and pressures.
    float record[3] = {};
    ASSERT_EQ(VTRecordListAt(list, 0, record, sizeof record), int32_t(sizeof record));
    EXPECT_GT(record[0], 0.0f);
    EXPECT_GT(record[1], 0.0f);
    EXPECT_GT(record[2], 0.0f);
    const int32_t right = VTCreateStepDyn(0, kWeightKg, &foot, list, 1);
    ASSERT_GT(right, 0);
    EXPECT_EQ(VTRecordListCount(list), 20);
    // The list belongs to the caller and is freed here, while the steps stay in the library: the
    // calls below still find them by their ids.
    VTRecordListFree(list);

    // No capture is running at this point. The open series alone makes the library refuse another
    // acquisition and its own exit.
    EXPECT_EQ(create(0), VT_BUSY);
    EXPECT_EQ(VTExit(), VT_ERR_EXIT_REFUSED);

    EXPECT_EQ(VTModifyStepDyn(1, left, 0), 1);
    EXPECT_EQ(VTModifyStepDyn(2, left, 0), 1);
    // Operation 4 joins the two steps into one dynamic row of at most 2 × 10 images, stored with
    // two further images as for a normal two-foot capture.
    const int32_t assembled = VTModifyStepDyn(4, left, right);
    ASSERT_GT(assembled, 0);
    const auto r = row(assembled);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, 1);
    EXPECT_LE(r->imageCount, 20);
    EXPECT_EQ(r->data.size(), qsizetype(r->imageCount + 2) * kCells);
    EXPECT_EQ(VTModifyStepDyn(4, left, right + 100), VT_ERR_NO_STEP);
    // Operation 5 stores a single step as a row of its own, of kind 5.
    const int32_t sequence = VTModifyStepDyn(5, right, 0);
    ASSERT_GT(sequence, 0);
    EXPECT_EQ(row(sequence)->kind, 5);
    // After operation 0 the step can no longer be found, so the next operation on the same id
    // answers that there is none.
    EXPECT_EQ(VTModifyStepDyn(0, right, 0), 1);
    EXPECT_EQ(VTModifyStepDyn(3, right, 0), VT_ERR_NO_STEP);

    // Ends the series. Without it the static acquisition below would be answered with VT_BUSY, as
    // above.
    VTCancel();
    m_sim->setScene(usbsim::Scene::TwoFeet);
    after(20, [] { VTValidate(); });
    EXPECT_GT(create(0), 0);
}

TEST_F(PodoAcquisitionTest, APlateThatVanishesMidCaptureStoresNothingAndIsReopenedAfter)
{
    startSim();
    init();
    m_sim->setImageOverride(footprint());
    ASSERT_EQ(VTSetParamAcq(2, 2, 10), 1);
    // Both happen in one timer action: the preview is accepted and the plate disappears before the
    // two seconds of capture can complete. The failure therefore falls in the recording and gives
    // VT_ERR_NOT_ACQUIRED, not the answer for a silent plate.
    after(20, [this] {
        VTValidate();
        m_sim->setFault(usbsim::Fault::Vanish);
    });
    EXPECT_EQ(create(2), VT_ERR_NOT_ACQUIRED);
    EXPECT_EQ(dataRows(), 0);
    EXPECT_TRUE(vt::state().acquisitionIdle.load());

    // No plate at all: the message and -6, before any preview.
    m_sim.reset();
    // Clears the messages of the failed capture, so the text found below can come only from this
    // attempt.
    vt::messages::reset();
    EXPECT_EQ(create(0), VT_ERR_PODO_PLATE_SILENT);
    EXPECT_TRUE(vt::messages::shown().contains(
        QStringLiteral("Plate-forme podo absente ou défectueuse !")));

    // The plate is back: the next acquisition sets it up again and works.
    startSim();
    m_sim->setImageOverride(footprint());
    after(20, [] { VTValidate(); });
    const int32_t id = create(0);
    ASSERT_GT(id, 0);
    EXPECT_EQ(dataRows(), 1);
}

TEST_F(PodoAcquisitionTest, APlateThatStopsAnsweringMidPreviewIsReopened)
{
    startSim();
    init();
    m_sim->setImageOverride(footprint());
    // Unplugged and plugged in again while the preview runs: the preview goes on.
    after(30, [this] {
        m_sim.reset();
        startSim();
        m_sim->setImageOverride(footprint());
    });
    // The validation comes 270 ms after the replacement, which gives the preview time to open the
    // new plate and read from it.
    after(300, [] { VTValidate(); });
    EXPECT_GT(create(0), 0);
    EXPECT_EQ(dataRows(), 1);

    // Unplugged for good: the message and -6, nothing stored.
    vt::messages::reset();
    // No validation follows, so the acquisition has to give up on its own.
    after(30, [this] { m_sim.reset(); });
    EXPECT_EQ(create(0), VT_ERR_PODO_PLATE_SILENT);
    EXPECT_TRUE(vt::messages::shown().contains(
        QStringLiteral("Plate-forme podo absente ou défectueuse !")));
    // The one row is that of the first acquisition.
    EXPECT_EQ(dataRows(), 1);
    EXPECT_TRUE(vt::state().acquisitionIdle.load());
}

// Holds the database's write lock from another connection, as a backup would.
class WriteLock
{
public:
    // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would take none until
    // the first write. EXPECT is used because a failing ASSERT returns a value-less result, which
    // a constructor does not allow.
    explicit WriteLock(const QString &folder)
    {
        QString error;
        EXPECT_TRUE(m_db.open(vt::storage::databaseFile(folder), false, &error))
            << error.toStdString();
        m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~WriteLock() { m_db.exec(QStringLiteral("ROLLBACK")); }

private:
    vt::storage::Connection m_db;
};

TEST_F(PodoAcquisitionTest, ImagesThatCannotBeStoredAreKeptForTheNextStart)
{
    startSim();
    init();
    m_sim->setImageOverride(footprint());
    // The policy is process-wide. It is restored before the first ASSERT that follows, since a
    // failing ASSERT leaves the test and would carry the changed values into the next one.
    const vt::StorePolicy policy = vt::storePolicy();
    vt::storePolicy() = {600, 100, 200, 100};
    {
        // The inner block limits the lock to the acquisition. It is released before the library is
        // restarted, which needs to write the kept images.
        WriteLock lock(m_app.file(QStringLiteral("clinic")));
        after(20, [] { VTValidate(); });
        EXPECT_EQ(create(0), VT_ERR_TRIAL_KEPT);
    }
    vt::storePolicy() = policy;
    EXPECT_EQ(dataRows(), 0);
    const QDir recovery(vt::recoveryFolder());
    ASSERT_EQ(recovery.entryList(QDir::Files).size(), 1);

    // The next start offers it (the default answer is Yes) and stores it whole.
    ASSERT_EQ(VTExit(), 1);
    vt::messages::reset();
    init();
    EXPECT_EQ(dataRows(), 1);
    EXPECT_TRUE(recovery.entryList(QDir::Files).isEmpty());
    // create() returned an error instead of an id, so the id of the recovered row is read from the
    // table.
    QSqlQuery q = vt::openTables()->connection().query(QStringLiteral("SELECT ID_Acq FROM Data"));
    ASSERT_TRUE(q.next());
    const auto r = row(q.value(0).toInt());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, 0);
    EXPECT_FLOAT_EQ(float(r->weight), kWeightKg);
    EXPECT_EQ(r->data,
              QByteArray(reinterpret_cast<const char *>(footprintNormalised().data()), kCells));
}

TEST_F(PodoAcquisitionTest, ASuspendedSystemReopensThePlateFirst)
{
    startSim();
    init();
    m_sim->setImageOverride(footprint());
    // Set as if the system had been suspended since the plate was last used. The acquisition has
    // to clear the flag itself and still succeed.
    vt::state().powerSuspend = true;
    after(20, [] { VTValidate(); });
    EXPECT_GT(create(0), 0);
    EXPECT_FALSE(vt::state().powerSuspend.load());
}

TEST_F(PodoAcquisitionTest, AQuadrixThatCannotMeasureAnswersBeforeAnyPreview)
{
    vt::devices::QuadrixFunctions f;
    f.test = [] { return 0; };
    f.open = [] { return 1; }; // measuring cannot start
    f.measure = [] { return 0; };
    f.close = [] { return 0; };
    f.setPictures = [](int32_t) { return 0; };
    f.getPictures = [](int32_t *count) {
        *count = 1;
        return 0;
    };
    f.getValue = [](int32_t, int32_t, int32_t, int32_t *value) {
        *value = 0;
        return 0;
    };
    // The functions are in place before init(), which selects the QUADRIX plate. No simulator is
    // started, because this plate is reached through these functions.
    pressurePlate().quadrix = f;
    init("[PLATE]\nInterface=USB\nNAME=QUADRIX\n");
    int previews = 0;
    vt::podo::engineCalls().drawImage = [&](QWidget *, const vt::TAcqui &, int32_t) { ++previews; };
    // No validation is armed, so the answer has to come before a preview would start waiting for
    // one.
    EXPECT_EQ(create(0), VT_ERR_PODO_PLATE_SILENT);
    EXPECT_EQ(previews, 0);
    uint8_t foot = 0;
    EXPECT_EQ(VTCreateStepDyn(1, 1.0f, &foot, nullptr, 1), VT_ERR_PODO_PLATE_SILENT);
}

TEST_F(PodoAcquisitionTest, TheDialogsOfAnAcquisition)
{
    startSim();
    init();
    m_sim->setImageOverride(footprint());
    bool shown = false;
    // The action must be queued before VTCreate, which does not return while its dialog is open.
    // It runs in that dialog, and the reject closes it.
    vt::messages::queueDialogAction([&](QDialog &d) {
        shown = true;
        screenshot(d, QStringLiteral("podo-param-pos"));
        d.reject();
    });
    after(20, [] { VTValidate(); });
    int16_t option = 0;
    // The display options the acquisition switches off come back after a cancelled dialog.
    constexpr int kToolsOption = 12;
    // Switched on beforehand, because an option that was already off could not show whether it had
    // been restored.
    vt::config().display.set(kToolsOption, true);
    EXPECT_EQ(VTCreate(2, kWeightKg, &option, 0, 1), VT_ERR_PARAMS_CANCELLED);
    EXPECT_TRUE(shown);
    EXPECT_EQ(dataRows(), 0);
    EXPECT_TRUE(vt::config().display.isOn(kToolsOption));

    // The dynamic dialog comes at once (no preview), its video box offered.
    shown = false;
    vt::messages::queueDialogAction([&](QDialog &d) {
        shown = true;
        auto *video = d.findChild<QWidget *>(QStringLiteral("chkVideo"));
        // isVisibleTo asks whether the box would show with its dialog, so the answer does not
        // depend on the dialog being on the screen yet. The null test comes first, so a missing
        // box fails the check without being dereferenced.
        EXPECT_TRUE(video != nullptr && video->isVisibleTo(&d) && video->isEnabled());
        screenshot(d, QStringLiteral("podo-param-dyn"));
        d.reject();
    });
    EXPECT_EQ(VTCreate(1, kWeightKg, &option, 0, 1), VT_ERR_PARAMS_CANCELLED);
    EXPECT_TRUE(shown);
    EXPECT_EQ(dataRows(), 0);

    // A positional recording shows its preview, then its progress dialog.
    ASSERT_EQ(VTSetParamAcq(2, 1, 10), 1);
    bool progressSeen = false;
    after(20, [this] {
        screenshot(*m_window, QStringLiteral("podo-preview"));
        VTValidate();
    });
    QTimer watch;
    // The progress dialog exists only while create() is blocking, so a timer looks for it among
    // the top-level windows every 10 ms. The flag limits it to one picture, and the timer is
    // stopped once the acquisition returns.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("fmProgress") && w->isVisible() && !progressSeen) {
                progressSeen = true;
                screenshot(*w, QStringLiteral("podo-progress"));
            }
        }
    });
    watch.start(10);
    EXPECT_GT(create(2), 0);
    watch.stop();
    EXPECT_TRUE(progressSeen);
    screenshot(*m_window, QStringLiteral("podo-drawing-window"));
}

} // namespace
