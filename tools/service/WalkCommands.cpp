// veltra-service walk results <id>
//     the gait of a stored walk: its contacts (foot, columns along the mat, strike and
//     toe-off times), how many steps and strides, speed and cadence, and the per-foot
//     table of times, lengths and foot angles with their units;
// veltra-service walk chart <id> --out FILE
//     the walk's phase chart written as a picture (".png" PNG, ".bmp" BMP, other JPEG).
// veltra-service walk record [--modules N] [--seconds S] [--rate F] [--weight KG]
//     records a walk on the walkway of VELTRA.INI (S seconds, default 4, at F images per
//     second, default 100) and stores it; --modules N stops with a message when the
//     walkway has another number of modules. Prints its identifier, images, contacts,
//     speed and cadence once the stored row reads back.
//
// results and chart read a walk stored in the database EQUORIX as registered; the library is
// started in podometric mode, and no walkway needs to be connected (a plate that cannot be set up
// is reported and ignored). Exit code 0 on success; otherwise the library's negative
// result turned positive, 1 for a file that was not written, 2 for a usage error.
#include "WalkCommands.h"

#include "veltra.h"

#include <QFileInfo>
#include <QWidget>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char kDatabaseName[] = "EQUORIX";
constexpr int32_t kReady = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNotWritten = 1;
constexpr int32_t kKindWalk = 5;
constexpr int32_t kFootLeft = 1;
// The chart: wide enough to read every bar's label, high enough for its four bands.
constexpr int32_t kChartWidthPx = 900;
constexpr int32_t kChartHeightPx = 125;
constexpr double kHundredths = 100.0;
constexpr double kMsPerSecond = 1000.0;

// Fields of a contact (VTGetContactSX).
enum ContactField {
    kStartColumn,
    kEndColumn,
    kTopRow,
    kBottomRow,
    kFirstImage,
    kLastImage,
    kFoot,
    kContactFields
};

// The per-foot pairs of VTResultSX -3, in order, with their units.
struct PairRow
{
    const char *name;
    const char *unit;
};
constexpr std::array<PairRow, 8> kPairRows = {{
    {"step time", "ms"},
    {"stride time", "ms"},
    {"single support", "ms"},
    {"double support", "ms"},
    {"support", "ms"},
    {"cycle", "ms"},
    {"step length", "mm"},
    {"stride length", "mm"},
}};

int exitCode(int32_t result)
{
    return result >= 1 ? 0 : -result;
}

int finish(int result)
{
    const int32_t closed = VTExit();
    if (closed < 1)
        std::printf("Closing: %d\n", closed);
    return result != 0 ? result : exitCode(closed);
}

const char *footText(int32_t foot)
{
    return foot == kFootLeft ? "left" : "right";
}

// Starts the library over the database; without a usable plate the stored walks can still
// be read. True when it is initialised (then VTExit must follow).
bool openLibrary(int *exit)
{
    if (const int32_t db = checkDatabase(); db != kReady) {
        *exit = exitCode(db);
        return false;
    }
    const int32_t init = VTInit(nullptr, nullptr, kDatabaseName, 0);
    if (init == VT_ERR_PRESSURE_PLATE_SETUP) {
        std::puts("Initialisation: no walkway or pressure plate set up (stored walks only)");
        return true;
    }
    std::printf("Initialisation: %d\n", init);
    if (init < 1) {
        std::fprintf(stderr, "veltra-service: the library cannot start (%d)\n", init);
        *exit = exitCode(init);
        return false;
    }
    return true;
}

// The walk id as the stored row says; an exit code when it is none.
int checkWalk(int32_t id)
{
    const int32_t kind = VTType(id);
    if (kind < 0) {
        std::fprintf(stderr, "veltra-service: no acquisition %d in the database\n", id);
        return exitCode(kind);
    }
    if (kind != kKindWalk) {
        std::fprintf(stderr, "veltra-service: acquisition %d is not a walk (kind %d)\n", id, kind);
        return exitCode(VT_ERR_SX_NOT_A_WALK);
    }
    return 0;
}

bool parseId(const char *text, int32_t *id)
{
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value <= 0 || value > INT32_MAX)
        return false;
    *id = static_cast<int32_t>(value);
    return true;
}

double msOfImages(int32_t images, int32_t frequencyHz)
{
    return frequencyHz >= 1 ? images * kMsPerSecond / frequencyHz : 0.0;
}

