// libHvMuxUSB.so: the QUADRIX plate, a 64 × 64 sensor that takes pictures while measuring.
#include "SimControl.h"
#include "SimState.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kSensorCells = 64;
constexpr int kPictureBytes = kSensorCells * kSensorCells;

[[maybe_unused]] const bool g_declared =
    (iflibsim::declareExports({"muxTest", "muxOpen", "muxSetPictures", "muxMeasure",
                               "muxGetPictures", "muxGetWert", "muxClose", "muxRelease",
                               "muxGetDataSize", "muxGetData"}),
     true);

// Takes the pictures that became ready since the last poll.
void takePictures(iflibsim::SimState &sim)
{
    iflibsim::HvMuxState &mux = sim.mux;
    for (int i = 0; i < sim.options.picturesPerPoll; ++i) {
        // The limit is checked before a picture is taken, so with one picture per poll measuring
        // ends on the poll after the last picture. A wanted count of 0 skips the check and runs
        // until muxClose.
        if (mux.picturesWanted > 0 && mux.picturesTaken >= mux.picturesWanted) {
            mux.measuring = false;
            return;
        }
        mux.lastPicture = sim.model(kSensorCells).next();
        ++mux.picturesTaken;
    }
}

} // namespace

SIM_EXPORT int muxTest(void)
{
    iflibsim::Call sim("muxTest");
    return sim->options.absent ? -1 : 0;
}

SIM_EXPORT int muxOpen(void)
{
    iflibsim::Call sim("muxOpen");
    if (sim->options.absent)
        return -1;
    sim->mux.open = true;
    return 0;
}

SIM_EXPORT int muxSetPictures(int count)
{
    iflibsim::Call sim("muxSetPictures");
    if (!sim->mux.open || count < 0)
        return -1;
    // Kept across measurements, so it need not be set again before each muxMeasure.
    sim->mux.picturesWanted = count;
    return 0;
}

SIM_EXPORT int muxMeasure(void)
{
    iflibsim::Call sim("muxMeasure");
    if (!sim->mux.open)
        return -1;
    sim->mux.measuring = true;
    // Only the count restarts. The last picture of an earlier measurement stays readable until a
    // poll takes a new one.
    sim->mux.picturesTaken = 0;
    return 0;
}

SIM_EXPORT int muxGetPictures(int *count)
{
    iflibsim::Call sim("muxGetPictures");
    if (!sim->mux.open || !count)
        return -1;
    // Pictures advance only through this poll, not with time. Once measuring has ended, further
    // calls repeat the final count.
    if (sim->mux.measuring)
        takePictures(sim.state());
    *count = sim->mux.picturesTaken;
    return 0;
}

SIM_EXPORT int muxGetWert(int channel, int x, int y, int *value)
{
    iflibsim::Call sim("muxGetWert");
    // The bounds guard the row-by-row index below: cell (3, 2) is element 2 * 64 + 3 = 131.
    if (channel != 0 || x < 0 || x >= kSensorCells || y < 0 || y >= kSensorCells || !value ||
        sim->mux.lastPicture.empty())
        return -1;
    *value = sim->mux.lastPicture[static_cast<size_t>(y * kSensorCells + x)];
    return 0;
}

SIM_EXPORT int muxClose(void)
{
    iflibsim::Call sim("muxClose");
    // The last picture is left in place, so it can still be read after closing.
    sim->mux.measuring = false;
    sim->mux.open = false;
    return 0;
}

SIM_EXPORT int muxRelease(void)
{
    iflibsim::Call sim("muxRelease");
    // Unlike muxClose, this also discards the last picture and the wanted picture count.
    sim->mux = iflibsim::HvMuxState();
    return 0;
}

SIM_EXPORT int muxGetDataSize(int *bytes)
{
    iflibsim::Call sim("muxGetDataSize");
    if (!bytes)
        return -1;
    *bytes = kPictureBytes;
    return 0;
}

SIM_EXPORT int muxGetData(unsigned char *buffer, int size)
{
    iflibsim::Call sim("muxGetData");
    if (!buffer || size < 0 || sim->mux.lastPicture.empty())
        return -1;
    // A short buffer gets the first rows only: a size of 128 copies two rows and answers 128.
    const int copied = std::min(size, kPictureBytes);
    std::memcpy(buffer, sim->mux.lastPicture.data(), static_cast<size_t>(copied));
    return copied;
}
