// The pressure plate object: set-up at VTInit from the plate table and VELTRA.INI, reading
// through the QUADRIX functions and an HVL link (both stood in for by fakes here), the
// ghost list, and the plate exports.
#include "AliasRegistry.h"
#include "Database.h"
#include "LibrarySchema.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "Plate.h"
#include "PlateModels.h"
#include "TestSupport.h"
#include "veltra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <memory>

namespace {

using namespace vt::devices;

constexpr int32_t kPlateNotSetUp = VT_ERR_PRESSURE_PLATE_SETUP; // VTInit, podometric mode

// An HVL link that answers from memory.
struct FakeLinkState
{
    // open() hands this number straight back. A positive value opens the link, while 0 and the
    // negative values leave it closed.
    int32_t side = 48;     // what open() answers
    bool open = false;
    // When false, readImage fails before it touches the caller's buffer, which lets a test check
    // that old contents survive.
    bool imagesArrive = true;
    // Must hold exactly as many bytes as the plate asks for, or the read fails. It starts empty,
    // so the set-up tests run without a single image being delivered and VTInit still answers 1.
    std::vector<uint8_t> image; // delivered by readImage
    // Counts calls to open(), failed ones included.
    int opens = 0;
    // Counts calls to startScan() even while the link is closed.
    int scans = 0;
};

// The link keeps nothing of its own. The plate creates and owns link objects through makeLink, so
// the answers and counters sit in a shared FakeLinkState that the test also holds. A test can
// therefore change the answers after VTInit and still read the counters once a link object is
// gone.
class FakeLink : public PlateLink
{
public:
    explicit FakeLink(std::shared_ptr<FakeLinkState> s) : m_s(std::move(s)) {}
    int32_t open() override
    {
        ++m_s->opens;
        m_s->open = m_s->side > 0;
        return m_s->side;
    }
    void close() override { m_s->open = false; }
    bool isOpen() const override { return m_s->open; }
    bool startScan() override
    {
        ++m_s->scans;
        return m_s->open;
    }
    bool readImage(std::span<uint8_t> cells, int) override
    {
        // A size mismatch is a failed read rather than a partial copy, so a plate set up with the
        // wrong number of cells cannot pass an image test by accident.
        if (!m_s->open || !m_s->imagesArrive || m_s->image.size() != cells.size())
            return false;
        std::copy(m_s->image.begin(), m_s->image.end(), cells.begin());
        return true;
    }
    int noiseThreshold() override { return 4; }
    // The first byte is the one the image test traces: a cell of 40 in the first column of the
    // last row comes out as 40 - 35 = 5.
    std::array<uint8_t, 5> corrections() const override { return {35, 50, 20, 10, 5}; }
    bool versionNumbers(int32_t *fpga, int32_t *firmware) override
    {
        *fpga = 302;
        *firmware = 215;
        // Both numbers are written even on a closed link; the return value alone tells whether
        // they count.
        return m_s->open;
    }

private:
    std::shared_ptr<FakeLinkState> m_s;
};

// The QUADRIX interface: a 64 × 64 sensor of values.
struct FakeQuadrix
{
    // Indexed [x][y]. The 48 × 48 image is the middle of the sensor with its columns mirrored:
    // image cell (0, 47) is sensor[8][8] and image cell (47, 0) is sensor[55][55].
    std::array<std::array<int32_t, 64>, 64> sensor{};
    int32_t testResult = 0;
    // How many pictures are reported as ready. With 0 the query itself still succeeds, which is
    // how a test plays a sensor that has nothing new.
    int32_t pictures = 1;
    int closes = 0;

    // The image cell (row, column) is sensor value (row + 8, 55 - column).
    void setCell(int row, int column, int32_t value) { sensor[size_t(row + 8)][size_t(55 - column)] = value; }

