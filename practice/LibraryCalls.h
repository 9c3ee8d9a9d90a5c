// The library calls the practice start-up needs, for the programs (which link the library).
//
// The practice module itself calls no export, so that it builds and is tested without the
// shared library; the programs pass these to startDatabase and TfmLogin.
#pragma once

#include "TF_Data.h"

#include <veltra.h>

namespace practice {

// The database check of the start: VTCheckDBVersion(alias, CreateAlias, 25).
inline VersionCheck libraryDatabaseCheck()
{
    return [](const char *alias, bool createAlias, int version) {
        return int(VTCheckDBVersion(alias, createAlias ? 1 : 0, version));
    };
}

// The key of the last user ([Main] LastUser of VELTRA.INI, 99 when none), which the login
// presets in normal mode.
inline int libraryLastUser()
{
    return int(VTGetLastUser());
}

} // namespace practice
