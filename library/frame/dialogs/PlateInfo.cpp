#include "PlateInfo.h"

#include "Config.h"

namespace vt {

namespace {

// The pressure plate named in VELTRA.INI; the walkway's firmware is asked through the
// version query of the USB plate module.
class ConfiguredPlate : public PlateInfo
{
public:
    bool isWalkway() const override
    {
        const auto model = plateModelForName(config().values.plate.name);
        return model && model->interfaceKind == PlateInterface::WalkwayPipe;
    }
    std::optional<int> firmwareVersion() const override
    {
        const auto &query = config().plateVersionQuery;
        int32_t fpga = 0;
        int32_t firmware = 0;
        if (!query || !query(&fpga, &firmware))
            return std::nullopt;
        return firmware;
    }
    // The walkway tells its memory size at its set-up; without a walkway set up the
    // standard memory is assumed, which never offers more images than the walkway holds.
    bool hasLargeMemory() const override
    {
        const auto &query = config().walkwayLargeMemory;
        return isWalkway() && query && query();
    }
};

const ConfiguredPlate g_configuredPlate;
const PlateInfo *g_plate = nullptr;

} // namespace

const PlateInfo &currentPlateInfo()
{
    return g_plate != nullptr ? *g_plate : g_configuredPlate;
}

void setCurrentPlateInfo(const PlateInfo *plate)
{
    g_plate = plate;
}

} // namespace vt