int results(int32_t id)
{
    const int32_t frequency = VTGetFreq(id);
    uint8_t firstFoot = 0;
    int32_t contacts = 0;
    if (const int32_t rc = VTGetSummarySXCalculation(id, &firstFoot, &contacts); rc != VT_OK) {
        std::fprintf(stderr, "veltra-service: the gait of walk %d cannot be computed (%d)\n", id,
                     rc);
        return exitCode(rc);
    }
    std::printf("Walk %d: %d images at %d Hz\n", id, VTNbImg(id), frequency);
    std::printf("Contacts: %d (first foot: %s)\n", contacts, footText(firstFoot));
    std::puts("  contact  foot   columns    strike (ms)  toe off (ms)  stance (ms)");
    std::array<int32_t, 4> feet{};
    for (int32_t k = 0; k < contacts; ++k) {
        std::array<int32_t, kContactFields> c{};
        if (VTGetContactSX(id, k, c.data()) != VT_OK)
            continue;
        feet[static_cast<size_t>(k)] = c[kFoot];
        std::printf("  %7d  %-5s  %3d - %3d  %11.0f  %12.0f  %11.0f\n", k, footText(c[kFoot]),
                    c[kStartColumn], c[kEndColumn], msOfImages(c[kFirstImage], frequency),
                    msOfImages(c[kLastImage], frequency),
                    msOfImages(c[kLastImage] - c[kFirstImage], frequency));
    }
    std::printf("Steps: %d\n", contacts > 1 ? contacts - 1 : 0);
    std::printf("Strides: %d\n", contacts > 2 ? contacts - 2 : 0);
    if (contacts < 2) {
        std::fprintf(stderr,
                     "veltra-service: walk %d has fewer than two contacts: no gait parameters\n",
                     id);
        return exitCode(VT_ERR_SX_TOO_FEW_CONTACTS);
    }

    VTRecordList *list = VTRecordListCreate();
    std::array<int32_t, 2> speed{};
    std::array<int32_t, 18> pairs{};
    const int32_t a = VTResultSX(id, -4, 0, list);
    const bool speedRead =
        a == VT_OK && VTRecordListAt(list, 0, speed.data(), sizeof speed) == sizeof speed;
    const int32_t b = VTResultSX(id, -3, 0, list);
    const bool pairsRead =
        b == VT_OK && VTRecordListAt(list, 1, pairs.data(), sizeof pairs) == sizeof pairs;
    VTRecordListFree(list);
    if (!speedRead || !pairsRead) {
        std::fprintf(stderr, "veltra-service: the gait parameters of walk %d cannot be read\n", id);
        return exitCode(a != VT_OK ? a : b != VT_OK ? b : VT_ERR_INTERNAL);
    }
    std::printf("Speed: %.2f m/s\n", speed[0] / kHundredths);
    std::printf("Cadence: %.1f steps/min\n", speed[1] / kHundredths);
    std::puts("Per foot:                     left     right");
    for (size_t i = 0; i < kPairRows.size(); ++i) {
        const std::string label = std::string(kPairRows[i].name) + " (" + kPairRows[i].unit + ")";
        std::printf("  %-24s %8d  %8d\n", label.c_str(), pairs[2 * i], pairs[2 * i + 1]);
    }
    // The angles belong to contacts 0 and 1, one of each foot.
    const bool firstLeft = feet[0] == kFootLeft;
    const double angle0 = pairs[16] / kHundredths;
    const double angle1 = pairs[17] / kHundredths;
    std::printf("  %-24s %8.1f  %8.1f\n", "foot angle (deg)", firstLeft ? angle0 : angle1,
                firstLeft ? angle1 : angle0);
    std::puts("Values that need a fourth contact are 0 with three contacts or fewer.");
    return 0;
}

int chart(int32_t id, const char *file)
{
    const QString path = QFileInfo(QString::fromLocal8Bit(file)).absoluteFilePath();
    const QByteArray name = path.toUtf8();
    const int32_t rc = VTSaveSXPhases(id, kChartWidthPx, kChartHeightPx, name.constData());
    if (rc == VT_ERR_PICTURE_NOT_WRITTEN) {
        std::fprintf(stderr, "veltra-service: cannot write %s\n", file);
        return kExitNotWritten;
    }
    if (rc != VT_OK) {
        std::fprintf(stderr, "veltra-service: no phase chart of walk %d (%d)\n", id, rc);
        return exitCode(rc);
    }
    std::printf("Phase chart of walk %d (%d x %d pixels) written to %s\n", id, kChartWidthPx,
                kChartHeightPx, file);
    return 0;
}

// What a failed walk recording means.
const char *recordResultText(int32_t result)
{
    switch (result) {
    case VT_ERR_PARAMS_CANCELLED:
        return "the walkway refused its parameters";
    case VT_ERR_NO_DRAWING_WINDOW:
        return "no drawing window";
    case VT_ERR_CANCELLED:
        return "the walk did not complete, or the walkway stopped answering";
    case VT_ERR_NOT_ACQUIRED:
        return "the walkway's images could not be read whole; nothing was stored";
    case VT_ERR_PODO_PLATE_SILENT:
        return "the walkway does not answer";
    case VT_ERR_TRIAL_KEPT:
        return "recorded, but kept in a recovery file (see the log)";
    default:
        return "unexpected result";
    }
}

constexpr int32_t kPlateWalkway = 12;
constexpr int32_t kModuleColumns = 64;
constexpr int32_t kDefaultSeconds = 4;
constexpr int32_t kDefaultRateHz = 100;
constexpr float kDefaultWeightKg = 70.0f;
constexpr int kWindowPx = 400;

// A whole number in [low, high]; false for anything else.
bool parseNumber(const char *text, long low, long high, long *value)
{
    char *end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high)
        return false;
    *value = v;
    return true;
}

