// The plantix interface of libhwgate.so and libstubdrv.so: one card (0) reading 40 × 40
// images, or 32 × 32 for the older mats.
#include "SimControl.h"
#include "SimState.h"

#include <cstring>

namespace {

[[maybe_unused]] const bool g_declared =
    (iflibsim::declareExports(
         {"init_interface_plantix", "acquisition_image_plantix4040", "acquisition_image_plantix"}),
     true);

// Reads one image of size × size cells into buffer, losing the interface after every
// reinit-every images.
int readImage(iflibsim::SimState &sim, int card, unsigned char *buffer, int size)
{
    iflibsim::PlantixState &plantix = sim.plantix;
    if (card != 0 || !buffer || !plantix.initialised)
        return -1;
    if (plantix.lost)
        return -2;
    if (sim.options.reinitEvery > 0 && plantix.imagesSinceInit >= sim.options.reinitEvery) {
        plantix.lost = true;
        return -2;
    }
    const std::vector<uint8_t> image = sim.model(size).next();
    std::memcpy(buffer, image.data(), image.size());
    ++plantix.imagesSinceInit;
    return 0;
}

} // namespace

SIM_EXPORT int init_interface_plantix(int card)
{
    iflibsim::Call sim("init_interface_plantix");
    if (card != 0 || sim->options.absent)
        return -1;
    sim->plantix.initialised = true;
    sim->plantix.lost = false;
    sim->plantix.imagesSinceInit = 0;
    return 0;
}

SIM_EXPORT int acquisition_image_plantix4040(int card, unsigned char *buffer)
{
    iflibsim::Call sim("acquisition_image_plantix4040");
    return readImage(sim.state(), card, buffer, 40);
}

SIM_EXPORT int acquisition_image_plantix(int card, unsigned char *buffer)
{
    iflibsim::Call sim("acquisition_image_plantix");
    return readImage(sim.state(), card, buffer, 32);
}
