/*
 * Drives the one pressure plate of the process, from looking up its row in the plate table to
 * handing out corrected images. A set-up copies the row into m_description, and the model's
 * reading kind then decides which device path opens, reads and closes: the QUADRIX library, the
 * plantix library, the USB link or the walkway. m_opened and m_measuring record how far the device
 * has come, and the read functions check the state their path needs. Set-up comes first, a QUADRIX
 * plate also needs startMeasuring() before readImage(), and shutDown() ends it all. The functions
 * at the end tie the plate to module loading, relocation and process exit.
 */
#include "Plate.h"

#include "AcquisitionStore.h"
#include "Config.h"
#include "IniFile.h"
#include "Log.h"
#include "Modules.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace vt::devices {

namespace {

using Clock = std::chrono::steady_clock;

// The plate's device steps go to the debug channel, never the log.
Q_LOGGING_CATEGORY(lcPlate, "veltra.plate")

const QString kGhostSection = QStringLiteral("quadrix");
constexpr int kGhostImages = 10;   // images whose maximum gives the ghost list
constexpr int kNameChars = 20;     // Name of the plate table
constexpr int kPlantixCard = 0;    // the plantix interface serves one card
constexpr int32_t kMuxChannel = 0; // the QUADRIX sensor values are on channel 0

// The plate's calls into a loaded QUADRIX library. Each call holds the library, so it
// stays loaded while the plate can still call it.
QuadrixFunctions quadrixCalls(const HvMuxFunctions &mux)
{
    // Each lambda below copies this pointer, so the library stays loaded until the last of them is
    // gone, even when the HvMuxFunctions table they came from no longer exists.
    const std::shared_ptr<const platform::InterfaceLibrary> library = mux.library;
    QuadrixFunctions f;
    f.test = [library, fn = mux.muxTest] { return fn(); };
    f.open = [library, fn = mux.muxOpen] { return fn(); };
    f.measure = [library, fn = mux.muxMeasure] { return fn(); };
    f.close = [library, fn = mux.muxClose] { return fn(); };
    f.setPictures = [library, fn = mux.muxSetPictures](int32_t count) { return fn(count); };
    f.getPictures = [library, fn = mux.muxGetPictures](int32_t *count) { return fn(count); };
    f.getValue = [library, fn = mux.muxGetWert](int32_t channel, int32_t x, int32_t y,
                                                int32_t *value) {
        return fn(channel, x, y, value);
    };
    return f;
}

// The HV40 plate's calls into a loaded plantix library, holding it likewise.
Hv40Functions hv40Calls(const PlantixFunctions &plantix)
{
    const std::shared_ptr<const platform::InterfaceLibrary> library = plantix.library;
    Hv40Functions f;
    f.init = [library, fn = plantix.initInterfacePlantix](int32_t card) { return fn(card); };
    f.read4040 = [library, fn = plantix.acquisitionImagePlantix4040](int32_t card,
                                                                    uint8_t *image) {
        return fn(card, image);
    };
    return f;
}

void runEvents()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}

// The plate link over the USB pipe layer.
class UsbPlateLink : public PlateLink
{
public:
    explicit UsbPlateLink(hvlink::LinkSettings settings) : m_link(std::move(settings)) {}
    int32_t open() override { return m_link.openPlate(); }
    void close() override { m_link.close(); }
    bool isOpen() const override { return m_link.isOpen(); }
    bool startScan() override { return m_link.startScan(); }
    bool readImage(std::span<uint8_t> cells, int timeoutMs) override
    {
        return m_link.readImage(cells.data(), cells.size(), timeoutMs);
    }
    int noiseThreshold() override { return m_link.noiseThreshold(); }
    bool stillAnswers() override { return m_link.isOpen() && m_link.stillAnswers(); }
    std::array<uint8_t, 5> corrections() const override { return m_link.corrections(); }
    bool versionNumbers(int32_t *fpga, int32_t *firmware) override
    {
        return m_link.versionNumbers(fpga, firmware);
    }

private:
    hvlink::Link m_link;
};

} // namespace

std::unique_ptr<PlateLink> makeUsbPlateLink(hvlink::LinkSettings settings)
{
    return std::make_unique<UsbPlateLink>(std::move(settings));
}