    // The functions hold a pointer to this object, so it must outlive their use. The fixture
    // ensures that by emptying the plate's table in TearDown, before its members are destroyed.
    QuadrixFunctions functions()
    {
        QuadrixFunctions f;
        f.test = [this] { return testResult; };
        f.open = [] { return 0; };
        f.measure = [] { return 0; };
        f.close = [this] {
            ++closes;
            return 0;
        };
        f.setPictures = [](int32_t) { return 0; };
        f.getPictures = [this](int32_t *count) {
            *count = pictures;
            return 0;
        };
        // The first argument is ignored, so repeated reads give the same values until setCell
        // changes them. The coordinates are not checked and must lie in 0..63.
        f.getValue = [this](int32_t, int32_t x, int32_t y, int32_t *value) {
            *value = sensor[size_t(x)][size_t(y)];
            return 0;
        };
        return f;
    }
};

// The plantix interface of HV40: each read takes the next answer and, when it is not
// negative, fills every cell with its value.
struct FakeHv40
{
    struct Read
    {
        int32_t answer;
        uint8_t value;
    };
    // Consumed from the front, one entry per read. An exhausted queue answers -1, so a plate that
    // reads more often than the test planned sees an error instead of stale data.
    std::deque<Read> reads;
    int inits = 0;

    Hv40Functions functions()
    {
        Hv40Functions f;
        f.init = [this](int32_t) {
            ++inits;
            return 0;
        };
        // A negative answer leaves the image alone. The value of such an entry is therefore
        // unused, and whatever the buffer holds afterwards was there before.
        f.read4040 = [this](int32_t, uint8_t *image) {
            if (reads.empty())
                return -1;
            const Read read = reads.front();
            reads.pop_front();
            if (read.answer >= 0)
                std::fill_n(image, 40 * 40, read.value);
            return read.answer;
        };
        return f;
    }
};

// Builds a temporary application folder with a plate table and points the shared plate object at
// the fakes. pressurePlate() gives the same object to each test, so whatever a test plugs into it
// has to be taken out again in TearDown.
class PressurePlateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first because the library looks for its files relative to this folder; without it
        // VTInit would not find the VELTRA.INI that initWith writes.
        vt::state().relocate(m_app.path());
        const QString data = m_app.file(QStringLiteral("clinic"));
        vt::storage::Connection c;
        QString error;
        ASSERT_TRUE(c.open(vt::storage::databaseFile(data), true, &error)) << error.toStdString();
        vt::storage::SchemaRegistry registry;
        registry.add(vt::storage::librarySchema());
        ASSERT_TRUE(vt::storage::applySchema(c, registry, &error)) << error.toStdString();
        // One row for each known model, with its grid size taken from the model itself, so that a
        // test can choose a plate just by the NAME in its INI text.
        for (const vt::PlateModel &m : vt::plateModels()) {
            c.exec(QStringLiteral("INSERT INTO Plates (ID_Pla, Name, IsoParam, NbCol, NbRow, "
                                  "CellWidth, CellHeight) VALUES (?, ?, 4, ?, ?, 8.47, 8.47)"),
                   {m.typeNumber, QString::fromLatin1(m.name), m.columns, m.rows});
        }
        c.close();
        // Ties the database name that initWith passes to VTInit to the folder just filled.
        ASSERT_TRUE(vt::storage::AliasRegistry(m_app.path()).setFolder(QStringLiteral("EQUORIX"),
                                                                       data));
        TPlate &plate = pressurePlate();
        plate.timing = {0, 0, 0, 50, 0, 0, 100, 0};
        // Empty function tables stand for interface libraries that are not installed. A test that
        // needs one assigns it before initWith, since VTInit is where the plate is set up.
        plate.quadrix = {};
        plate.plantix = {};
        // The shared pointer is captured by value, so a link made later, including one made by a
        // second VTInit in the same test, reports to the same state.
        plate.makeLink = [s = m_link] { return std::make_unique<FakeLink>(s); };
    }
    void TearDown() override
    {
        // The order matters: the library lets go first, then the plate is shut down while its link
        // factory and function tables are still in place, and they are emptied last. Left filled,
        // the tables would point into m_quadrix and m_hv40 of a destroyed fixture.
        VTExit();
        pressurePlate().shutDown();
        pressurePlate().makeLink = {};
        pressurePlate().quadrix = {};
        pressurePlate().plantix = {};
        vt::messages::reset();
    }
    // Writes the INI before the call because VTInit reads the plate's name and interface from it.
    // The final 0 means no option flags, which gives podometric mode, where a plate that cannot be
    // set up turns into kPlateNotSetUp.
    int32_t initWith(const QByteArray &ini)
    {
        m_app.write(QStringLiteral("VELTRA.INI"), ini);
        return VTInit(nullptr, nullptr, "EQUORIX", 0);
    }
    QByteArray iniText() const { return vt::test::readFile(m_app.file(QStringLiteral("VELTRA.INI"))); }

    vt::test::TempAppFolder m_app;
    std::shared_ptr<FakeLinkState> m_link = std::make_shared<FakeLinkState>();
    FakeQuadrix m_quadrix;
    FakeHv40 m_hv40;
};

