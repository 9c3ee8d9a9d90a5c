// veltra-service: service operations on the library and its plates, from the command line.
//
//   veltra-service status       initialise the library with the force plate, print the
//                               versions, the plate's link type and calibration date
//   veltra-service test-empty   read the zero-load offsets of the force plate
//   veltra-service read-coef    read the calibration coefficients from the plate's memory
//   veltra-service record [--duration ms] [--frequency Hz] [--situation code]
//                               record a posturography trial (validated at once) and
//                               print the stored identifier and sample count
//   veltra-service params <id>  load trial id into slot 1 and print its 41 stabilometric
//                               and 46 spectral values with names and units
//   veltra-service live [--count N]
//                               print N live samples (X, Y in mm, load) of the force plate
//   veltra-service plate status initialise the library with the pressure plate of
//                               VELTRA.INI, print its model, size, versions, noise
//                               threshold and scan speed
//   veltra-service plate image <file.pgm>
//                               read one corrected image, write it as a binary PGM file and
//                               print it as a text grid (one character per cell)
//   veltra-service plate ghosts build the ghost-cell list of an unloaded QUADRIX or HVLQUAD
//                               plate and print how many cells it holds
//   veltra-service walk record [--modules N] [--seconds S] [--rate F] [--weight KG]
//                               record a walk on the walkway and store it (WalkCommands.cpp)
//   veltra-service walk results <id>
//                               the gait of a stored walk (WalkCommands.cpp)
//   veltra-service walk chart <id> --out FILE.png
//                               its phase chart as a picture
//
// record, params and the plate commands need the database EQUORIX as registered
// (equorix-db init <folder> --alias EQUORIX); they never create it nor move the alias.
// record reports a trial only once its row was read back. The plate commands initialise
// the library in podometric mode with the pressure plate of VELTRA.INI ([PLATE] NAME).
//
// The exit code is 0 when the operation succeeded, otherwise the library's (negative)
// result turned positive, so scripts can tell the failures apart.
#include "WalkCommands.h"
#include "veltra_records.h"
#include "veltra.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The database the programs use, and the schema version they need (tenths).
constexpr char kDatabaseName[] = "EQUORIX";
constexpr int32_t kSchemaVersionX10 = 25;
// Library results the commands test for.
constexpr int32_t kReady = 1;
constexpr int32_t kNothingRecorded = -5;

const char *databaseResultText(int32_t result)
{
    switch (result) {
    case -1: return "the alias is not registered or its folder is missing";
    case -2: return "no database file or no table Version in the folder";
    case -3: return "no schema version in the table Version";
    case -4: return "the schema version is older or newer than this program's";
    case -5: return "a table listed in Version is missing";
    default: return "unexpected result";
    }
}

std::string version()
{
    char buf[32] = {};
    VTGetVersion(buf, sizeof buf);
    return buf;
}

const char *initResultText(int32_t result)
{
    switch (result) {
    case 1: return "ready";
    case 2: return "ready, but the force plate was loaded while its zero was measured";
    case -2: return "the library was already initialised";
    case -3: return "initialisation failed (see _veltra.log in the application folder)";
    case -5: return "the pressure plate could not be set up";
    case -6: return "the force plate did not answer";
    case VT_ERR_PLATE_IN_USE: return "the force plate is in use by another process";
    case VT_ERR_CONFIG_UNREADABLE:
        return "VELTRA.INI exists but cannot be read (see _veltra.log in the application folder)";
    default: return "unexpected result";
    }
}

int exitCode(int32_t result)
{
    return result >= 1 ? 0 : -result;
}

const char *plateResultText(int32_t result)
{
    switch (result) {
    case 1: return "done";
    case 2: return "the plate was loaded: step off the plate and measure again";
    case -1: return "bad argument";
    case -2: return "the force plate is not in use (it was not opened)";
    case -3: return "the force plate's port is closed or cannot be opened";
    case -5: return "the force plate did not answer";
    case -6: return "the force plate gave a malformed answer";
    default: return "unexpected result";
    }
}

std::string plateInfo(int32_t item)
{
    char buf[256] = {};
    VTGetForcePlateInfo(item, buf, sizeof buf);
    return buf;
}

