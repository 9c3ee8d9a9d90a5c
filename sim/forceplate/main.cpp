// forceplate-sim: a simulated force plate on a pseudo-terminal.
//
//   forceplate-sim --ini <VELTRA.INI> [--port N] [--type 1|2] [--eyes-closed]
//                  [--replay <recording.txt>] [--foot X,Y] [--mass KG] [--seed N]
//                  [--fault none|silence|badcom|garbage|drop|torn|loaded|endless|disconnect]
//
// Writes "[Ports] COM<N>=<pseudo-terminal>" into the settings file, prints the device path
// and serves until it receives SIGINT or SIGTERM.
#include "ForcePlateSim.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The only kind of object besides lock-free atomics that a signal handler may portably write;
// volatile makes the wait loop read it again on each pass.
volatile std::sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

int usage()
{
    std::fputs("usage: forceplate-sim --ini <VELTRA.INI> [--port N] [--type 1|2] "
               "[--eyes-closed] [--replay FILE] [--foot X,Y] [--mass KG] [--seed N] "
               "[--fault NAME]\n",
               stderr);
    // Distinct from the 1 that main returns when the simulator or the settings file fails.
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    fpsim::Options options;
    std::string ini;
    int port = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch below and ends in the
        // usage text.
        const bool hasValue = i + 1 < argc;
        if (arg == "--ini" && hasValue) {
            ini = argv[++i];
        } else if (arg == "--port" && hasValue) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--type" && hasValue) {
            // Any value other than 1, including text that is no number, selects the USB-serial
            // plate.
            options.linkType = std::atoi(argv[++i]) == 1 ? 1 : 2;
        } else if (arg == "--eyes-closed") {
            options.eyesClosed = true;
        } else if (arg == "--replay" && hasValue) {
            options.replayFile = argv[++i];
        } else if (arg == "--foot" && hasValue) {
            // Both coordinates are required: "10,-5" is accepted, "10" alone is refused.
            if (std::sscanf(argv[++i], "%lf,%lf", &options.footCentreMm[0],
                            &options.footCentreMm[1]) != 2)
                return usage();
        } else if (arg == "--mass" && hasValue) {
            options.bodyMassKg = std::atof(argv[++i]);
        } else if (arg == "--seed" && hasValue) {
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--fault" && hasValue) {
            if (!fpsim::parseFault(argv[++i], &options.fault))
                return usage();
        } else {
            return usage();
        }
    }
    // atoi turns text that is no number into 0, so the lower bound also refuses a port such as
    // "abc".
    if (ini.empty() || port < 1)
        return usage();

    fpsim::ForcePlateSim sim(options);
    std::string error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "forceplate-sim: %s\n", error.c_str());
        return 1;
    }
    // Has to follow start, since the entry holds the device path and that is known only once the
    // pseudo-terminal is open.
    if (!sim.writePortsEntry(ini, port)) {
        std::fprintf(stderr, "forceplate-sim: cannot write %s\n", ini.c_str());
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("forceplate-sim: COM%d is %s (link type %d)\n", port, sim.devicePath().c_str(),
                options.linkType);
    // Output to a pipe is buffered in full, so without the flush a parent process waiting for the
    // device path would not see it while the loop runs.
    std::fflush(stdout);
    // The handler only sets the flag; the shutdown itself runs here on the main thread, where
    // joining threads and taking locks is allowed. The flag is checked about every 50 ms.
    while (!g_stop)
        ::usleep(50000);
    sim.stop();
    return 0;
}
