// A plate interface library: a shared library of plain C functions, loaded by file name at
// run time and released when the object goes.
//
// Where the file is looked for: first in the plug-in folder given (normally
// <application folder>/plugins, the name matched without regard to case); when it is not
// there, by its plain name through the system's library search path (LD_LIBRARY_PATH, the
// program's run path, the system folders). A file that exists in the plug-in folder but
// cannot be loaded is an error: the system path is not tried then, so a broken installed
// copy is reported instead of being replaced silently by another one.
//
// The library is opened with every symbol bound at once and kept private to its users
// (RTLD_NOW | RTLD_LOCAL). A library the process holds already (the same file, or by plain
// name one of the same library name) is handed back again rather than loaded twice, and
// is unloaded when its last holder releases it. Not thread-safe for loading and releasing; looking
// up a symbol may be done from any thread.
#pragma once

#include <QString>
#include <memory>

namespace vt::platform {

class InterfaceLibrary
{
public:
    // Loads fileName (a file name, no folder) as described above. Null when it could not be
    // loaded, with the reason (file name and the loader's text) in *error when error is
    // not null.
    static std::unique_ptr<InterfaceLibrary>
    load(const QString &fileName, const QString &pluginFolder, QString *error = nullptr);
    ~InterfaceLibrary();
    InterfaceLibrary(const InterfaceLibrary &) = delete;
    InterfaceLibrary &operator=(const InterfaceLibrary &) = delete;

    // The name asked for, and what was loaded: the file's path in the plug-in folder, or the
    // plain name when the system path supplied it.
    QString fileName() const { return m_fileName; }
    QString loadedFrom() const { return m_loadedFrom; }
    bool fromPluginFolder() const { return m_fromPluginFolder; }

    // Address of the exported symbol name, null when the library has none.
    void *symbol(const char *name) const;

    // The exported function name as a pointer of type Fn (a function pointer type), null
    // when the library has none. The caller states the function's C signature through Fn.
    template <typename Fn> Fn function(const char *name) const
    {
        return reinterpret_cast<Fn>(symbol(name));
    }

private:
    InterfaceLibrary() = default;

    void *m_handle = nullptr;
    QString m_fileName;
    QString m_loadedFrom;
    bool m_fromPluginFolder = false;
};

} // namespace vt::platform