// The link and the walkway are made through these two functions only when a set-up needs them, so
// constructing a plate touches no device. An empty function makes openHvl() or openWalkway()
// report kSetUpFailed.
TPlate::TPlate()
{
    makeLink = [] { return makeUsbPlateLink(hvlink::LinkSettings::fromConfiguration()); };
    makeWalkway = [] { return std::make_unique<Walkway>(); };
}

TPlate::~TPlate()
{
    shutDown();
}

// Looked up anew from the type number on each call, and null for a type without a model. The open
// functions use the result unchecked because setUpFrom() has already turned a null model away.
const PlateModel *TPlate::model() const
{
    return plateModel(m_description.typeNumber);
}

// Without events this is a plain sleep. With events it sleeps in slices of at most 5 ms and
// handles events before each: for 12 ms that is three passes, so the wait can overrun by part of a
// slice plus the time the events take. The loop tests its end last, so even 0 ms handles events
// once.
void TPlate::wait(int ms, bool letEventsRun) const
{
    if (!letEventsRun) {
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    do {
        runEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 5)));
    } while (Clock::now() < end);
}

int32_t TPlate::setUp(const QString &name)
{
    const AcquisitionTables *tables = openTables();
    if (tables == nullptr)
        return kSetUpFailed;
    // The name is cut to the 20 characters of the table's Name column before the search, since a
    // longer one could not match a stored name.
    const std::optional<PlateDescription> row = tables->findPlateByName(name.left(kNameChars));
    if (!row)
        return kSetUpFailed;
    return setUpFrom(*row);
}

// Takes the row as the new description and opens the device its model calls for. With the same
// type number as before, an open link or walkway is kept and the open functions below decide
// whether it can be used again.
int32_t TPlate::setUpFrom(const PlateDescription &row)
{
    // Another model than the one open: its device goes first.
    if (row.typeNumber != m_description.typeNumber)
        shutDown();
    m_description = row;
    // Computed from the row's columns and rows, for example 40 × 40 = 1600; the cast comes first
    // so that the product is formed in 32 bits. openHvl() and openWalkway() replace it once the
    // device has told its real size.
    m_description.imageSize = int32_t(row.columns) * int32_t(row.rows);
    // Cleared even when the device stays connected, so that a set-up that fails further down does
    // not leave the plate marked as open. The open functions set it again on success.
    m_opened = false;
    m_maxRateHz = 100;
    const PlateModel *plateModel = model();
    if (plateModel == nullptr)
        return kSetUpFailed;
    m_description.normalise = plateModel->normalise;

    switch (plateModel->reading) {
    case PlateReading::QuadrixWindow: return openQuadrix();
    case PlateReading::PlantixScans: return openPlantix();
    case PlateReading::UsbHvlQuad:
    case PlateReading::UsbPcb40:
    case PlateReading::UsbPcb64: return openHvl(plateModel->columns);
    case PlateReading::Walkway: return openWalkway();
    case PlateReading::None: break;
    }
    return kSetUpFailed;
}

int32_t TPlate::openWalkway()
{
    if (!makeWalkway)
        return kSetUpFailed;
    // A walkway still open from an earlier set-up is kept while it answers: the device
    // would refuse its pipes to a second connection.
    if (m_walkway && m_walkway->stillAnswers()) {
        m_walkway->wait(m_walkway->link().settings().waitMs);
        m_walkway->readVoltages();
    } else {
        // The old connection is closed before the new one is made, because the device would refuse
        // the second while the first holds its pipes.
        if (m_walkway)
            m_walkway->close();
        m_walkway = makeWalkway();
        if (!m_walkway->setUp()) {
            m_walkway.reset();
            return kSetUpFailed;
        }
    }
    // The size comes from the connected walkway, not from the table row: the number of modules it
    // reports times the columns of one module, with a fixed number of rows.
    const WalkwayMemory &memory = m_walkway->memory();
    m_opened = true;
    m_description.columns = static_cast<int16_t>(memory.modules * kWalkwayModuleColumns);
    m_description.rows = kWalkwayRows;
    m_description.imageSize = int32_t(m_description.columns) * kWalkwayRows;
    m_description.normalise = true;
    m_deviceThreshold = memory.threshold;
    return kSetUpOk;
}

