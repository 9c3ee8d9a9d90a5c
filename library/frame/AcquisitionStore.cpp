// The library's tables: opening at VTInit, loading and saving the current acquisition,
// and the exports that answer questions about stored acquisitions.
#include "AcquisitionStore.h"
#include "Modules.h"

#include "AcquisitionHooks.h"
#include "AliasRegistry.h"
#include "Guard.h"
#include "ImageStream.h"
#include "LibraryState.h"
#include "veltra.h"

#include <QDir>

#include <cmath>

namespace vt {

namespace {

constexpr char kNoPosturoDatabase[] = "RURUVUZE";

void refuse(int32_t id, const QString &why)
{
    logLine(QStringLiteral("Load %1 refused : %2").arg(id).arg(why));
}

// Step 3: the plate of the row, or an error code.
int32_t setUpPlate(TAcqui &a, const DataRow &row)
{
    AcquisitionTables *tables = openTables();
    const auto plate = tables->findPlate(row.plateType);
    const PlateModel *model = plate ? plateModel(plate->typeNumber) : nullptr;
    if (model == nullptr) {
        refuse(row.id, QStringLiteral("no plate row %1").arg(row.plateType));
        return VT_ERR_NO_PLATE_ROW;
    }
    a.plate = *plate;
    // A plate of modules laid end to end is as long as its modules: its rows keep the
    // plate's count and the stored image size gives its columns, whatever the plate row says.
    if (model->modulesEndToEnd && a.plate.rows > 0 && row.imageSize % a.plate.rows == 0) {
        // A plate of 64 rows with images of 16384 cells gets 256 columns. A column count too large
        // for 16 bits is cut short here, but the product check below then refuses the row.
        a.plate.imageSize = row.imageSize;
        a.plate.columns = static_cast<int16_t>(row.imageSize / a.plate.rows);
    }
    a.plate.normalise = model->normalise;
    if (int64_t(a.plate.columns) * a.plate.rows != row.imageSize) {
        refuse(row.id, QStringLiteral("images of %1 cells do not fit the plate %2 x %3")
                           .arg(row.imageSize)
                           .arg(a.plate.columns)
                           .arg(a.plate.rows));
        return VT_ERR_NO_IMAGE_DATA;
    }
    return 0;
}

// Step 4: the raw image stream of the row, or an error code.
int32_t readImages(TAcqui &a, const DataRow &row)
{
    if (row.data.isEmpty()) {
        refuse(row.id, QStringLiteral("empty image data"));
        return VT_ERR_NO_IMAGE_DATA;
    }
    // Bytes the stream must hold, at one byte per cell; the number of stored images depends on the
    // kind as well as on imageCount.
    const int64_t expected = imagesInStream(row.kind, row.imageCount) * row.imageSize;
    QByteArray raw;
    if (row.zipped == 1) {
        QString reason;
        QString note;
        auto inflated = decompressStream(row.data, expected, &reason, &note);
        if (!inflated) {
            refuse(row.id, reason);
            return VT_ERR_NO_IMAGE_DATA;
        }
        if (!note.isEmpty())
            logLine(QStringLiteral("Load %1 : %2").arg(row.id).arg(note));
        raw = std::move(*inflated);
    } else {
        raw = row.data;
    }
    // A shorter stream is refused so that later steps find the bytes of the declared images; a
    // longer one is kept whole, surplus included.
    if (raw.size() < expected) {
        refuse(row.id, QStringLiteral("%1 bytes of image data, %2 declared")
                           .arg(raw.size())
                           .arg(expected));
        return VT_ERR_NO_IMAGE_DATA;
    }
    a.images = std::move(raw);
    return 0;
}

// Step 8: consecutive non-zero phase times from I1 (foot 1) and from I5 (foot 2).
void countPhases(TAcqui &a)
{
    // Counting stops at the first zero: times 120, 340, 0, 500 give 2, and the 500 is not counted.
    // Foot 1 uses entries 0 to 3, foot 2 entries 4 to 7.
    for (size_t foot = 0; foot < 2; ++foot) {
        int32_t n = 0;
        while (n < 4 && a.phaseTimes[foot * 4 + size_t(n)] != 0)
            ++n;
        a.phaseCount[foot] = n;
    }
}

void correctInMemory(TAcqui &a)
{
    applySquareRootCorrection(reinterpret_cast<uint8_t *>(a.images.data()), a.images.size(),
                              a.noiseThreshold);
}

// Step 9: the aged-plate correction of kinds 0, 2 and 4.
void agedPlateCorrection(TAcqui &a, const DataRow &row)
{
    if (a.kind != kKindStatic && a.kind != kKindPositional && a.kind != kKindCoupled)
        return;
    const auto &hooks = acquisitionHooks();
    const AgedPlateSettings settings = hooks.agedPlateSettings ? hooks.agedPlateSettings()
                                                               : AgedPlateSettings{};
    // This switch wins over the row's own mark, so even a row marked as corrected is then left as
    // stored.
    if (settings.noCorrection)
        return;
    // A first phase time of 1 marks a row already found to need correction. Only the images in
    // memory are corrected below, so a marked row goes through the correction again at each load.
    bool corrected = row.phaseTimes[0] == 1;
    // An unmarked row qualifies when the aged flag is on and it was recorded on sinceDate or
    // later. A coupled recording must also pass the drift check, and stays uncorrected without
    // that hook.
    if (!corrected && settings.agedPlate && a.acquisitionDate >= settings.sinceDate) {
        if (a.kind == kKindCoupled)
            corrected = hooks.coupledDriftCheck && hooks.coupledDriftCheck(a);
        else
            corrected = true;
    }
    if (!corrected)
        return;
    a.corrected = true;
    if (row.phaseTimes[0] != 1)
        openTables()->markCorrected(row.id);
    a.phaseTimes[0] = 1;
    correctInMemory(a);
    if (hooks.normaliseImages)
        hooks.normaliseImages(a);
    // loadSteps() computed the summaries from the uncorrected images, so they are computed again
    // now that the cells have changed.
    if (hooks.computeSummaries)
        hooks.computeSummaries(a);
}

// The order matters: the plate feeds the noise threshold, the images must be in place before the
// walkway or the summaries use them, and the aged-plate correction needs both the threshold and
// the phase times. Returns the image count, which loadAcquisition() has already checked to be
// positive, or an error code.
int32_t loadSteps(TAcqui &a, const DataRow &row)
{
    const auto &hooks = acquisitionHooks();
    if (int32_t rc = setUpPlate(a, row); rc != 0)
        return rc;
    if (int32_t rc = readImages(a, row); rc != 0)
        return rc;
    a.id = row.id;
    a.footSelection = 0;
    a.currentImage = 0;

    if (a.kind == kKindCoupled) {
        const bool loaded = hooks.loadCoupledRecording
                                ? hooks.loadCoupledRecording(a, row.vp)
                                : openTables()->findPosturo(row.vp).has_value();
        if (!loaded) {
            refuse(row.id, QStringLiteral("posturography recording %1 missing").arg(row.vp));
            a.id = -1;
            return VT_ERR_COUPLED_TRIAL_MISSING;
        }
    }

    a.noiseThreshold = hooks.noiseThreshold ? hooks.noiseThreshold(a.plate) : 0;
    if (a.kind == kKindSteps) {
        if (hooks.handToWalkway)
            hooks.handToWalkway(a);
    } else if (hooks.computeSummaries) {
        hooks.computeSummaries(a);
    }

    a.phaseTimes = row.phaseTimes;
    countPhases(a);
    agedPlateCorrection(a, row);
    return a.imageCount;
}

// The stream as stored: raw, or zlib when compressed is true.
QByteArray storedForm(const QByteArray &raw, bool compressed)
{
    return compressed ? compressStream(raw) : raw;
}

// A row is written only when it can be loaded again: positive sizes and a stream that
// holds every image its kind declares.
bool storable(const TAcqui &a, const QString &what)
{
    const int64_t expected = imagesInStream(a.kind, a.imageCount) * int64_t(a.imageSize);
    if (a.imageCount > 0 && a.imageSize > 0 && a.images.size() >= expected)
        return true;
    logLine(QStringLiteral("%1 refused : %2 images of %3 cells in %4 bytes")
                .arg(what)
                .arg(a.imageCount)
                .arg(a.imageSize)
                .arg(a.images.size()));
    return false;
}

// Data, zipped and the phase times are not filled in here; both saves add the data themselves.
DataRow rowFromCurrent(const TAcqui &a)
{
    DataRow row;
    row.id = a.id;
    row.kind = a.kind;
    row.imageCount = a.imageCount;
    row.imageSize = a.imageSize;
    row.plateType = a.plate.typeNumber;
    row.weight = a.weight;
    row.frequencyHz = a.frequencyHz;
    row.vp = a.vp;
    return row;
}

} // namespace

namespace {
struct HooksHolder : ModuleState
{
    AcquisitionHooks hooks;
};
} // namespace

AcquisitionHooks &acquisitionHooks()
{
    return moduleState<HooksHolder>().hooks;
}

// Null while there is no init scope or it has no tables yet, so the load and save functions test
// the result.
AcquisitionTables *openTables()
{
    auto &st = state();
    return st.initScope ? st.initScope->tables.get() : nullptr;
}

TAcqui &currentAcquisition()
{
    return state().acqui;
}

int32_t loadAcquisition(int32_t id)
{
    AcquisitionTables *tables = openTables();
    const auto row = tables ? tables->findData(id) : std::nullopt;
    // An unknown id returns before anything is touched, so the current acquisition stays as it
    // was.
    if (!row)
        return VT_ERR_NO_ROW;

    TAcqui &a = currentAcquisition();
    // From here the previous acquisition is gone. Clearing valid and the id first keeps a load
    // that fails part way from passing for a loaded one, although some fields already hold the new
    // row's values.
    a.valid = false;
    a.corrected = false;
    a.id = -1;
    a.zoomPercent = 100;
    a.panX = 0;
    a.panY = 0;
    a.kind = row->kind;
    a.imageSize = row->imageSize;
    a.imageCount = row->imageCount;
    a.weight = static_cast<float>(row->weight);
    a.frequencyHz = row->frequencyHz;
    // 50 Hz gives 20 ms between images; a frequency below 1 gives 0, which also keeps zero out of
    // the division.
    a.imagePeriodMs = a.frequencyHz < 1 ? 0.0 : 1000.0 / a.frequencyHz;
    a.vp = row->vp;
    if (row->imageCount <= 0 || row->imageSize <= 0) {
        refuse(id, QStringLiteral("%1 images of %2 cells").arg(row->imageCount)
                       .arg(row->imageSize));
        return VT_ERR_NO_IMAGE_DATA;
    }
    try {
        const int32_t rc = loadSteps(a, *row);
        // On success rc is the image count, so above zero means loaded. On an error the id is
        // cleared again, because loadSteps() may already have set it.
        a.valid = rc > 0;
        if (!a.valid)
            a.id = -1;
        return rc;
    } catch (const std::exception &e) {
        refuse(id, QString::fromUtf8(e.what()));
    }
    a.id = -1;
    return VT_ERR_LOAD_FAILED;
}

int32_t saveNewAcquisition()
{
    AcquisitionTables *tables = openTables();
    // Both tests are needed: openStepTableAtInit() can create the tables object without
    // openTablesAtInit() having opened the main tables.
    if (!tables || !tables->isOpen())
        return -1;
    TAcqui &a = currentAcquisition();
    if (!storable(a, QStringLiteral("Save")))
        return -1;
    DataRow row = rowFromCurrent(a);
    // The image count and size decide whether a new row is compressed; zipped records the choice
    // so that readImages() can undo it.
    const bool compressed = storesCompressed(a.imageCount, a.imageSize);
    row.data = storedForm(a.images, compressed);
    row.zipped = compressed ? 1 : 0;
    int32_t id = -1;
    try {
        // The current acquisition is not changed until the insert has succeeded, so a refused save
        // leaves it as it was.
        id = tables->insertData(row);
    } catch (const storage::StorageError &e) {
        logLine(QStringLiteral("Save refused : ") + QString::fromUtf8(e.what()));
        return -1;
    }
    // The stored images stay as recorded; the corrected form is for display only.
    if (a.corrected)
        correctInMemory(a);
    // rowFromCurrent() carries no phase times into the new row, so the ones in memory are cleared
    // too.
    a.phaseTimes = {};
    a.id = id;
    return id;
}

int32_t saveModifiedAcquisition()
{
    AcquisitionTables *tables = openTables();
    TAcqui &a = currentAcquisition();
    const auto existing = tables ? tables->findData(a.id) : std::nullopt;
    if (!existing || !storable(a, QStringLiteral("SaveModif")))
        return -1;
    DataRow row = rowFromCurrent(a);
    // The existing row's flag decides the form here, not storesCompressed(), so an update keeps to
    // the form the row was stored in.
    row.data = storedForm(a.images, existing->zipped == 1);
    try {
        if (!tables->updateData(row))
            return -1;
    } catch (const storage::StorageError &e) {
        logLine(QStringLiteral("SaveModif refused : ") + QString::fromUtf8(e.what()));
        return -1;
    }
    if (a.corrected)
        correctInMemory(a);
    return 1;
}

int32_t writePhaseTimes(int32_t id, const std::array<int32_t, 8> &times)
{
    AcquisitionTables *tables = openTables();
    // Writes to the table only: the current acquisition keeps its own phase times and counts, even
    // when it has the same id.
    return tables && tables->writePhaseTimes(id, times) ? 1 : -1;
}

void openTablesAtInit(const QString &databaseName)
{
    auto &st = state();
    const auto folder = storage::AliasRegistry(st.programDir).folder(databaseName);
    // Without its tables no trial could be stored: VTInit fails rather than let a patient
    // stand through a recording that is then dropped.
    if (!folder) {
        throw storage::StorageError(
            QStringLiteral("alias %1 not registered").arg(databaseName).toStdString());
    }
    // Opened through a local pointer and handed over last, so a throw from open() leaves no
    // half-opened tables in initScope, which must already exist. The handover replaces any tables
    // object already there, so openStepTableAtInit() has to come later or its table would be lost.
    auto tables = std::make_unique<AcquisitionTables>();
    tables->open(*folder);
    st.initScope->tables = std::move(tables);
}

void openPosturoAtInit()
{
    auto &st = state();
    // This one database name, in any letter case, goes without the posturography table.
    if (st.databaseName.compare(QLatin1String(kNoPosturoDatabase), Qt::CaseInsensitive) == 0)
        return;
    logLine(QStringLiteral("init table Posturo"));
    if (st.initScope->tables)
        st.initScope->tables->openPosturo();
}

void openStepTableAtInit()
{
    auto &st = state();
    // Creates the tables object when openTablesAtInit() has not, so the step table can be opened
    // on its own.
    if (!st.initScope->tables)
        st.initScope->tables = std::make_unique<AcquisitionTables>();
    const QString dataFolder = st.appFile(QStringLiteral("DATA"));
    st.initScope->tables->openStepTable(dataFolder);
}

} // namespace vt
