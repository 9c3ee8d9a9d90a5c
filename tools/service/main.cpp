// veltra-service: service operations on the library and its plates, from the command line.
//
//   veltra-service status     initialise the library, print its version and state
//
// The exit code is 0 when the operation succeeded, otherwise the library's (negative)
// result turned positive, so scripts can tell the failures apart.
#include "veltra.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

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
    default: return "unexpected result";
    }
}

int exitCode(int32_t result)
{
    return result >= 1 ? 0 : -result;
}

void usage()
{
    std::puts("usage: veltra-service <command>\n"
              "  status   initialise the library and print its version and state");
}

int status()
{
    std::printf("Library version: %s\n", version().c_str());
    const int32_t init = VTInit(nullptr, nullptr, "EQUORIX", 0);
    std::printf("Initialisation: %d (%s)\n", init, initResultText(init));
    if (init < 1)
        return exitCode(init);
    std::printf("Language slot: %d\n", VTGetLanguageSlot());
    const int32_t closed = VTExit();
    std::printf("Closing: %d\n", closed);
    return exitCode(closed);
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
    if (command == "-h" || command == "--help") {
        usage();
        return 0;
    }
    std::fprintf(stderr, "veltra-service: unknown command '%s'\n", command.c_str());
    usage();
    return 2;
}
