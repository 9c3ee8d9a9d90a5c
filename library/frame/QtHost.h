// The Qt application object for hosts that have none.
#pragma once

namespace vt {

// Makes sure a QApplication exists on the calling thread. Inside a Qt host the host's
// object is used and none is created. In a host without Qt one is created once and kept
// for the life of the process; QT_QPA_PLATFORM is honoured, and "offscreen" is chosen when
// it is unset and no display is reachable. Returns false when the host's application
// object is a plain QCoreApplication (no widgets possible).
bool ensureGuiApplication();

// True when widgets are shown on a real screen (not the offscreen or minimal platform):
// only then may the library block on a modal dialog.
bool hasInteractiveDisplay();

// Runs pending Qt events of the calling thread (long operations call this in their loops).
void processEvents();

} // namespace vt
