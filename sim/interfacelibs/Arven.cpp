// The ARVEN interface of libstubdrv.so: one card (0) reading 32 × 32 mats.
#include "SimControl.h"
#include "SimState.h"

#include <cstring>

namespace {

constexpr int kMatCells = 32;

// Runs while the library loads, so simQuery answers 0 rather than -1 for these names before their
// first call. The comma expression supplies the value to initialise with.
[[maybe_unused]] const bool g_declared =
    (iflibsim::declareExports(
         {"init_interface_arven", "reglage_tension_sortie_arven", "acquisition_image_arven"}),
     true);

} // namespace

SIM_EXPORT int init_interface_arven(int card)
{
    // Holds the library's lock until the function returns and counts the call, even one that is
    // refused.
    iflibsim::Call sim("init_interface_arven");
    if (card != 0 || sim->options.absent)
        return -1;
    sim->arvenInitialised = true;
    return 0;
}

SIM_EXPORT int reglage_tension_sortie_arven(int card, int level)
{
    iflibsim::Call sim("reglage_tension_sortie_arven");
    return card == 0 && sim->arvenInitialised && level >= 0 && level <= 255 ? 0 : -1;
}

SIM_EXPORT int acquisition_image_arven(int card, unsigned char *buffer)
{
    iflibsim::Call sim("acquisition_image_arven");
    if (card != 0 || !buffer || !sim->arvenInitialised)
        return -1;
    // Each successful call moves the model on by one image; a refused call does not. The buffer
    // must hold 32 × 32 = 1024 bytes.
    const std::vector<uint8_t> image = sim->model(kMatCells).next();
    std::memcpy(buffer, image.data(), image.size());
    return 0;
}
