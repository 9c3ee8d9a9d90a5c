#include "PodoModule.h"

#include "Coupling.h"
#include "Modules.h"

namespace vt::podo {

void registerModule()
{
    ModuleSteps steps;
    steps.name = "podometry";
    vt::registerModule(std::move(steps));
    registerCoupling();
}

} // namespace vt::podo