int32_t TPlate::openQuadrix()
{
    // loaded() is tested first, as test() may be empty when no library was taken over. A result
    // other than 0 means that no plate answers, which has its own code, unlike the other failures.
    if (!quadrix.loaded() || quadrix.test() != 0)
        return kQuadrixAbsent;
    m_opened = true;
    readGhostConfiguration();
    m_maxRateHz = model()->maxRateHz;
    return kSetUpOk;
}

int32_t TPlate::openPlantix()
{
    // Only a negative answer means the plate is absent; 0 and positive answers both count as
    // success.
    if (!plantix.loaded() || plantix.init(kPlantixCard) < 0)
        return kSetUpFailed;
    m_opened = true;
    return kSetUpOk;
}

// Opens the USB link, or reuses one that is already open, and accepts it only when the plate's
// side equals the model's. The side from the last opening is kept in m_linkSide, so a reused link
// is checked without repeating the priming cycle.
int32_t TPlate::openHvl(int expectedSide)
{
    if (!makeLink)
        return kSetUpFailed;
    if (!m_link)
        m_link = makeLink();
    if (!m_link->isOpen()) {
        // A negative side is a failed opening and is tried once more after a pause. If the second
        // try fails too, priming is skipped and the size check below reports the failure.
        int32_t side = m_link->open();
        if (side < 0) {
            wait(timing.reopenRetryMs);
            side = m_link->open();
        }
        if (side > 0) {
            // Priming cycle: the first scan after power-up is not an image; the plate
            // answers reliably once it has been closed and opened again.
            std::vector<uint8_t> scratch(size_t(side) * size_t(side));
            m_link->startScan();
            m_link->readImage(scratch, timing.hvlReadTimeoutMs);
            m_link->close();
            wait(timing.primeCloseMs);
            side = m_link->open();
            wait(timing.primeOpenMs);
            if (side < 0) {
                side = m_link->open();
                wait(timing.primeOpenMs);
            }
        }
        m_linkSide = side;
    }
    // A plate of another size is refused, for example a side of 64 where the model expects 40:
    // readHvl() sizes its buffer and picks its corrections from the model and description, so the
    // two must agree. The link is closed, and the next set-up opens and primes it again.
    if (!m_link->isOpen() || m_linkSide != expectedSide) {
        qCDebug(lcPlate).noquote()
            << QStringLiteral("plate size %1, expected %2").arg(m_linkSide).arg(expectedSide);
        m_link->close();
        return kSetUpFailed;
    }
    m_opened = true;
    m_description.columns = static_cast<int16_t>(expectedSide);
    m_description.rows = static_cast<int16_t>(expectedSide);
    m_description.imageSize = expectedSide * expectedSide;
    m_maxRateHz = model()->maxRateHz;
    // The threshold is stored in a byte, so it is limited first: 300 becomes 255 and -1 becomes 0
    // instead of wrapping round.
    m_deviceThreshold = static_cast<uint8_t>(std::clamp(m_link->noiseThreshold(), 0, 255));
    m_hvlCorrections = m_link->corrections();
    if (model()->ghostCells)
        readGhostConfiguration();
    return kSetUpOk;
}

// Reads the filter switches and, when the ghost filter is on, the ghost list from the [quadrix]
// section. The description's columns and rows must already be final, because the list is built for
// that size; openHvl() therefore calls this after setting them.
void TPlate::readGhostConfiguration()
{
    const platform::IniFile ini(config().iniPath());
    const auto flag = [&](const char *key) {
        return ini.boolValue(kGhostSection, QLatin1String(key), false);
    };
    m_switches.filtered = flag("Filtered");
    m_switches.column = flag("fColonne");
    m_switches.columnHvl = flag("fColonneHvl");
    m_switches.diagonal = flag("fDiagonale");
    m_switches.ghost = flag("fGhost");
    // Emptied before the early return, so a list from an earlier set-up does not survive when the
    // ghost filter is now off.
    m_ghostList.clear();
    if (!m_switches.ghostOn())
        return;
    std::vector<int32_t> cells;
    const QStringList entries =
        ini.value(kGhostSection, QStringLiteral("GhostTable")).split(QLatin1Char(','));
    for (const QString &entry : entries) {
        // Entries that are not whole numbers are skipped: "12, 57,x" gives 12 and 57. A missing
        // key gives one empty entry, which is skipped likewise.
        bool ok = false;
        const int cell = entry.trimmed().toInt(&ok);
        if (ok)
            cells.push_back(cell);
    }
    m_ghostList = devices::buildGhostList(cells, m_description.columns, m_description.rows);
}

