// The library-wide state: one owner object per process, created when the library is
// loaded and destroyed when it is unloaded.
//
// Ownership:
//   LibraryState (load .. unload)
//     ├─ Log                          (load .. unload)
//     ├─ acquisition object           (load .. unload)
//     ├─ module objects               (first use .. unload: plates, workers, slots, palette)
//     └─ InitScope                    (VTInit .. VTExit)
//          └─ objects created by VTInit (data module, tables, dialogs, workers)
// Everything here is touched from the host's GUI thread only, except the atomics, which
// the acquisition workers read and write too.
#pragma once

#include "Config.h"
#include "Lifecycle.h"
#include "Log.h"
#include "Modules.h"
#include "OwnedWidget.h"
#include "TAcqui.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>
#include <vector>

class QTranslator;

namespace vt {

class AcquisitionTables;
class TfmMsgBox;
class TfmParamDyn;
class TfmParamPos;
class TfmProgress;

// Option bits of VTInit, decoded.
struct InitOptions
{
    bool paramDynDialog = false;  // bit 0: dynamic-parameters dialog
    bool paramPosDialog = false;  // bit 1: positional-parameters dialog
    bool posturography = false;   // bit 2: posturography mode
    bool forcePlateInPodo = false; // bit 10: force plate although not in posturography mode

    static InitOptions fromBits(int32_t bits);
    bool opensForcePlate() const { return posturography || forcePlateInPodo; }
};

// Comparison-slot constants: first slot index, slot step and slot count as set by VTInit.
struct SlotConstants
{
    uint8_t first = 0;
    uint8_t step = 0;
    uint8_t count = 0;
};

inline constexpr SlotConstants kPosturoSlots{0, 1, 8};
inline constexpr SlotConstants kCoupledSlots{6, 4, 4};

// Objects created by VTInit and released by VTExit. Destroying the scope releases them in
// the order VTExit documents (members are destroyed in reverse order of declaration).
struct InitScope
{
    InitScope();
    ~InitScope();
    InitScope(const InitScope &) = delete;
    InitScope &operator=(const InitScope &) = delete;

    // VTExit's first release: progress dialog, message box, positional dialog, dynamic
    // dialog (the measurement window's place, outside posturography mode).
    void releaseDialogs();

    // The data module's tables; declared first so that VTExit closes them after the
    // dialogs and workers.
    std::unique_ptr<AcquisitionTables> tables;

    // The library's dialogs; kept last so that destroying the scope releases them first:
    // progress dialog, message box, positional dialog, dynamic dialog.
    OwnedWidget<TfmParamDyn> paramDyn; // option bit 0
    OwnedWidget<TfmParamPos> paramPos; // option bit 1
    OwnedWidget<TfmMsgBox> msgBox;
    OwnedWidget<TfmProgress> progress;
};

class LibraryState
{
public:
    LibraryState();
    ~LibraryState();
    LibraryState(const LibraryState &) = delete;
    LibraryState &operator=(const LibraryState &) = delete;

    // Application folder (folder of VELTRA.INI, the logs, DATA/), without trailing separator.
    QString programDir;
    Log log;

    // The current acquisition (created at load, lives until unload).
    TAcqui acqui;

    // Host window receiving notifications; drawing window for acquisition previews.
    QPointer<QWidget> hostWindow;
    QPointer<QWidget> drawingWindow;
    // Drawing rectangle in the drawing window, pixels.
    QRect drawingRect;

    std::atomic<bool> notInitialised{true};
    // False while an acquisition runs; VTExit refuses then.
    std::atomic<bool> acquisitionIdle{true};
    // True from the call of an acquisition export to its return, including the phases
    // (stopping, storing) where the idle flag is already up again.
    std::atomic<bool> acquisitionExportRunning{false};
    // Control of the running acquisition, shared by every engine (pressure plate, walkway,
    // posturography): set by VTValidate (the waiting phase or preview ends and recording
    // starts) and toggled by VTPause (the waiting phase or preview holds). The stop flag is
    // acquisitionIdle, set by VTCancel.
    std::atomic<bool> validated{false};
    std::atomic<bool> paused{false};
    // Set by a system suspend: the next pressure-plate acquisition reopens a USB plate.
    std::atomic<bool> powerSuspend{false};

    // VELTRA.INI, units and display options (display defaults are set at load).
    Configuration config;

    InitOptions options;
    SlotConstants slots;
    QString databaseName;
    // Folder behind the database name (set by the database version check).
    QString dataPath;

    // Language slot of the library's texts (1 English ... 10 Danish; 3 is French, the
    // language the texts are written in).
    int languageSlot = 3;
    std::array<QTranslator *, 2> translators{}; // owned by the Qt application object

    std::unique_ptr<InitScope> initScope;

    // Steps of the modules above the frame, in the order they registered.
    std::vector<ModuleSteps> moduleSteps;
    // Called before each step of VTInit (tests only).
    std::function<void(InitStep)> initStepProbe;
    // Called inside each export's wrapper (tests only).
    std::function<void(const char *)> exportProbe;

    // Objects kept by the modules, in the order of their creation.
    std::recursive_mutex moduleStateMutex;
    std::vector<std::pair<std::type_index, std::unique_ptr<ModuleState>>> moduleStates;
    // Destroys them, the last created first (the unload).
    void releaseModuleStates();

    // Moves the application folder to folder and starts a new log there, as a fresh load
    // would (used by tests, which give each case its own folder).
    void relocate(const QString &folder);

    // Full path of a file in the application folder, matched without regard to case.
    QString appFile(const QString &name) const;
};

// The state of this process. Exists from library load to unload.
LibraryState &state();

} // namespace vt
