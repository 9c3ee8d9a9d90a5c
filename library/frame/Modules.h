// What the modules above the frame hand to it: their steps in VTInit, VTExit and the
// unload, and the objects they keep for the life of the library. The frame runs the steps
// at their numbered places without naming any module, so a module is added by registering
// it in the library's list of modules, not by editing the frame.
#pragma once

#include "Lifecycle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>

namespace vt {

struct InitOptions;

// Places in VTExit where module steps run, in this order.
enum class ExitStep {
    // First, before VTExit refuses a running acquisition: the library's own windows that
    // the host left open (a live view) stop and close, so they neither keep VTExit from
    // closing nor outlive what it releases.
    Windows = 0,
    Workers = 1, // after the library's dialogs are released: the acquisition workers end
    Plates = 2,  // after the workers: the plates halt and close their ports
};

// Places in the unload of the library where module steps run.
enum class UnloadStep {
    Plates = 1, // before "finalization - Plate": the pressure plates stop and close
};

struct ModuleSteps
{
    const char *name = "";
    // Runs in VTInit's step initAt; a non-zero answer becomes VTInit's result (the last
    // non-zero one when several modules answer). Empty: nothing to do.
    InitStep initAt = InitStep::Finish;
    std::function<int32_t(const InitOptions &)> init;
    // Runs in VTExit's step exitAt. wasInitialised is false when VTExit follows a failed
    // or missing VTInit.
    ExitStep exitAt = ExitStep::Workers;
    std::function<void(const InitOptions &, bool wasInitialised)> exit;
    // Runs when the library unloads, at unloadAt; the module's objects still exist.
    UnloadStep unloadAt = UnloadStep::Plates;
    std::function<void()> unload;
};

// Adds a module's steps. Steps of one place run in the order of registration.
void registerModule(ModuleSteps steps);

// Runs the steps registered for one place (called by the lifecycle only).
int32_t runInitSteps(InitStep step, const InitOptions &options);
void runExitSteps(ExitStep step, const InitOptions &options, bool wasInitialised);
void runUnloadSteps(UnloadStep step);

// An object a module keeps from its first use to the unload of the library. The library
// state owns it; the unload destroys these objects in the reverse order of their creation,
// after the library's own objects and before the last log line.
class ModuleState
{
public:
    virtual ~ModuleState() = default;
    // The application folder moved (tests give each case its own folder): drop whatever
    // was read from the old one.
    virtual void relocated() {}
};

namespace detail {
ModuleState &moduleState(std::type_index type, std::unique_ptr<ModuleState> (*create)());
}

// The object of type T (derived from ModuleState) of this process, created on first use.
// Safe to call from any thread.
template <typename T>
T &moduleState()
{
    return static_cast<T &>(detail::moduleState(
        std::type_index(typeid(T)), []() -> std::unique_ptr<ModuleState> {
            return std::make_unique<T>();
        }));
}

} // namespace vt