void TPlate::freezeCorrections()
{
    // The old copy must go first: corrections() returns the frozen copy while there is one, so
    // without this a second freeze would only store the old values again.
    m_frozenCorrections.reset();
    m_frozenCorrections = corrections();
}

void TPlate::thawCorrections()
{
    m_frozenCorrections.reset();
}

// Gathers what the image corrections need from the description, the configuration and the device
// values. While a frozen copy exists it is returned unchanged, so later changes to switches, ghost
// list or configuration take effect only after thawCorrections().
ImageCorrections TPlate::corrections() const
{
    if (m_frozenCorrections)
        return *m_frozenCorrections;
    ImageCorrections c;
    c.columns = m_description.columns;
    c.rows = m_description.rows;
    c.positioneur = config().values.positioneur;
    c.switches = m_switches;
    c.ghostList = m_ghostList;
    c.deviceThreshold = m_deviceThreshold;
    c.hvlQuadCorrections = m_hvlCorrections;
    c.ghostFilters = !m_rawImages;
    return c;
}

// Hands the read to the model's path. The buffer must hold m_description.imageSize bytes, which
// set-up may have changed from the table row's size. Walkway models give kNothingRead here.
int32_t TPlate::readImage(uint8_t *buffer, int scans)
{
    const PlateModel *plateModel = model();
    if (buffer == nullptr || plateModel == nullptr || m_description.imageSize <= 0)
        return kNothingRead;
    switch (plateModel->reading) {
    case PlateReading::QuadrixWindow: return readQuadrix(buffer);
    case PlateReading::PlantixScans: return readPlantix(buffer, scans);
    case PlateReading::UsbHvlQuad:
    case PlateReading::UsbPcb40:
    case PlateReading::UsbPcb64: return readHvl(buffer, scans);
    case PlateReading::Walkway:
    case PlateReading::None: break;
    }
    return kNothingRead;
}

int32_t TPlate::readQuadrix(uint8_t *buffer)
{
    if (!m_opened || !quadrix.loaded())
        return kPlateNotOpen;
    if (!m_measuring)
        return kNotMeasuring;
    const std::span<uint8_t> image(buffer, size_t(m_description.imageSize));
    // Starts at 0 so that a call which writes nothing counts as no picture ready. In that case the
    // caller's image is cleared, unlike in readPlantix() and readHvl(), which leave it as it was.
    int32_t pictures = 0;
    quadrix.getPictures(&pictures);
    if (pictures < 1) {
        std::fill(image.begin(), image.end(), uint8_t{0});
        return kNothingRead;
    }
    quadrixWindow(image, [this](int x, int y) {
        int32_t value = 0;
        quadrix.getValue(kMuxChannel, x, y, &value);
        return static_cast<uint8_t>(std::clamp(value, 0, 255));
    });
    correctQuadrixImage(image, corrections());
    return kImageRead;
}

bool TPlate::readPlantixOnce(uint8_t *image)
{
    int32_t result = plantix.read4040(kPlantixCard, image);
    // The interface is initialised again and the read repeated once only. If the second answer is
    // kPlantixReinitialise again, it is negative and so counts as a failed read.
    if (result == kPlantixReinitialise) {
        plantix.init(kPlantixCard);
        result = plantix.read4040(kPlantixCard, image);
    }
    return result >= 0;
}

int32_t TPlate::readPlantix(uint8_t *buffer, int scans)
{
    // The interface always delivers 40 × 40 cells.
    if (!plantix.loaded() || m_description.imageSize != kPlantixImageBytes)
        return kNothingRead;
    if (scans < 0 || scans > kMaxAveragedScans)
        return kNothingRead;
    // Every scan lands in a scratch area first: when one fails the caller's image stays
    // as it was, rather than averaging an image that never arrived.
    const int reads = std::max(scans, 1);
    // The scans lie one after another, scan s starting at s × 1600: four scans take 6400 bytes and
    // the third starts at 3200. A request for 0 scans still reads one.
    std::vector<uint8_t> scratch(size_t(reads) * kPlantixImageBytes);
    for (int s = 0; s < reads; ++s) {
        if (!readPlantixOnce(scratch.data() + size_t(s) * kPlantixImageBytes)) {
            qCDebug(lcPlate).noquote() << QStringLiteral("plantix: scan %1 of %2 not read")
                                              .arg(s + 1)
                                              .arg(reads);
            return kNothingRead;
        }
    }
    averageScans(scratch, reads, std::span<uint8_t>(buffer, kPlantixImageBytes));
    return kImageRead;
}

