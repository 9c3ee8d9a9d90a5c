// The acquisition control exports, shared by every acquisition engine: the host's buttons
// call them while an acquisition export runs and keeps the host's events going.
#include "Guard.h"
#include "LibraryState.h"
#include "veltra.h"

VT_API int32_t VTPause(void)
{
    return vt::guarded("VTPause", VT_ERR_INTERNAL, []() -> int32_t {
        auto &st = vt::state();
        const bool paused = !st.paused.load();
        st.paused = paused;
        return paused ? 1 : 0;
    });
}

VT_API void VTCancel(void)
{
    vt::guardedVoid("VTCancel", [] { vt::state().acquisitionIdle = true; });
}

VT_API void VTValidate(void)
{
    vt::guardedVoid("VTValidate", [] { vt::state().validated = true; });
}
