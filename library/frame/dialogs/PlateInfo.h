// What the acquisition dialogs need to know about the pressure plate in use.
//
// Only the walkway changes the dialogs (its firmware version and its memory size); the
// plate module provides the real answers, tests a fake plate.
#pragma once

#include <optional>

namespace vt {

class PlateInfo
{
public:
    virtual ~PlateInfo() = default;
    // True when the plate in use is the walkway.
    virtual bool isWalkway() const = 0;
    // Firmware version of the walkway; empty when the version query fails.
    virtual std::optional<int> firmwareVersion() const = 0;
    // True when the walkway has the large image memory.
    virtual bool hasLargeMemory() const = 0;
};

// A plate that is not the walkway.
class NoWalkway : public PlateInfo
{
public:
    bool isWalkway() const override { return false; }
    std::optional<int> firmwareVersion() const override { return std::nullopt; }
    bool hasLargeMemory() const override { return false; }
};

// The plate in use as the dialogs see it: the plate named in VELTRA.INI, its firmware
// asked through the plate module's version query, unless another object is registered.
const PlateInfo &currentPlateInfo();

// Registers the plate in use (nullptr: back to the plate of the configuration). The
// object must live until it is replaced.
void setCurrentPlateInfo(const PlateInfo *plate);

} // namespace vt
