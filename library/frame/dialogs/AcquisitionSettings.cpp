#include "AcquisitionSettings.h"

namespace vt {

AcquisitionSettings &acquisitionSettings()
{
    static AcquisitionSettings settings;
    return settings;
}

} // namespace vt
