// The wrapper every export body runs in: no exception ever crosses the C interface.
#pragma once

#include <exception>
#include <type_traits>

namespace vt {

void logExportFailure(const char *exportName, const char *what) noexcept;

// Runs body(); an exception is logged and turned into failureResult.
template <typename Result, typename Body>
Result guarded(const char *exportName, Result failureResult, Body &&body) noexcept
{
    try {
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
        body();
    } catch (const std::exception &e) {
        logExportFailure(exportName, e.what());
    } catch (...) {
        logExportFailure(exportName, "unknown exception");
    }
}

} // namespace vt