int32_t TPlate::readHvl(uint8_t *buffer, int scans)
{
    // The number of scans only has to stay below the limit; one image is read whatever the number.
    if (scans >= kHvlMaxScans)
        return kNothingRead;
    if (!m_link || !m_link->isOpen())
        return kPlateNotOpen;
    // The image arrives in a scratch buffer: a failed transfer leaves the caller's image
    // as it was.
    std::vector<uint8_t> scratch(size_t(m_description.imageSize));
    m_link->startScan();
    if (!m_link->readImage(scratch, timing.hvlReadTimeoutMs)) {
        qCDebug(lcPlate).noquote() << QStringLiteral("err read file ") << m_linkSide;
        return kNothingRead;
    }
    const ImageCorrections c = corrections();
    switch (model()->reading) {
    case PlateReading::UsbHvlQuad: correctHvlQuadImage(scratch, c); break;
    case PlateReading::UsbPcb40: correctHvl40PcbImage(scratch, c); break;
    case PlateReading::UsbPcb64: correctHvl64PcbImage(scratch, c); break;
    default: break;
    }
    std::copy(scratch.begin(), scratch.end(), buffer);
    return kImageRead;
}

// Only QUADRIX plates have a measuring state; for the other models this just tells whether the
// plate is open. Calling it while measuring succeeds without touching the device.
int32_t TPlate::startMeasuring()
{
    const PlateModel *plateModel = model();
    if (plateModel == nullptr || plateModel->reading != PlateReading::QuadrixWindow)
        return m_opened ? kMeasuringOk : kPlateNotOpen;
    if (m_measuring)
        return kMeasuringOk;
    if (!m_opened || !quadrix.loaded())
        return kPlateNotOpen;
    if (quadrix.open() != 0)
        return kMeasureRefused;
    // 0 pictures: measure until stopped.
    quadrix.setPictures(0);
    m_measuring = true;
    quadrix.measure();
    return kMeasuringOk;
}

// With quadrixStopAcquiContinue off, the plate goes on measuring and success is reported, so the
// next startMeasuring() finds m_measuring set and does not open the plate again. shutDown() stops
// it whatever this setting says.
int32_t TPlate::stopMeasuring()
{
    const PlateModel *plateModel = model();
    if (plateModel == nullptr || plateModel->reading != PlateReading::QuadrixWindow)
        return kMeasuringOk;
    if (!config().values.quadrixStopAcquiContinue)
        return kMeasuringOk;
    if (!m_opened || !quadrix.loaded())
        return kPlateNotOpen;
    if (!m_measuring)
        return kNotMeasuring;
    m_measuring = false;
    quadrix.close();
    return kMeasuringOk;
}

// Measures the rate by reading as many images as it can within a fixed time window. The USB models
// answer a constant instead, and a QUADRIX plate is left measuring afterwards.
int32_t TPlate::scanSpeed()
{
    const PlateModel *plateModel = model();
    if (plateModel == nullptr)
        return 0;
    switch (plateModel->reading) {
    case PlateReading::QuadrixWindow:
        if (startMeasuring() != kMeasuringOk)
            return 0;
        // Reads made while no picture is ready are not counted, so the pause keeps the start of
        // measuring from lowering the result.
        wait(timing.quadrixStartMs);
        break;
    case PlateReading::PlantixScans:
        if (!m_opened) {
            if (!plantix.loaded() || plantix.init(kPlantixCard) < 0)
                return 0;
            m_opened = true;
        }
        break;
    case PlateReading::UsbHvlQuad:
    case PlateReading::UsbPcb40:
    case PlateReading::UsbPcb64: return kHvlScanSpeed;
    case PlateReading::Walkway:
    case PlateReading::None: return 0; // nothing is read: no image to count
    }
    std::vector<uint8_t> image(size_t(std::max(m_description.imageSize, 0)));
    int32_t images = 0;
    const auto end = Clock::now() + std::chrono::milliseconds(timing.scanSpeedWindowMs);
    while (Clock::now() < end) {
        if (readImage(image.data(), 1) == kImageRead)
            ++images;
        runEvents();
    }
    // Images in half a second, per second.
    return 2 * images;
}

