// Library lifecycle exports: VTInit, VTExit, VTGetVersion, VTTranslate.
#include "Lifecycle.h"

#include "AcquisitionStore.h"
#include "Guard.h"
#include "Language.h"
#include "LibraryDialogs.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "Modules.h"
#include "OutputText.h"
#include "QtHost.h"
#include "TrialStore.h"
#include "Config.h"
#include "veltra.h"

#include <QLocale>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace vt {

namespace {

// A host that ends without VTExit: what VTInit created (windows, table connections) is
// released by an exit handler registered at the end of the first VTInit, after Qt built
// the process-wide objects those use (the platform plug-in, the SQL connection list). Exit
// handlers run in reverse order of registration, so this one runs while those still exist;
// released later, at the library's own unload, they would take the process down.
void releaseInitScopeAtProcessExit()
{
    state().initScope.reset();
}

void releaseInitScopeBeforeQtAtExit()
{
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(releaseInitScopeAtProcessExit); });
}

void enter(InitStep step)
{
    if (state().initStepProbe)
        state().initStepProbe(step);
}

// Trials that an earlier run could not store are offered now; a failure there never
// stops the start (the files stay for the next one).
void offerKeptTrialsAtInit()
{
    try {
        offerKeptTrials();
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Kept trials not offered : ") + QString::fromUtf8(e.what()));
    }
}

int32_t exitLibrary()
{
    auto &st = state();
    logLine(QStringLiteral("VTExit - start function"));
    const bool wasInitialised = !st.notInitialised.load();
    runExitSteps(ExitStep::Windows, st.options, wasInitialised);
    if (acquisitionRunning())
        return VT_ERR_EXIT_REFUSED;
    st.notInitialised = true;
    // The dialogs go first, then the worker (its end halts the force plate), then the
    // tables and the data module with the scope.
    if (st.initScope)
        st.initScope->releaseDialogs();
    runExitSteps(ExitStep::Workers, st.options, wasInitialised);
    runExitSteps(ExitStep::Plates, st.options, wasInitialised);
    st.initScope.reset();
    logLine(QStringLiteral("VTExit - end function"));
    return VT_OK;
}

int32_t initLibrary(VTWindow host, const char *database, int32_t options)
{
    auto &st = state();
    if (!st.notInitialised.load())
        return VT_ERR_ALREADY_INITIALISED;

    int32_t result = 0;
    try {
        ensureGuiApplication();

        enter(InitStep::ProcessorDetection);
        config().detectProcessorOnFirstStart();
        enter(InitStep::ToolTips);

        enter(InitStep::CreateMain);
        logLine(QStringLiteral("Create Main"));
        st.initScope = std::make_unique<InitScope>();
        st.databaseName = QString::fromUtf8(database != nullptr ? database : "");

        enter(InitStep::OpenTables);
        openTablesAtInit(st.databaseName);
        enter(InitStep::ReadConfiguration);
        logLine(QStringLiteral("Read ini file"));
        result = config().readAtInit();
        if (result == VT_ERR_CONFIG_UNREADABLE) {
            logLine(QStringLiteral("Error code %1").arg(VT_ERR_CONFIG_UNREADABLE));
            exitLibrary();
            return VT_ERR_CONFIG_UNREADABLE;
        }
        enter(InitStep::UnitLabels);
        logLine(QStringLiteral("init unit labels"));
        config().rebuildUnitLabels();

        enter(InitStep::StoreOptions);
        st.options = InitOptions::fromBits(options);

        enter(InitStep::ParameterDialogs);
        createParameterDialogs(*st.initScope, st.options);

        enter(InitStep::Workers);
        st.slots = st.options.posturography ? kPosturoSlots : kCoupledSlots;
        runInitSteps(InitStep::Workers, st.options);

        enter(InitStep::PosturoTable);
        openPosturoAtInit();
        enter(InitStep::ForcePlate);
        if (const int32_t plate = runInitSteps(InitStep::ForcePlate, st.options); plate != 0)
            result = plate;
        enter(InitStep::StepTable);
        if (!st.options.posturography)
            openStepTableAtInit();
        enter(InitStep::Dialogs);
        createMessageBox(*st.initScope);
        // (the measurement window comes here outside posturography mode)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        createProgressDialog(*st.initScope, st.options);
        offerKeptTrialsAtInit();

        enter(InitStep::Finish);
        st.notInitialised = false;
        st.hostWindow = static_cast<QWidget *>(host);
        releaseInitScopeBeforeQtAtExit();
        if (result == 0)
            result = VT_OK;
        logLine(QStringLiteral("VTInit --- end"));
        return result;
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Exception : ") + QString::fromUtf8(e.what()));
    } catch (...) {
    }
    logLine(QStringLiteral("Error code %1").arg(VT_ERR_INIT_FAILED));
    exitLibrary();
    return VT_ERR_INIT_FAILED;
}

} // namespace

void setInitStepProbe(std::function<void(InitStep)> probe)
{
    state().initStepProbe = std::move(probe);
}

void setExportProbe(std::function<void(const char *)> probe)
{
    state().exportProbe = std::move(probe);
}

void enterExport(const char *exportName)
{
    if (state().exportProbe)
        state().exportProbe(exportName);
}

void logExportFailure(const char *exportName, const char *what) noexcept
{
    try {
        logLine(QStringLiteral("Exception in %1 : %2")
                    .arg(QString::fromUtf8(exportName), QString::fromUtf8(what)));
    } catch (...) {
        // Nothing may leave an export, not even a failure to log.
    }
}

} // namespace vt

VT_API int32_t VTInit(void * /*instance*/, VTWindow host, const char *database, int32_t options)
{
    return vt::guarded("VTInit", VT_ERR_INIT_FAILED,
                       [&] { return vt::initLibrary(host, database, options); });
}

VT_API int32_t VTExit(void)
{
    return vt::guarded("VTExit", VT_ERR_EXIT_FAILED, [] { return vt::exitLibrary(); });
}

VT_API int32_t VTGetVersion(char *buf, int32_t size)
{
    return vt::guarded("VTGetVersion", VT_ERR_INTERNAL, [&] {
        const QString version = QLocale::system().toString(6.4, 'f', 2);
        return vt::writeOutputText(version, buf, size);
    });
}

VT_API uint8_t VTTranslate(int32_t languageId)
{
    // 0 (false) only when the call itself failed: a language that could not be switched
    // is shown to the user and still answers 1.
    return vt::guarded("VTTranslate", uint8_t{0}, [&]() -> uint8_t {
        QString error;
        if (!vt::applyLanguageSlot(vt::slotForLanguageId(languageId), &error))
            vt::showError(error);
        vt::afterLanguageSwitch();
        return 1;
    });
}

VT_API int32_t VTGetLanguageSlot(void)
{
    return vt::guarded("VTGetLanguageSlot", VT_ERR_INTERNAL,
                       [] { return vt::state().languageSlot; });
}
