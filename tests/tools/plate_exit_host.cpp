// A host that starts the pressure plate of its application folder ($EQUORIX_HOME), leaves
// it measuring (the scan speed starts a QUADRIX plate) and ends, with or without VTExit, so
// that the process exit and the library's unload meet a measuring plate.
//
//   plate-exit-host exit|no-exit [<interface library>]
//
// With an interface library (its path), the first VTInit runs without it in plugins/ and
// must fail to set up the plate; the library is then linked into plugins/ and a second
// VTInit loads it. Exit status 0 when every call answered as expected, 1 otherwise, 2 for
// wrong arguments.
#include "veltra.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr const char *kDatabaseName = "EQUORIX";

bool expect(const char *call, int32_t answer, bool ok)
{
    if (!ok)
        std::fprintf(stderr, "plate-exit-host: %s answered %d\n", call, answer);
    return ok;
}

// Starts without the interface library, then links it into <app>/plugins.
bool installAfterFailedStart(const char *library)
{
    const int32_t first = VTInit(nullptr, nullptr, kDatabaseName, 0);
    if (!expect("first VTInit", first, first == VT_ERR_PRESSURE_PLATE_SETUP))
        return false;
    const int32_t closed = VTExit();
    if (!expect("first VTExit", closed, closed == VT_OK))
        return false;
    const char *home = std::getenv("EQUORIX_HOME");
    if (home == nullptr) {
        std::fputs("plate-exit-host: EQUORIX_HOME is not set\n", stderr);
        return false;
    }
    const std::filesystem::path source(library);
    const std::filesystem::path plugins = std::filesystem::path(home) / "plugins";
    std::error_code error;
    std::filesystem::create_directories(plugins, error);
    std::filesystem::create_symlink(source, plugins / source.filename(), error);
    if (error) {
        std::fprintf(stderr, "plate-exit-host: cannot link %s: %s\n", library,
                     error.message().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3
        || (std::strcmp(argv[1], "exit") != 0 && std::strcmp(argv[1], "no-exit") != 0)) {
        std::fputs("usage: plate-exit-host exit|no-exit [<interface library>]\n", stderr);
        return kExitUsage;
    }
    const bool callExit = std::strcmp(argv[1], "exit") == 0;
    if (argc == 3 && !installAfterFailedStart(argv[2]))
        return kExitFailed;
    const int32_t init = VTInit(nullptr, nullptr, kDatabaseName, 0);
    if (!expect("VTInit", init, init == VT_OK))
        return kExitFailed;
    const int32_t speed = VTScanSpeed();
    if (!expect("VTScanSpeed", speed, speed > 0))
        return kExitFailed;
    if (callExit) {
        const int32_t closed = VTExit();
        if (!expect("VTExit", closed, closed == VT_OK))
            return kExitFailed;
    }
    return kExitOk;
}
