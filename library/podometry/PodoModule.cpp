#include "PodoModule.h"

#include "Modules.h"

namespace vt::podo {

void registerModule()
{
    ModuleSteps steps;
    steps.name = "podometry";
    vt::registerModule(std::move(steps));
}

} // namespace vt::podo
