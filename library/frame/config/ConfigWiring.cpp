// Hands the configuration to the modules that keep settings of their own.
#include "AcquisitionHooks.h"
#include "Modules.h"
#include "Config.h"

#include <vector>

namespace vt {

namespace {

struct ConfigurationClients : ModuleState
{
    std::vector<ConfigurationClient> list;
};

// A function rather than a namespace-scope vector, because clients register while other files'
// static objects are being initialised, when a vector defined here might not be constructed yet.
std::vector<ConfigurationClient> &clients()
{
    return moduleState<ConfigurationClients>().list;
}

// Day count of a date: days since 30 December 1899, the origin of stored acquisition dates.
double dayCount(const QDate &date)
{
    // 1 January 1900 gives 2; an invalid date gives 0.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

} // namespace

void addConfigurationClient(ConfigurationClient client)
{
    clients().push_back(std::move(client));
}

// Lets each client write its values back into the configuration, the reverse of publishing.
// Clients without a collect function are skipped.
void collectConfiguration(Configuration &configuration)
{
    for (const ConfigurationClient &client : clients()) {
        if (client.collect)
            client.collect(configuration);
    }
}

void publishConfiguration(Configuration &configuration)
{
    AcquisitionHooks &hooks = acquisitionHooks();
    // The hooks hold a reference, so the configuration must outlive them; in return they see later
    // changes without being published again.
    hooks.noiseThreshold = [&configuration](const PlateDescription &plate) {
        // Only the low byte survives: 256 would become 0.
        return static_cast<uint8_t>(
            configuration.noiseThreshold(thresholdKeyForType(plate.typeNumber)) & 0xFF);
    };
    hooks.agedPlateSettings = [&configuration] {
        AgedPlateSettings aged;
        aged.noCorrection = configuration.values.old.noF;
        aged.agedPlate = configuration.agedPlateInEffect();
        aged.sinceDate = dayCount(configuration.values.old.date1);
        return aged;
    };
    for (const ConfigurationClient &client : clients()) {
        if (client.publish)
            client.publish(configuration);
    }
}

} // namespace vt
