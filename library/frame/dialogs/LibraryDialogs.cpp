#include "LibraryDialogs.h"

#include "AcquisitionSettings.h"
#include "DialogSupport.h"
#include "Config.h"
#include "LibraryState.h"
#include "Log.h"
#include "PlateInfo.h"
#include "QtHost.h"
#include "TfmMsgBox.h"
#include "TfmParamDyn.h"
#include "TfmParamPos.h"
#include "TfmProgress.h"
#include "ColorScale.h"

#include <QColor>

namespace vt {

namespace {

// Widgets need a QApplication; a host whose application object is a plain
// QCoreApplication gets no dialogs (the acquisitions then run without them), and the log
// says only what was created.
bool widgetsPossible()
{
    return ensureGuiApplication();
}

// After a language switch the frequency list is rebuilt (its items carry a translated
// unit, and the offered frequencies may have changed).
[[maybe_unused]] const bool g_languageListener = (addLanguageListener([] {
    auto &scope = state().initScope;
    if (scope && scope->paramDyn)
        scope->paramDyn->refreshFrequencyList();
}), true);

} // namespace

void createParameterDialogs(InitScope &scope, const InitOptions &options)
{
    if (options.paramDynDialog && widgetsPossible()) {
        logLine(QStringLiteral("create form : ParamDyn"));
        scope.paramDyn.reset(new TfmParamDyn(acquisitionSettings(), currentPlateInfo()));
        applyToolTipTimings(scope.paramDyn.get());
    }
    if (options.paramPosDialog && widgetsPossible()) {
        logLine(QStringLiteral("create form : ParamPos"));
        auto *dialog = new TfmParamPos(acquisitionSettings(), currentPlateInfo());
        const uint32_t edit = colors::color(colors::kEditField);
        dialog->setEditColor(QColor(colors::redOf(edit), colors::greenOf(edit),
                                    colors::blueOf(edit)));
        applyToolTipTimings(dialog);
        scope.paramPos.reset(dialog);
    }
}

void createMessageBox(InitScope &scope)
{
    if (!widgetsPossible())
        return;
    logLine(QStringLiteral("create form : MsgBox"));
    scope.msgBox.reset(new TfmMsgBox);
    applyToolTipTimings(scope.msgBox.get());
}

void createProgressDialog(InitScope &scope, const InitOptions &options)
{
    if (!widgetsPossible())
        return;
    logLine(QStringLiteral("create form : Progress"));
    scope.progress.reset(new TfmProgress(options.posturography));
    applyToolTipTimings(scope.progress.get());
}

} // namespace vt
