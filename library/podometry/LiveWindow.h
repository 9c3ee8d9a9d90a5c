// VTLive: the live centre-of-pressure window (TfmLive) run modally over the host window.
#pragma once

#include <cstdint>

namespace vt::podo {

class TfmLive;

// Runs the window until it closes; the results of VTLive.
int32_t runLiveWindow();

// The window while VTLive runs it, else null.
TfmLive *liveWindow();

// Registers the window's step in VTExit: a live window left open stops and closes first.
void registerLiveWindow();

} // namespace vt::podo