// Runs VTInit once per INI text and device answer. Success needs a model that can be read and a
// device whose side matches that model: HVLQUAD with side 48 is accepted, with side 40 it is
// refused.
TEST_F(PressurePlateTest, InitAnswersWhetherTheConfiguredPlateWasSetUp)
{
    struct Case
    {
        const char *ini;
        int32_t deviceSide; // what the HVL device reports (0: none)
        int32_t expected;
        // Expected even when the set-up fails, since the type follows from the configured name and
        // not from the device found.
        int32_t plateType;
    };
    const Case cases[] = {
        {"[PLATE]\nInterface=USB\nNAME=HVLQUAD\n", 48, 1, 9},
        {"[PLATE]\nInterface=USB\nNAME=molta2\n", 48, 1, 9},
        {"[PLATE]\nInterface=USB\nNAME=HVL40PCB\n", 40, 1, 11},
        {"[PLATE]\nInterface=USB\nNAME=HVL64PCB\n", 64, 1, 14},
        {"[PLATE]\nInterface=USB\nNAME=HVLQUAD\n", 40, kPlateNotSetUp, 9}, // wrong size
        {"[PLATE]\nInterface=USB\nNAME=HVLQUAD\n", -2, kPlateNotSetUp, 9}, // no version
        {"[PLATE]\nInterface=USB\nNAME=HVLQUAD\n", -1, kPlateNotSetUp, 9}, // no device
        {"[PLATE]\nInterface=PCI\nNAME=ARVEN\n", 48, kPlateNotSetUp, 1},   // nothing to read
        {"[PLATE]\nInterface=USB\nNAME=LANE64\n", 48, kPlateNotSetUp, 10},
        {"[PLATE]\nInterface=USB\nNAME=QUADRIX\n", 48, kPlateNotSetUp, 7}, // no library
    };
    for (const Case &c : cases) {
        // The link state is shared by the whole loop, so both the answer and the counter are set
        // afresh before VTInit.
        m_link->side = c.deviceSide;
        m_link->opens = 0;
        EXPECT_EQ(initWith(c.ini), c.expected) << c.ini << c.deviceSide;
        EXPECT_EQ(VTGetPlateAcq(), c.plateType) << c.ini;
        EXPECT_EQ(pressurePlate().opened(), c.expected == 1) << c.ini;
        if (c.expected == 1) {
            EXPECT_EQ(pressurePlate().maxRateHz(), 220);
            // The side squared, for example 48 * 48 = 2304 cells.
            EXPECT_EQ(pressurePlate().imageSize(), c.deviceSide * c.deviceSide);
            // Opened, primed, closed and opened again.
            EXPECT_EQ(m_link->opens, 2);
        }
        // Both calls are needed before the next case, so that its VTInit sets the plate up from
        // nothing instead of meeting the plate of the previous case.
        VTExit();
        pressurePlate().shutDown();
    }
}

TEST_F(PressurePlateTest, VersionsAndScanSpeedOfAnHvlPlate)
{
    // Has to stand before initWith: it checks the answer while no plate has been set up.
    EXPECT_EQ(VTGetConfiguration(45), -1) << "no plate yet";
    ASSERT_EQ(initWith("[PLATE]\nInterface=USB\nNAME=HVLQUAD\n"), 1);
    EXPECT_EQ(VTGetConfiguration(45), 302);
    EXPECT_EQ(VTGetConfiguration(46), 215);
    // Taken after the set-up, because priming the plate may have started scans already; what
    // counts is that VTScanSpeed adds none.
    const int scans = m_link->scans;
    EXPECT_EQ(VTScanSpeed(), 100);
    EXPECT_EQ(m_link->scans, scans) << "the HVL family answers without measuring";
    EXPECT_EQ(VTGetFilter(), 7) << "hvlFilter";
    // 0x1FF is 511 and comes back as 255. Capping at 255 and keeping the low eight bits give the
    // same result here, so the test does not tell them apart.
    EXPECT_EQ(VTSetFilter(0, 0x1FF), 1);
    EXPECT_EQ(VTGetFilter(), 255);
    // Three exports read the same filter value: VTGetFilter, VTGetUsbFilter and configuration
    // number 40 must agree after a change.
    EXPECT_EQ(VTGetUsbFilter(), 255);
    EXPECT_EQ(VTGetConfiguration(40), 255);
}

