// usbplate-sim: a simulated pressure plate of the HVL family, or the walkway STRIDEX, on
// USB pipe sockets.
//
//   usbplate-sim --root DIR [--index N] [--size 40|48|64] [--scene two-feet|one-foot|step|nobody]
//                [--seed N] [--no-noise] [--ghost i,j,..] [--dead-column c]
//                [--fault none|silent|short|garbage|long|no-version|vanish] [--fault-after N]
//                [--walkway 1-4] [--large-memory] [--walk walk|stop|shuffle|one-foot-off]
//                [--paced] [--threshold N]
//                [--walk-fault none|stop-transfer|box-outside|short-block|no-recording]
//                [--fault-after-bytes N]
//
// --fault-after N holds the fault back until N scans were served (the host's set-up primes
// the plate with one scan), so that a plate can fail after it was set up.
//
// --walkway N makes the device a walkway of N modules; it records the walk of --walk (6
// steps at 1.2 m/s, 110 steps per minute, 10 cm step width, 7° out-toeing), at once or, with
// --paced, in real time. --fault-after-bytes N: the stop-transfer walkway resets after N
// bytes of its data block.
//
// Serves the device in DIR/N, prints "device N at DIR/N" once it answers, and serves until
// SIGINT or SIGTERM; it then removes DIR/N. Exits with 1 when the device cannot be set up,
// with 2 on a bad command line.
#include "OptionText.h"
#include "UsbPlateSim.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <sstream>
#include <string>

namespace {

// Any number of scans a test may want to let through before the fault.
constexpr long kMaxFaultAfterScans = 1000000;

int usage(const std::string &why)
{
    std::fprintf(stderr,
                 "usbplate-sim: %s\n"
                 "usage: usbplate-sim --root DIR [--index N] [--size 40|48|64] "
                 "[--scene two-feet|one-foot|step|nobody] [--seed N] [--no-noise] "
                 "[--ghost i,j,..] [--dead-column c] "
                 "[--fault none|silent|short|garbage|long|no-version|vanish] "
                 "[--fault-after N] [--walkway 1-4] [--large-memory] "
                 "[--walk walk|stop|shuffle|one-foot-off] [--paced] [--threshold N] "
                 "[--walk-fault none|stop-transfer|box-outside|short-block|no-recording] "
                 "[--fault-after-bytes N]\n",
                 why.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    usbsim::PlateOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-noise") {
            options.noise = false;
            continue;
        }
        if (arg == "--large-memory") {
            options.walkway.largeMemory = true;
            continue;
        }
        if (arg == "--paced") {
            options.walkway.paced = true;
            continue;
        }
        if (i + 1 >= argc)
            return usage("missing value or unknown option: " + arg);
        const std::string value = argv[++i];
        long number = 0;
        if (arg == "--root") {
            options.deviceRoot = value;
        } else if (arg == "--index") {
            if (!simtext::parseWholeNumber(value, 0, 16, &number))
                return usage("the index is a number from 0 to 16: " + value);
            options.index = static_cast<int>(number);
        } else if (arg == "--size") {
            if (value != "40" && value != "48" && value != "64")
                return usage("the size is 40, 48 or 64: " + value);
            options.size = std::atoi(value.c_str());
        } else if (arg == "--scene") {
            if (!simtext::parseScene(value, &options.scene))
                return usage("unknown scene: " + value);
        } else if (arg == "--seed") {
            if (!simtext::parseWholeNumber(value, 0, 0xFFFFFFFFL, &number))
                return usage("the seed is a whole number: " + value);
            options.seed = static_cast<unsigned>(number);
        } else if (arg == "--ghost") {
            std::istringstream list(value);
            for (std::string item; std::getline(list, item, ',');) {
                if (!simtext::parseWholeNumber(item, 0, 64 * 64 - 1, &number))
                    return usage("ghost cells are cell indices separated by commas: " + value);
                options.ghostCells.push_back(static_cast<int>(number));
            }
        } else if (arg == "--dead-column") {
            if (!simtext::parseWholeNumber(value, 0, 63, &number))
                return usage("the dead column is a column index: " + value);
            options.deadColumn = static_cast<int>(number);
        } else if (arg == "--fault") {
            if (!usbsim::parseFault(value, &options.fault))
                return usage("unknown fault: " + value);
        } else if (arg == "--fault-after") {
            if (!simtext::parseWholeNumber(value, 0, kMaxFaultAfterScans, &number))
                return usage("the fault sets in after a number of scans: " + value);
            options.faultAfterScans = static_cast<int>(number);
        } else if (arg == "--walkway") {
            if (!simtext::parseWholeNumber(value, 1, 4, &number))
                return usage("the walkway has 1 to 4 modules: " + value);
            options.walkway.modules = static_cast<int>(number);
        } else if (arg == "--walk") {
            if (!usbsim::parseWalkScene(value, &options.walkway.gait.scene))
                return usage("unknown walk: " + value);
        } else if (arg == "--threshold") {
            if (!simtext::parseWholeNumber(value, 0, 255, &number))
                return usage("the threshold is a byte: " + value);
            options.threshold = static_cast<uint8_t>(number);
        } else if (arg == "--walk-fault") {
            if (!usbsim::parseWalkFault(value, &options.walkway.fault))
                return usage("unknown walkway fault: " + value);
        } else if (arg == "--fault-after-bytes") {
            if (!simtext::parseWholeNumber(value, 0, 0x7FFFFFFFL, &number))
                return usage("the fault sets in after a number of bytes: " + value);
            options.walkway.faultAfterBytes = number;
        } else {
            return usage("unknown option: " + arg);
        }
    }
    if (options.deviceRoot.empty())
        return usage("--root is required");

    // The signals are taken by sigwait below: blocked here, before the serving thread
    // starts, so that every thread inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    usbsim::UsbPlateSim sim(options);
    std::string error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "usbplate-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("device %d at %s\n", options.index, sim.devicePath().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    sim.stop();
    return 0;
}
