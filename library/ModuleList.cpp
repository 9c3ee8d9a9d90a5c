// The modules of the library, registered with the frame in layer order when the library
// is loaded. Their steps run at the numbered places of VTInit and VTExit.
#include "AcqPosturo.h"
#include "Plate.h"
#include "PlatePosturo.h"
#include "PodoModule.h"
#include "WalkDrawing.h"
#include "WalkRecording.h"

namespace {

[[maybe_unused]] const bool g_modulesRegistered = [] {
    vt::devices::registerPressurePlate();
    vt::devices::registerModule();
    vt::posturo::registerModule();
    vt::podo::registerModule();
    vt::walk::registerDrawing();
    vt::walk::registerModule();
    return true;
}();

} // namespace
