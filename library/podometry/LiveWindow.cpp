#include "LiveWindow.h"

#include "Guard.h"
#include "LibraryState.h"
#include "MessageHelper.h"
#include "Modules.h"
#include "TfmLive.h"
#include "veltra.h"

#include <QPointer>

namespace vt::podo {

namespace {

struct LiveState : ModuleState
{
    QPointer<TfmLive> window;
};

LiveState &live()
{
    return moduleState<LiveState>();
}

} // namespace

TfmLive *liveWindow()
{
    return live().window.data();
}

int32_t runLiveWindow()
{
    if (!libraryInitialised())
        return VT_NOT_INITIALISED;
    if (acquisitionRunning())
        return VT_BUSY;
    auto &st = state();
    // The stop flag is down while the window is open: other acquisitions wait, and
    // "&Quitter", VTCancel, closing the window or VTExit raise it.
    st.acquisitionIdle = false;
    st.paused = false;
    struct Restore
    {
        ~Restore()
        {
            state().acquisitionIdle = true;
            state().paused = false;
        }
    } restore;

    QPointer<TfmLive> window = new TfmLive(st.hostWindow.data());
    live().window = window;
    window->setWindowState(Qt::WindowFullScreen);
    const int result = execDialog(*window);
    // The host window may have taken the window with it.
    delete window.data();
    return result == TfmLive::kQuit ? VT_LIVE_QUIT : VT_LIVE_CLOSED;
}

void registerLiveWindow()
{
    ModuleSteps steps;
    steps.name = "live window";
    steps.exitAt = ExitStep::Windows;
    steps.exit = [](const InitOptions &, bool) {
        if (TfmLive *window = liveWindow())
            window->closeFromLibrary();
    };
    vt::registerModule(std::move(steps));
}

} // namespace vt::podo

VT_API int32_t VTLive(void * /*reserved*/)
{
    return vt::guarded("VTLive", VT_ERR_INTERNAL, [] { return vt::podo::runLiveWindow(); });
}