void usage()
{
    std::puts("usage: veltra-service <command>\n"
              "  status       initialise the library and the force plate, print versions,\n"
              "               link type and calibration date\n"
              "  test-empty   measure the zero-load offsets of the force plate (nobody on it)\n"
              "  read-coef    read the calibration coefficients from the plate's memory\n"
              "  record [--duration ms] [--frequency Hz] [--situation code]\n"
              "               record a posturography trial (default 10000 ms at 40 Hz,\n"
              "               situation 0000000), validated at once, and store it\n"
              "  live [--count N]\n"
              "               print N live centre-of-pressure samples (default 20)\n"
              "  plate status initialise the library with the pressure plate, print its\n"
              "               model, size, versions, noise threshold and scan speed\n"
              "  plate image <file.pgm>\n"
              "               read one corrected image of the pressure plate, write it as a\n"
              "               PGM file and print it as a text grid\n"
              "  plate ghosts build the ghost-cell list (QUADRIX, HVLQUAD; nobody on the\n"
              "               plate) and print its count\n"
              "  walk record [--modules N] [--seconds S] [--rate F] [--weight KG]\n"
              "               record a walk on the walkway and store it\n"
              "  walk results <id>\n"
              "               the gait of a stored walk: contacts, steps, strides, speed,\n"
              "               cadence and the per-foot table\n"
              "  walk chart <id> --out FILE.png\n"
              "               write the walk's phase chart as a picture");
}

// Initialises the library as the clinical program does (posturography mode). Returns the
// VTInit result after printing it.
int32_t initialise()
{
    const int32_t init = VTInit(nullptr, nullptr, "EQUORIX", VT_OPT_POSTURO);
    std::printf("Initialisation: %d (%s)\n", init, initResultText(init));
    if (init == VT_ERR_PLATE_IN_USE)
        std::printf("Force plate port %s in use by process %s\n",
                    plateInfo(VT_PLATE_INFO_PORT).c_str(), plateInfo(VT_PLATE_INFO_HOLDER).c_str());
    return init;
}

int finish(int32_t result)
{
    const int32_t closed = VTExit();
    if (closed < 1)
        std::printf("Closing: %d (an acquisition is still running)\n", closed);
    return result >= 1 ? exitCode(closed) : exitCode(result);
}

int status()
{
    std::printf("Library version: %s\n", version().c_str());
    const int32_t init = initialise();
    const std::string linkType = plateInfo(VT_PLATE_INFO_LINK_TYPE);
    std::printf("Force plate link: %s (%s), port %s\n", linkType.c_str(),
                linkType == "1" ? "serial plate" : "USB plate",
                plateInfo(VT_PLATE_INFO_PORT).c_str());
    if (init >= 1) {
        std::printf("Firmware version: %s\n", plateInfo(VT_PLATE_INFO_FIRMWARE).c_str());
        std::printf("Identification: %s\n", plateInfo(VT_PLATE_INFO_IDENTIFICATION).c_str());
        std::printf("Calibration date: %s\n",
                    plateInfo(VT_PLATE_INFO_CALIBRATION_DATE).c_str());
        std::printf("Language slot: %d\n", VTGetLanguageSlot());
    }
    return finish(init);
}

int testEmpty()
{
    const int32_t init = initialise();
    if (init < 1)
        return finish(init);
    const int32_t result = VTTestPFVide();
    std::printf("Zero-load reading: %d (%s)\n", result, plateResultText(result));
    return finish(result);
}

int readCoef()
{
    const int32_t init = initialise();
    if (init < 1)
        return finish(init);
    float coefficients[3] = {};
    const int32_t result = VTReadCoefCalibration(coefficients);
    std::printf("Calibration reading: %d (%s)\n", result, plateResultText(result));
    if (result >= 1) {
        std::printf("Coefficients G (left) %.3f, D (right) %.3f, C (front) %.3f\n",
                    static_cast<double>(coefficients[0]), static_cast<double>(coefficients[1]),
                    static_cast<double>(coefficients[2]));
        std::printf("Calibration date: %s\n",
                    plateInfo(VT_PLATE_INFO_CALIBRATION_DATE).c_str());
    }
    return finish(result);
}

const char *recordResultText(int32_t result)
{
    switch (result) {
    case -2: return "no drawing window";
    case -3: return "busy or cancelled";
    case -5: return "nothing stored (bad parameters, plate or data failure, or \"TEST\")";
    case VT_ERR_TRIAL_KEPT:
        return "not stored: the database stayed busy or failed; the trial is kept in "
               "DATA/recovery and the next start offers to store it";
    default: return "unexpected result";
    }
}

} // namespace