int record(int argc, char **argv)
{
    long modules = 0;
    long seconds = kDefaultSeconds;
    long rate = kDefaultRateHz;
    long weight = static_cast<long>(kDefaultWeightKg);
    for (int i = 3; i < argc; i += 2) {
        const std::string option = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : "";
        const bool ok = (option == "--modules" && parseNumber(value, 1, 4, &modules)) ||
                        (option == "--seconds" && parseNumber(value, 1, 60, &seconds)) ||
                        (option == "--rate" && parseNumber(value, 1, 255, &rate)) ||
                        (option == "--weight" && parseNumber(value, 1, 500, &weight));
        if (!ok) {
            std::fprintf(stderr, "veltra-service: walk record: bad option or value '%s %s'\n",
                         option.c_str(), value);
            return kExitUsage;
        }
    }
    if (const int32_t db = checkDatabase(); db != kReady)
        return exitCode(db);
    const int32_t init = VTInit(nullptr, nullptr, kDatabaseName, 0);
    std::printf("Initialisation: %d\n", init);
    if (init < 1 || VTGetPlateAcq() != kPlateWalkway) {
        std::fprintf(stderr,
                     "veltra-service: no walkway: the plate of VELTRA.INI ([PLATE] NAME) is not "
                     "STRIDEX, or the walkway is absent or silent (%d)\n",
                     init);
        return finish(init < 1 ? exitCode(init) : exitCode(VT_ERR_PRESSURE_PLATE_SETUP));
    }
    char text[32] = {};
    VTGetPressurePlateInfo(VT_PRESSURE_INFO_COLUMNS, text, sizeof text);
    const int32_t found = std::atoi(text) / kModuleColumns;
    std::printf("Walkway: %d modules\n", found);
    if (modules != 0 && found != modules) {
        std::fprintf(stderr, "veltra-service: the walkway has %d modules, not %ld\n", found,
                     modules);
        return finish(exitCode(VT_ERR_PRESSURE_PLATE_SETUP));
    }
    VTSetParamAcq(kKindWalk, static_cast<int32_t>(seconds), static_cast<int32_t>(rate));
    // The library created the application object at VTInit; the window lives in it.
    QWidget window;
    window.resize(kWindowPx, kWindowPx);
    VTInitDraw(&window, 0, 0, kWindowPx, kWindowPx);
    std::printf("Recording a walk of %ld s at %ld images/s\n", seconds, rate);
    int16_t option = 0;
    const int32_t id = VTCreate(1, static_cast<float>(weight), &option, 1, 0);
    VTInitDraw(nullptr, 0, 0, 0, 0);
    if (id < 1) {
        std::fprintf(stderr, "veltra-service: no walk stored (%d: %s)\n", id, recordResultText(id));
        return finish(exitCode(id));
    }
    const int32_t images = VTNbImg(id);
    if (VTType(id) != kKindWalk || images != seconds * rate) {
        std::fprintf(stderr, "veltra-service: walk %d cannot be read back (%d images)\n", id,
                     images);
        return finish(exitCode(VT_ERR_NOT_ACQUIRED));
    }
    std::printf("Stored walk %d: %d images at %d images/s\n", id, images, VTGetFreq(id));
    uint8_t firstFoot = 0;
    int32_t contacts = 0;
    VTGetSummarySXCalculation(id, &firstFoot, &contacts);
    std::printf("Contacts: %d, first foot %s\n", contacts, footText(firstFoot));
    VTRecordList *list = VTRecordListCreate();
    std::array<int32_t, 2> speed{};
    constexpr auto kSpeedBytes = static_cast<int32_t>(sizeof speed);
    if (VTResultSX(id, -4, 0, list) == VT_OK &&
        VTRecordListAt(list, 0, speed.data(), kSpeedBytes) == kSpeedBytes)
        std::printf("Speed: %.2f m/s, cadence: %.1f steps/min\n", speed[0] / kHundredths,
                    speed[1] / kHundredths);
    VTRecordListFree(list);
    return finish(0);
}

void walkUsage()
{
    std::fputs("usage: veltra-service walk results <id>\n"
               "       veltra-service walk chart <id> --out FILE.png\n"
               "       veltra-service walk record [--modules N] [--seconds S] [--rate F] "
               "[--weight KG]\n",
               stderr);
}

} // namespace

int walk(int argc, char **argv)
{
    const std::string command = argc > 2 ? argv[2] : "";
    if (command == "record")
        return record(argc, argv);
    int32_t id = 0;
    const bool isResults = command == "results" && argc == 4;
    const bool isChart = command == "chart" && argc == 6 && std::string(argv[4]) == "--out";
    if ((!isResults && !isChart) || !parseId(argv[3], &id)) {
        walkUsage();
        return kExitUsage;
    }
    int exit = 0;
    if (!openLibrary(&exit))
        return exit;
    if (const int bad = checkWalk(id); bad != 0)
        return finish(bad);
    return finish(isResults ? results(id) : chart(id, argv[5]));
}
