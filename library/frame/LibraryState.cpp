#include "LibraryState.h"

#include "AcquisitionTables.h"
#include "AppFolder.h"
#include "FileModes.h"
#include "Guard.h"
#include "TfmMsgBox.h"
#include "TfmParamDyn.h"
#include "TfmParamPos.h"
#include "TfmProgress.h"

#include <QDir>

namespace vt {

namespace {

// Created when the library is loaded (static initialisation of this translation unit) and
// destroyed when it is unloaded.
struct StateHolder
{
    StateHolder() : state(std::make_unique<LibraryState>()) {}
    // The unload, module by module, each writing its line once its objects are gone.
    ~StateHolder()
    {
        // A host that never called VTExit still gets its objects released in order.
        state->initScope.reset();
        state->log.write(QStringLiteral("04- finalization - Main"));
        // Shared types, units and settings hold nothing to release.
        state->log.write(QStringLiteral("03- finalization - Typedef"));
        state->acqui = TAcqui{};
        state->log.write(QStringLiteral("01- finalization - Acquis"));
        // The pressure plate stops measuring and closes its device before its line.
        runUnloadSteps(UnloadStep::Plates);
        state->log.write(QStringLiteral("finalization - Plate"));
        // The modules' objects go now, the last created first: the workers before the
        // plates they read, and the force plate's port, open with its object until now.
        state->releaseModuleStates();
        state->log.write(QStringLiteral("xx- finalization - Postcomm"));
    }
    std::unique_ptr<LibraryState> state;
};

StateHolder &holder()
{
    static StateHolder instance;
    return instance;
}

// Forces creation at load time, not at the first export.
[[maybe_unused]] const bool g_createdAtLoad = (holder(), true);

} // namespace

InitOptions InitOptions::fromBits(int32_t bits)
{
    InitOptions o;
    o.paramDynDialog = (bits & 0x0001) != 0;
    o.paramPosDialog = (bits & 0x0002) != 0;
    o.posturography = (bits & 0x0004) != 0;
    o.forcePlateInPodo = (bits & 0x0400) != 0;
    return o;
}

InitScope::InitScope() = default;
InitScope::~InitScope() = default;

void InitScope::releaseDialogs()
{
    progress.reset();
    msgBox.reset();
    paramPos.reset();
    paramDyn.reset();
}

bool acquisitionRunning() noexcept
{
    const LibraryState &st = state();
    return !st.acquisitionIdle.load() || st.acquisitionExportRunning.load();
}

bool libraryInitialised() noexcept
{
    return !state().notInitialised.load();
}

AcquisitionScope::AcquisitionScope() noexcept
{
    state().acquisitionExportRunning = true;
}

AcquisitionScope::~AcquisitionScope()
{
    state().acquisitionExportRunning = false;
}

LibraryState::LibraryState()
{
    // Load order: colour scale, flags, folders and log, display defaults, then the plate
    // and acquisition objects.
    programDir = platform::applicationFolder();
    platform::setFileSharing(platform::fileSharingIn(programDir));
    log.open(QDir(programDir).filePath(QStringLiteral("_veltra.log")),
             QStringLiteral("Veltra V6.4"));
}

LibraryState::~LibraryState()
{
    releaseModuleStates();
}

void LibraryState::releaseModuleStates()
{
    std::vector<std::pair<std::type_index, std::unique_ptr<ModuleState>>> released;
    {
        std::lock_guard lock(moduleStateMutex);
        released.swap(moduleStates);
    }
    while (!released.empty())
        released.pop_back();
}

void LibraryState::relocate(const QString &folder)
{
    programDir = QDir(folder).absolutePath();
    // The modules drop what they read from the old folder (the force plate reads its
    // settings from the new one when next used).
    {
        std::lock_guard lock(moduleStateMutex);
        for (auto &entry : moduleStates)
            entry.second->relocated();
    }
    platform::setFileSharing(platform::fileSharingIn(programDir));
    log.open(QDir(programDir).filePath(QStringLiteral("_veltra.log")),
             QStringLiteral("Veltra V6.4"));
}

QString LibraryState::appFile(const QString &name) const
{
    return platform::findFileNoCase(programDir, name);
}

LibraryState &state()
{
    return *holder().state;
}

} // namespace vt