// The database EQUORIX as it is registered: checked, never created nor moved (that is
// equorix-db init's job), so a folder that is missing, unplugged or of another version
// stops the command before anyone stands on the plate. Returns the check's result.
int32_t checkDatabase()
{
    const int32_t db = VTCheckDBVersion(kDatabaseName, 0, kSchemaVersionX10);
    std::printf("Database %s: %d\n", kDatabaseName, db);
    if (db == kReady)
        return db;
    std::fprintf(stderr,
                 "veltra-service: the database %s is not usable (%d: %s); nothing recorded.\n"
                 "veltra-service: create it or point the alias at it with "
                 "'equorix-db init <folder> --alias %s'\n",
                 kDatabaseName, db, databaseResultText(db), kDatabaseName);
    return db;
}

namespace {

// record: the database EQUORIX is checked, the library initialised, a hidden drawing
// window given to it, and the trial validated as soon as the library waits for it. The
// stored row is read back before the trial is reported.
int record(int argc, char **argv)
{
    int32_t durationMs = 10000;
    int32_t frequencyHz = 40;
    std::string situation = "0000000";
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "veltra-service: %s needs a value\n", option.c_str());
            return 2;
        }
        const char *value = argv[++i];
        if (option == "--duration") {
            durationMs = static_cast<int32_t>(std::strtol(value, nullptr, 10));
        } else if (option == "--frequency") {
            frequencyHz = static_cast<int32_t>(std::strtol(value, nullptr, 10));
        } else if (option == "--situation") {
            situation = value;
        } else {
            std::fprintf(stderr, "veltra-service: unknown option '%s'\n", option.c_str());
            return 2;
        }
    }
    if (const int32_t db = checkDatabase(); db != kReady)
        return exitCode(db);
    const int32_t init = initialise();
    if (init < 1)
        return finish(init);
    // The library created the application object at VTInit; the window lives in it.
    QWidget window;
    window.resize(600, 600);
    VTInitDraw(&window, 0, 0, 600, 600);
    QTimer::singleShot(0, [] { VTValidate(); });
    std::printf("Recording %d ms at %d Hz, situation %s\n", durationMs, frequencyHz,
                situation.c_str());
    const int32_t id = VTCreateEquorix(durationMs, frequencyHz, "SERVICE", situation.c_str(),
                                       0, 42, 175);
    VTInitDraw(nullptr, 0, 0, 0, 0);
    if (id < 1) {
        std::printf("Recording: %d (%s)\n", id, recordResultText(id));
        return finish(id);
    }
    const int32_t samples = VTNbImg(id);
    const int32_t storedHz = VTGetFreq(id);
    if (samples < 1 || storedHz != frequencyHz) {
        std::printf("Recording: trial %d cannot be read back (%d samples at %d Hz)\n", id,
                    samples, storedHz);
        return finish(kNothingRecorded);
    }
    std::printf("Stored trial %d: %d samples at %d Hz\n", id, samples, storedHz);
    return finish(kReady);
}

// live: the training program's feed, one line per sample.
int live(int argc, char **argv)
{
    int count = 20;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc) {
            count = std::atoi(argv[++i]);
        } else {
            usage();
            return 2;
        }
    }
    if (count < 1) {
        std::fputs("veltra-service: --count needs a positive number\n", stderr);
        return 2;
    }
    const int32_t init = initialise();
    if (init < 1)
        return finish(init);
    const int32_t started = VTStartAcquiCG();
    if (started < 1) {
        std::printf("Live feed: %d (%s)\n", started, plateResultText(started));
        return finish(started);
    }
    std::puts("X (mm)\tY (mm)\tLoad");
    int read = 0;
    for (int i = 0; i < count; ++i) {
        float x = 0, y = 0, load = 0;
        if (VTReadCG(&x, &y, &load) < 1)
            continue;
        ++read;
        std::printf("%.2f\t%.2f\t%.1f\n", static_cast<double>(x), static_cast<double>(y),
                    static_cast<double>(load));
    }
    VTStopAcquiCG();
    std::printf("Samples read: %d of %d\n", read, count);
    return finish(read > 0 ? 1 : -5);
}

const char *unitText(vt::posturo::EntryUnit unit)
{
    using vt::posturo::EntryUnit;
    switch (unit) {
    case EntryUnit::Length: return "mm";
    case EntryUnit::Area: return "mm2";
    case EntryUnit::Speed: return "mm/s";
    case EntryUnit::Degrees: return "deg";
    case EntryUnit::Radians: return "rad";
    case EntryUnit::Percent: return "%";
    case EntryUnit::Hertz: return "Hz";
    case EntryUnit::Amplitude: return "mm";
    case EntryUnit::Ratio:
    case EntryUnit::None: break;
    }
    return "";
}

