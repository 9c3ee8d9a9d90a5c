// Internal side of the lifecycle exports.
#pragma once

#include <functional>

namespace vt {

// Numbered steps of VTInit, in the order they run.
enum class InitStep {
    ProcessorDetection = 2,
    ToolTips = 3,
    CreateMain = 4,
    OpenTables = 5,
    ReadConfiguration = 6,
    UnitLabels = 7,
    StoreOptions = 8,
    ParameterDialogs = 9,
    Workers = 10,
    PosturoTable = 11,
    ForcePlate = 12,
    StepTable = 13,
    Dialogs = 14,
    Finish = 15,
};

// Called before each step of VTInit; a test may throw from it to exercise the failure
// path. Empty in production.
void setInitStepProbe(std::function<void(InitStep)> probe);

// Tool-tip timings of the library's windows, in ms.
inline constexpr int kToolTipWakeUpMs = 100;
inline constexpr int kToolTipDisplayMs = 10000;

} // namespace vt
