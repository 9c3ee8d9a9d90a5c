/*
 * Announces the module to the frame by name alone, then registers coupling and live window.
 */
#include "PodoModule.h"

#include "Coupling.h"
#include "LiveWindow.h"
#include "Modules.h"

namespace vt::podo {

void registerModule()
{
    ModuleSteps steps;
    steps.name = "podometry";
    vt::registerModule(std::move(steps));
    registerCoupling();
    registerLiveWindow();
}

} // namespace vt::podo
