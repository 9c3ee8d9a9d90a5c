#include "PlateInfo.h"

namespace vt {

namespace {
const NoWalkway g_noWalkway;
const PlateInfo *g_plate = nullptr;
} // namespace

const PlateInfo &currentPlateInfo()
{
    return g_plate != nullptr ? *g_plate : g_noWalkway;
}

void setCurrentPlateInfo(const PlateInfo *plate)
{
    g_plate = plate;
}

} // namespace vt
