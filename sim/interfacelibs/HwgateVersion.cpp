// The driver-version-2 functions of libhwgate.so: version and serial number.
#include "SimControl.h"
#include "SimState.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kHwgateVersion = 200; // 2.00, major × 100 + minor

[[maybe_unused]] const bool g_declared =
    (iflibsim::declareExports({"GetHwgateVersion", "GetSerialNumber", "SetSerialNumber"}), true);

} // namespace

SIM_EXPORT int GetHwgateVersion(void)
{
    iflibsim::Call sim("GetHwgateVersion");
    return kHwgateVersion;
}

SIM_EXPORT int GetSerialNumber(char *buffer, int size)
{
    iflibsim::Call sim("GetSerialNumber");
    const std::string &serial = sim->plantix.serial;
    // A null buffer or a size of 0 skips the copy, which lets a caller ask for the length first.
    if (buffer && size > 0) {
        // One byte is kept for the closing zero: a 12-character serial with size 8 copies 7
        // characters and still answers 12, which shows the caller it was cut.
        const size_t copied = std::min(serial.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, serial.data(), copied);
        buffer[copied] = '\0';
    }
    return static_cast<int>(serial.size());
}

SIM_EXPORT int SetSerialNumber(const char *serial)
{
    iflibsim::Call sim("SetSerialNumber");
    if (!serial)
        return -1;
    // Lasts until simSetOptions, which replaces the whole state.
    sim->plantix.serial = serial;
    return 0;
}