// params: the trial goes into slot 1, the whole trial is the analysis window, the
// reference is the polygon centre and the spectrum the plain amplitude.
int params(int argc, char **argv)
{
    if (argc < 3) {
        usage();
        return 2;
    }
    const auto id = static_cast<int32_t>(std::strtol(argv[2], nullptr, 10));
    if (const int32_t db = checkDatabase(); db != kReady)
        return exitCode(db);
    const int32_t init = initialise();
    if (init < 1)
        return finish(init);
    int32_t ids[8] = {id, 0, 0, 0, 0, 0, 0, 0};
    const int32_t loaded = VTLoadMultiPost(ids);
    if (loaded != 1 || id <= 0) {
        std::printf("Trial %d cannot be loaded\n", id);
        return finish(-1);
    }
    VTCutPosturo(0.0f, 0.0f);
    VTSetParamFFT(0, 0);
    float stabilo[41] = {};
    float spectral[46] = {};
    const int32_t result = VTCalculPost(id, 0, stabilo, spectral);
    std::printf("Trial %d: %d samples at %d Hz\n", id, VTNbImg(id), VTGetFreq(id));
    std::puts("Stabilometric parameters:");
    for (size_t i = 0; i < vt::posturo::kStabiloEntries.size(); ++i) {
        const auto &e = vt::posturo::kStabiloEntries[i];
        std::printf("  %2zu %-28s %12.4f %s\n", i, e.name, static_cast<double>(stabilo[i]),
                    unitText(e.unit));
    }
    std::puts("Spectral parameters:");
    for (size_t i = 0; i < vt::posturo::kSpectralEntries.size(); ++i) {
        const auto &e = vt::posturo::kSpectralEntries[i];
        std::printf("  %2zu %-28s %12.4f %s\n", i, e.name, static_cast<double>(spectral[i]),
                    unitText(e.unit));
    }
    return finish(result);
}

// ---- pressure plate -------------------------------------------------------------------

// Exit codes of the plate commands that are not a library result.
constexpr int kExitUsage = 2;
constexpr int kExitFileNotWritten = 1;
// Each character of the text grid stands for a cell: blank for 0, then darker for more
// pressure, in equal steps of the raw range 1..255.
constexpr char kGridRamp[] = " .:-=+*#%@";
constexpr int kGridLevels = sizeof kGridRamp - 1;
constexpr int kMaxCellValue = 255;

std::string pressurePlateInfo(int32_t item)
{
    char buf[64] = {};
    VTGetPressurePlateInfo(item, buf, sizeof buf);
    return buf;
}

int pressurePlateNumber(int32_t item)
{
    return std::atoi(pressurePlateInfo(item).c_str());
}

// A version given as major x 100 + minor, or why there is none.
std::string versionText(int32_t version)
{
    if (version < 0)
        return "not available (the plate did not answer the version query)";
    return std::to_string(version / 100) + "." + std::to_string(version % 100) + " ("
           + std::to_string(version) + ")";
}

const char *imageResultText(int32_t result)
{
    switch (result) {
    case VT_ERR_BAD_ARGUMENT: return "the image does not fit the buffer";
    case VT_ERR_PRESSURE_PLATE_CLOSED: return "the pressure plate is not open";
    case VT_BUSY: return "an acquisition is running";
    case VT_ERR_NO_IMAGE:
        return "the plate delivered no image (silent, broken transfer or unplugged)";
    default: return "unexpected result";
    }
}

// Initialises the library in podometric mode with the pressure plate of VELTRA.INI
// ([PLATE] NAME and Interface); stops with a message when the database or the plate is
// not there. Returns the VTInit result, or the database check's failure.
int32_t initialisePressurePlate()
{
    if (const int32_t db = checkDatabase(); db != kReady)
        return db;
    const int32_t init = VTInit(nullptr, nullptr, kDatabaseName, 0);
    std::printf("Initialisation: %d (%s)\n", init, initResultText(init));
    if (init == VT_ERR_PRESSURE_PLATE_SETUP) {
        std::fprintf(stderr,
                     "veltra-service: no pressure plate: the plate named in VELTRA.INI "
                     "([PLATE] NAME) is absent, silent or not of its model's size\n");
        VTExit();
    }
    return init;
}