TEST_F(PressurePlateTest, HvlImageIsCorrectedAndAFailedReadLeavesTheBufferAsItWas)
{
    ASSERT_EQ(initWith("[PLATE]\nInterface=USB\nNAME=HVLQUAD\n[CONFIG]\nPositioneur=2\n"), 1);
    m_link->image.assign(48 * 48, 40);
    // Starts at 1 so that a 0 found below was written by the read and is not left over.
    std::vector<uint8_t> img(48 * 48, 1);
    ASSERT_EQ(pressurePlate().readImage(img.data(), 1), kImageRead);
    EXPECT_EQ(img[0], 0);
    // Cells are stored row by row, so this is row 12, column 15, index 591. The delivered value
    // was 40; the Positioneur=2 entry is what turns it into 0.
    EXPECT_EQ(img[12 * 48 + 15], 0) << "positioning accessory";
    EXPECT_EQ(img[47 * 48], 5) << "40 - correction byte 35";
    // A cell away from the corrected edge and the accessory keeps the delivered 40, which shows
    // that the corrections are local.
    EXPECT_EQ(img[20 * 48 + 20], 40);

    std::vector<uint8_t> kept(48 * 48, 3);
    // The link could still deliver here, so this refusal comes from the scan count alone. The next
    // one uses a valid count and a link without images. One comparison at the end covers both.
    EXPECT_EQ(pressurePlate().readImage(kept.data(), 5), kNothingRead) << "5 scans or more";
    m_link->imagesArrive = false;
    EXPECT_EQ(pressurePlate().readImage(kept.data(), 1), kNothingRead);
    EXPECT_EQ(kept, std::vector<uint8_t>(48 * 48, 3));
}

TEST_F(PressurePlateTest, QuadrixReadsItsWindowOnlyWhileMeasuring)
{
    // Must precede initWith: the set-up tests show that QUADRIX without its functions is refused.
    pressurePlate().quadrix = m_quadrix.functions();
    ASSERT_EQ(initWith("[PLATE]\nInterface=USB\nNAME=QUADRIX\n[CONFIG]\nPositioneur=2\n"), 1);
    EXPECT_EQ(pressurePlate().maxRateHz(), 150);
    // The value depends on the column alone, so a missing mirroring of the columns would show.
    // Cell (5, 7) must read 30 + 7 = 37; unmirrored it would be read from another column's value.
    for (int r = 0; r < 48; ++r)
        for (int c = 0; c < 48; ++c)
            m_quadrix.setCell(r, c, 30 + c);
    std::vector<uint8_t> img(48 * 48, 0);
    // The functions are all there, yet reading is refused until startMeasuring has run.
    EXPECT_EQ(pressurePlate().readImage(img.data(), 1), kNotMeasuring);
    ASSERT_EQ(pressurePlate().startMeasuring(), 1);
    ASSERT_EQ(pressurePlate().readImage(img.data(), 1), kImageRead);
    EXPECT_EQ(img[5 * 48 + 7], 37);
    // These cells belong to the positioning accessory. From the sensor they would read 45, 46 and
    // 61.
    for (auto [r, c] : {std::pair{12, 15}, {12, 16}, {13, 31}})
        EXPECT_EQ(img[size_t(r * 48 + c)], 0) << r << "," << c;

    // Unlike the HVL plate, which leaves the buffer as it was, QUADRIX clears it when no picture
    // is ready. A caller must not rely on the old image here.
    m_quadrix.pictures = 0;
    EXPECT_EQ(pressurePlate().readImage(img.data(), 1), kNothingRead);
    EXPECT_EQ(img, std::vector<uint8_t>(48 * 48, 0)) << "no picture ready: cleared";

    EXPECT_EQ(pressurePlate().stopMeasuring(), 1);
    // A second stop changes nothing and says so, which makes the first stop's effect visible too.
    EXPECT_EQ(pressurePlate().stopMeasuring(), kNotMeasuring);
}

