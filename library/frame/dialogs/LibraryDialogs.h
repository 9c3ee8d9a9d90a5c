// Creation of the library's dialogs by VTInit; they are owned by the InitScope and
// released by VTExit (progress dialog, message box, positional, dynamic, in that order).
#pragma once

namespace vt {

struct InitScope;
struct InitOptions;

// The parameter dialogs that the options ask for (VTInit step 9).
void createParameterDialogs(InitScope &scope, const InitOptions &options);

// The message box and the progress dialog (VTInit step 14); the measurement window is
// created between the two outside posturography mode.
void createMessageBox(InitScope &scope);
void createProgressDialog(InitScope &scope, const InitOptions &options);

} // namespace vt
