// The wrappers every export body runs in: no exception ever crosses the C interface, and
// the exports that need the library's own objects refuse when those are not theirs to use.
// Result codes are the names of veltra_results.h, here as everywhere in the library.
#pragma once

#include "veltra_results.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace vt {

void logExportFailure(const char *exportName, const char *what) noexcept;

// Called with the export's name inside each wrapper, before the body; a test may throw
// from it to see what the export returns after a failure inside. Empty in production.
void setExportProbe(std::function<void(const char *exportName)> probe);
void enterExport(const char *exportName);

// True while an acquisition runs: from the call of an acquisition export to its return
// (waiting, recording, stopping, storing), and whenever the acquisition-idle flag is down.
bool acquisitionRunning() noexcept;
// True between a successful VTInit and VTExit.
bool libraryInitialised() noexcept;

// Marks an acquisition export as running for the lifetime of the object.
class AcquisitionScope
{
public:
    AcquisitionScope() noexcept;
    ~AcquisitionScope();
    AcquisitionScope(const AcquisitionScope &) = delete;
    AcquisitionScope &operator=(const AcquisitionScope &) = delete;
};

// Runs body(); an exception is logged and turned into failureResult, which must be one of
// the failure codes the export documents, never one of its success values.
template <typename Result, typename Body>
Result guarded(const char *exportName, Result failureResult, Body &&body) noexcept
{
    try {
        enterExport(exportName);
        return body();
    } catch (const std::exception &e) {
        logExportFailure(exportName, e.what());
    } catch (...) {
        logExportFailure(exportName, "unknown exception");
    }
    return failureResult;
}

// For exports without a result.
template <typename Body>
void guardedVoid(const char *exportName, Body &&body) noexcept
{
    try {
        enterExport(exportName);
        body();
    } catch (const std::exception &e) {
        logExportFailure(exportName, e.what());
    } catch (...) {
        logExportFailure(exportName, "unknown exception");
    }
}

// For the exports that use the force plate, the recording worker, the comparison slots or
// the tables: while an acquisition runs (its host's events keep running, so any button
// may call them) they answer VT_BUSY and touch nothing.
template <typename Result, typename Body>
Result guardedIdle(const char *exportName, Result failureResult, Body &&body) noexcept
{
    if (acquisitionRunning())
        return static_cast<Result>(VT_BUSY);
    return guarded(exportName, failureResult, std::forward<Body>(body));
}

template <typename Body>
void guardedIdleVoid(const char *exportName, Body &&body) noexcept
{
    if (!acquisitionRunning())
        guardedVoid(exportName, std::forward<Body>(body));
}

// As guardedIdle, for the exports that compute from what VTInit set up and VTExit
// released (the slots, the analysis streams, the current acquisition): outside VTInit ..
// VTExit they answer VT_NOT_INITIALISED rather than compute from what is left over.
template <typename Result, typename Body>
Result guardedInitialised(const char *exportName, Result failureResult, Body &&body) noexcept
{
    if (!libraryInitialised())
        return static_cast<Result>(VT_NOT_INITIALISED);
    return guardedIdle(exportName, failureResult, std::forward<Body>(body));
}

template <typename Body>
void guardedInitialisedVoid(const char *exportName, Body &&body) noexcept
{
    if (libraryInitialised())
        guardedIdleVoid(exportName, std::forward<Body>(body));
}

} // namespace vt
