/*
 * Runs the registered module steps whose place matches, in registration order, and creates each
 * module's object on first request. Both lists belong to the library state; the mutex used here
 * covers only the objects.
 */
#include "Modules.h"

#include "LibraryState.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace vt {

void registerModule(ModuleSteps steps)
{
    state().moduleSteps.push_back(std::move(steps));
}

int32_t runInitSteps(InitStep step, const InitOptions &options)
{
    int32_t result = 0;
    for (const ModuleSteps &module : state().moduleSteps) {
        if (module.initAt != step || !module.init)
            continue;
        // A non-zero answer does not stop the later modules: answers 5, 0, 7 give 7, and 5, 0 give
        // 5.
        if (const int32_t answer = module.init(options); answer != 0)
            result = answer;
    }
    return result;
}

void runExitSteps(ExitStep step, const InitOptions &options, bool wasInitialised)
{
    for (const ModuleSteps &module : state().moduleSteps) {
        if (module.exitAt == step && module.exit)
            module.exit(options, wasInitialised);
    }
}

void runUnloadSteps(UnloadStep step)
{
    for (const ModuleSteps &module : state().moduleSteps) {
        if (module.unloadAt == step && module.unload)
            module.unload();
    }
}

namespace detail {

ModuleState &moduleState(std::type_index type, std::unique_ptr<ModuleState> (*create)())
{
    LibraryState &st = state();
    // Recursive: creating one object may ask for another (a module registering with the
    // configuration, for instance).
    std::lock_guard lock(st.moduleStateMutex);
    const auto found = std::find_if(st.moduleStates.begin(), st.moduleStates.end(),
                                    [&](const auto &entry) { return entry.first == type; });
    if (found != st.moduleStates.end())
        return *found->second;
    std::unique_ptr<ModuleState> created = create();
    // Refers to the heap object, so it stays valid when the vector grows.
    ModuleState &object = *created;
    // Added only once built: objects requested inside create stand earlier in the list and,
    // released from the back, outlive this one.
    st.moduleStates.emplace_back(type, std::move(created));
    return object;
}

} // namespace detail

} // namespace vt
