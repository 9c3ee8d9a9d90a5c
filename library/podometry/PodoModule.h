// The podometry module: what it adds to the library's start and end.
#pragma once

namespace vt::podo {

// Registers the module's steps with the frame (called once, from the list of modules).
void registerModule();

} // namespace vt::podo