// Finds the cells that show a value although the plate should be empty: a cell that reads 0, 3, 0
// over the images keeps the maximum 3 and is listed. The result is the number of cells found,
// written as a comma-separated list to GhostTable.
int32_t TPlate::buildGhostList()
{
    const PlateModel *plateModel = model();
    if (plateModel == nullptr || !plateModel->ghostCells || m_description.imageSize <= 0)
        return kNoGhostList;
    if (!m_opened || startMeasuring() != kMeasuringOk)
        return kNoGhostList;
    const size_t size = size_t(m_description.imageSize);
    std::vector<uint8_t> maximum(size, 0);
    std::vector<uint8_t> image(size);
    // The ghost cells must read as they are: the ghost filters and the empty-image rule
    // stay off while the images are read.
    m_rawImages = true;
    for (int n = 0; n < kGhostImages; ++n) {
        // A read that fails may leave the buffer untouched; clearing it first keeps the previous
        // image from being counted again.
        std::fill(image.begin(), image.end(), uint8_t{0});
        readImage(image.data(), 1);
        keepMaximum(maximum, image);
        wait(timing.ghostReadGapMs, true);
    }
    m_rawImages = false;
    stopMeasuring();
    // Cells that the enabled column and diagonal filters clear are taken out of the maximum here,
    // so they do not end up in the ghost list.
    if (m_switches.columnOn())
        columnFilter(maximum, m_description.columns, m_description.rows);
    if (m_switches.diagonalOn())
        diagonalFilter(maximum, m_description.columns, m_description.rows);
    const std::vector<int32_t> cells = nonZeroCells(maximum);
    QStringList table;
    table.reserve(qsizetype(cells.size()));
    for (const int32_t cell : cells)
        table.append(QString::number(cell));
    // Must be written before readGhostConfiguration() runs, because that function takes the list
    // back from the configuration file.
    config().writeKey(kGhostSection, QStringLiteral("GhostTable"),
                      table.join(QLatin1Char(',')));
    // The new list applies from the next image on.
    readGhostConfiguration();
    return static_cast<int32_t>(cells.size());
}

bool TPlate::versionNumbers(int32_t *fpga, int32_t *firmware)
{
    const PlateModel *plateModel = model();
    if (plateModel != nullptr && plateModel->interfaceKind == PlateInterface::WalkwayPipe)
        return m_opened && m_walkway && m_walkway->versionNumbers(fpga, firmware);
    if (plateModel == nullptr || plateModel->interfaceKind != PlateInterface::UsbPipe || !m_link
        || !m_link->isOpen())
        return false;
    return m_link->versionNumbers(fpga, firmware);
}

// USB and walkway plates are really asked. Plates behind an interface library are not, so for them
// the answer is only whether the last set-up opened the plate.
bool TPlate::stillAnswers()
{
    const PlateModel *plateModel = model();
    if (plateModel != nullptr && plateModel->interfaceKind == PlateInterface::WalkwayPipe)
        return m_opened && m_walkway && m_walkway->stillAnswers();
    if (plateModel == nullptr || plateModel->interfaceKind != PlateInterface::UsbPipe)
        return m_opened;
    return m_opened && m_link && m_link->stillAnswers();
}

// Can be called at any time and more than once: each step is skipped when there is nothing to
// close, and the flags and pointers are cleared on the way. The interface functions are kept, so a
// later set-up can use them without loading the library again.
void TPlate::shutDown()
{
    if (m_measuring) {
        m_measuring = false;
        // Tested because the function is empty when no QUADRIX library has been taken over, and
        // calling an empty std::function throws.
        if (quadrix.close)
            quadrix.close();
        wait(timing.stopPauseMs);
    }
    if (m_link)
        m_link->close();
    m_link.reset();
    if (m_walkway)
        m_walkway->close();
    m_walkway.reset();
    m_opened = false;
}