TEST_F(PressurePlateTest, Hv40AveragesItsScansAndKeepsTheImageWhenTheInterfaceStaysLost)
{
    pressurePlate().plantix = m_hv40.functions();
    ASSERT_EQ(initWith("[PLATE]\nInterface=USB\nNAME=HV40\n"), 1);
    ASSERT_EQ(m_hv40.inits, 1);
    // The third scan asks for a new initialisation and is read again.
    m_hv40.reads = {{0, 10}, {0, 11}, {kPlantixReinitialise, 0}, {0, 11}, {0, 11}};
    std::vector<uint8_t> img(40 * 40, 3);
    ASSERT_EQ(pressurePlate().readImage(img.data(), 4), kImageRead);
    // The sum is 10 + 11 + 11 + 11 = 43, and the integer division by 4 gives 10. The lost read
    // adds nothing to the sum and does not count as a scan.
    EXPECT_EQ(img, std::vector<uint8_t>(40 * 40, 10)) << "43 / 4, rounded down";
    EXPECT_EQ(m_hv40.inits, 2);

    // Still lost after the new initialisation: nothing read, whatever the scan count.
    for (const int scans : {1, 3}) {
        // With three scans the first succeeds and the second is lost twice in a row. The good 50
        // is then thrown away as well: a partial average never reaches the caller.
        m_hv40.reads = {{0, 50}, {kPlantixReinitialise, 0}, {kPlantixReinitialise, 0}};
        // A single scan has to meet the lost interface straight away, so the good read is taken
        // off the queue.
        if (scans == 1)
            m_hv40.reads.pop_front();
        EXPECT_EQ(pressurePlate().readImage(img.data(), scans), kNothingRead) << scans;
        // Still the average of the first call, so the image was left alone in both rounds.
        EXPECT_EQ(img, std::vector<uint8_t>(40 * 40, 10)) << scans;
    }
}

TEST_F(PressurePlateTest, GhostListIsBuiltFromTheUnloadedPlateAndThenApplied)
{
    pressurePlate().quadrix = m_quadrix.functions();
    ASSERT_EQ(initWith("[PLATE]\nInterface=USB\nNAME=QUADRIX\n"
                       "[quadrix]\nFiltered=1\nfGhost=1\nGhostTable=7,x,\n"),
              1);
    // From "7,x," just the 7 is kept; neither the letter nor the empty end adds an entry.
    ASSERT_EQ(pressurePlate().ghostList().size(), 1u) << "the entry that is no number skipped";
    // Two weak ghost cells: below the empty-image rule, still listed.
    m_quadrix.setCell(0, 47, 6);
    // List entries are cell indexes, row * 48 + column: (0, 47) gives 47 and (20, 3) gives 20 * 48
    // + 3 = 963.
    m_quadrix.setCell(20, 3, 8);
    // The answer is the number of ghost cells found. The build replaces the old list, so the 7
    // from the INI is gone, and the new one is written to the file at once.
    EXPECT_EQ(VTBuildGhostList(), 2);
    EXPECT_TRUE(iniText().contains("GhostTable=47,963")) << iniText().toStdString();
    // The build needs images and so has to measure, but it leaves the plate stopped. That is why
    // startMeasuring is called again below.
    EXPECT_FALSE(pressurePlate().measuring());

    // With a foot beside them the ghost cells read 0; the load stays.
    m_quadrix.setCell(30, 30, 90);
    ASSERT_EQ(pressurePlate().startMeasuring(), 1);
    std::vector<uint8_t> img(48 * 48, 0);
    ASSERT_EQ(pressurePlate().readImage(img.data(), 1), kImageRead);
    // The sensor still reports 6 and 8 for these two cells, so the zeros come from applying the
    // list.
    EXPECT_EQ(img[47], 0);
    EXPECT_EQ(img[963], 0);
    EXPECT_EQ(img[30 * 48 + 30], 90);
}

TEST_F(PressurePlateTest, GhostListNeedsQuadrixOrHvlQuad)
{
    // Matches the HVL40PCB model so that VTInit succeeds; the -1 below then comes from the plate
    // type and not from a missing plate.
    m_link->side = 40;
    ASSERT_EQ(initWith("[PLATE]\nInterface=USB\nNAME=HVL40PCB\n"), 1);
    EXPECT_EQ(VTBuildGhostList(), -1);
}

} // namespace