int plateStatus()
{
    std::printf("Library version: %s\n", version().c_str());
    const int32_t init = initialisePressurePlate();
    if (init < 1)
        return exitCode(init);
    std::printf("Plate model: %s (type %d)\n",
                pressurePlateInfo(VT_PRESSURE_INFO_NAME).c_str(), VTGetPlateAcq());
    std::printf("Size: %d x %d cells\n", pressurePlateNumber(VT_PRESSURE_INFO_COLUMNS),
                pressurePlateNumber(VT_PRESSURE_INFO_ROWS));
    std::printf("Maximum rate: %d images/s\n", pressurePlateNumber(VT_PRESSURE_INFO_MAX_RATE));
    std::printf("FPGA version: %s\n", versionText(VTGetConfiguration(45)).c_str());
    std::printf("Firmware version: %s\n", versionText(VTGetConfiguration(46)).c_str());
    std::printf("Noise threshold: %d (plate: %d)\n", VTGetFilter(),
                pressurePlateNumber(VT_PRESSURE_INFO_DEVICE_THRESHOLD));
    std::printf("Scan speed: %d images/s\n", VTScanSpeed());
    return finish(kReady);
}

// The image as a binary PGM (P5, maximum 255, one byte per cell, row 0 first). False with
// errno set when the file cannot be written whole.
bool writePgm(const char *path, const std::vector<uint8_t> &image, int columns, int rows)
{
    FILE *file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fprintf(file, "P5\n%d %d\n%d\n", columns, rows, kMaxCellValue) > 0
                         && std::fwrite(image.data(), 1, image.size(), file) == image.size();
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written)
        errno = writeErrno;
    return written && closed;
}

void printGrid(const std::vector<uint8_t> &image, int columns, int rows)
{
    std::string line(size_t(columns), ' ');
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int value = image[size_t(r) * size_t(columns) + size_t(c)];
            const int level = value == 0 ? 0 : 1 + (value - 1) * (kGridLevels - 1) / kMaxCellValue;
            line[size_t(c)] = kGridRamp[level];
        }
        std::printf("|%s|\n", line.c_str());
    }
}

int plateImage(int argc, char **argv)
{
    if (argc != 4) {
        std::fputs("veltra-service: plate image needs the path of the PGM file to write\n",
                   stderr);
        return kExitUsage;
    }
    const char *path = argv[3];
    const int32_t init = initialisePressurePlate();
    if (init < 1)
        return exitCode(init);
    const int columns = pressurePlateNumber(VT_PRESSURE_INFO_COLUMNS);
    const int rows = pressurePlateNumber(VT_PRESSURE_INFO_ROWS);
    std::vector<uint8_t> image(size_t(std::max(columns * rows, 0)), 0);
    const int32_t read = VTReadPlateImage(image.data(), static_cast<int32_t>(image.size()));
    if (read != VT_OK) {
        std::fprintf(stderr, "veltra-service: no image read (%d: %s)\n", read,
                     imageResultText(read));
        return finish(read);
    }
    if (!writePgm(path, image, columns, rows)) {
        std::fprintf(stderr, "veltra-service: cannot write %s: %s\n", path,
                     std::strerror(errno));
        const int closed = finish(kReady);
        return closed != 0 ? closed : kExitFileNotWritten;
    }
    std::printf("Image %d x %d cells written to %s\n", columns, rows, path);
    printGrid(image, columns, rows);
    return finish(kReady);
}

int plateGhosts()
{
    const int32_t init = initialisePressurePlate();
    if (init < 1)
        return exitCode(init);
    const int32_t count = VTBuildGhostList();
    if (count < 0) {
        std::fprintf(stderr,
                     "veltra-service: no ghost list (%d): the plate is neither QUADRIX nor "
                     "HVLQUAD, or cannot start\n",
                     count);
        return finish(count);
    }
    std::printf("Ghost cells: %d (written to [quadrix] GhostTable of VELTRA.INI)\n", count);
    return finish(kReady);
}

int plate(int argc, char **argv)
{
    const std::string command = argc > 2 ? argv[2] : "";
    if (command == "status" && argc == 3)
        return plateStatus();
    if (command == "image")
        return plateImage(argc, argv);
    if (command == "ghosts" && argc == 3)
        return plateGhosts();
    std::fprintf(stderr, "veltra-service: plate needs status, image <file.pgm> or ghosts\n");
    usage();
    return kExitUsage;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        usage();
        return 2;
    }
    const std::string command = argv[1];
    if (command == "status")
        return status();
    if (command == "test-empty")
        return testEmpty();
    if (command == "read-coef")
        return readCoef();
    if (command == "record")
        return record(argc, argv);
    if (command == "params")
        return params(argc, argv);
    if (command == "live")
        return live(argc, argv);
    if (command == "plate")
        return plate(argc, argv);
    if (command == "walk")
        return walk(argc, argv);
    if (command == "-h" || command == "--help") {
        usage();
        return 0;
    }
    std::fprintf(stderr, "veltra-service: unknown command '%s'\n", command.c_str());
    usage();
    return 2;
}