// Tells pressurePlateSetUp() whether a library load is still needed. Models reached without a
// library answer true; StubDriver models answer false each time, as the plate keeps no functions
// for them.
bool TPlate::hasInterfaceFor(const PlateModel &plateModel) const
{
    switch (plateModel.interfaceKind) {
    case PlateInterface::HvMux: return quadrix.loaded();
    case PlateInterface::Plantix: return plantix.loaded();
    case PlateInterface::StubDriver: return false;
    case PlateInterface::None:
    case PlateInterface::UsbPipe:
    case PlateInterface::WalkwayPipe: break;
    }
    return true;
}

// Only a table present in the load replaces its functions, so a failed load leaves those already
// held as they are.
void TPlate::useInterface(const InterfaceLoad &load)
{
    if (load.hvMux)
        quadrix = quadrixCalls(*load.hvMux);
    if (load.plantix)
        plantix = hv40Calls(*load.plantix);
}

// Releases the plate's hold on the libraries. Call shutDown() first: it needs quadrix.close to
// stop a running measurement, and that function is empty afterwards.
void TPlate::dropInterface()
{
    quadrix = {};
    plantix = {};
}

namespace {

// Keeps the shared plate as module state. In relocated() the order matters, since the plate can
// only be stopped while its interface functions are still there.
struct PressurePlateHolder : ModuleState
{
    TPlate plate;
    // Whatever the old folder's settings opened is closed, and the interface libraries
    // come from the new folder's plugins/; the next set-up reads anew.
    void relocated() override
    {
        plate.shutDown();
        plate.dropInterface();
    }
};

} // namespace

TPlate &pressurePlate()
{
    return moduleState<PressurePlateHolder>().plate;
}

namespace {

void shutDownPlateAtProcessExit()
{
    pressurePlate().shutDown();
}

// An interface library destroys its static objects through the process's exit handlers,
// registered when it was loaded and first called; the library's own unload comes later
// still. Exit handlers run in reverse order of registration, so one registered after each
// load and set-up stops and closes the plate while that library can still be called.
// Shutting down again at the unload finds the plate closed and does nothing.
void shutDownBeforeInterfaceTeardown()
{
    std::atexit(shutDownPlateAtProcessExit);
}

} // namespace

// Loads the interface library when it is asked for and still needed, then sets the plate up by
// name. After a failed load the set-up runs all the same, so the caller gets the plate's own
// result, such as kQuadrixAbsent, besides the message shown to the operator.
int32_t pressurePlateSetUp(const LibraryConfig &settings, bool loadInterface)
{
    TPlate &plate = pressurePlate();
    plate.readTimeoutMs = settings.cpu.readTimeoutMs;
    const PlateModel *plateModel = plateModelForName(settings.plate.name);
    // The library is loaded once and its functions kept; one that failed to load is
    // tried again at the next start, once the operator had a chance to install it.
    if (loadInterface && plateModel != nullptr && !plate.hasInterfaceFor(*plateModel)) {
        const InterfaceLoad load = loadInterfaceLibrary(settings);
        showInterfaceLoadError(load);
        plate.useInterface(load);
        if (load.hvMux || load.plantix) {
            const int32_t result = plate.setUp(settings.plate.name);
            shutDownBeforeInterfaceTeardown();
            return result;
        }
    }
    return plate.setUp(settings.plate.name);
}

// Gives the configuration its ways to the plate and registers the unload step. The functions fetch
// the plate when they are called instead of keeping a reference to it.
void registerPressurePlate()
{
    Configuration &configuration = config();
    configuration.pressurePlateSetUp = pressurePlateSetUp;
    configuration.plateVersionQuery = [](int32_t *fpga, int32_t *firmware) {
        return pressurePlate().versionNumbers(fpga, firmware);
    };
    configuration.walkwayLargeMemory = [] {
        // Null while no walkway is open, which is answered as no large memory.
        const Walkway *walkway = pressurePlate().walkway();
        return walkway != nullptr && walkway->memory().largeMemory;
    };
    ModuleSteps steps;
    steps.name = "pressure plate";
    steps.unloadAt = UnloadStep::Plates;
    steps.unload = [] { pressurePlate().shutDown(); };
    registerModule(std::move(steps));
}

} // namespace vt::devices
