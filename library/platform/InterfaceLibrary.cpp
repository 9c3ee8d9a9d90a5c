/*
 * Wraps one dlopen handle in an object that owns it. load() settles where the file comes from,
 * opens it and returns the owner; symbol() then looks up addresses until the destructor closes the
 * handle. Addresses obtained from it must not be used after that.
 */
#include "InterfaceLibrary.h"
#include "AppFolder.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace vt::platform {

namespace {

// The loader's text for the last failure (dlerror clears it).
QString loaderError()
{
    const char *text = ::dlerror();
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown loader error");
}

} // namespace

std::unique_ptr<InterfaceLibrary>
InterfaceLibrary::load(const QString &fileName, const QString &pluginFolder, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = fileName + QStringLiteral(": ") + why;
        return nullptr;
    };
    // A slash would let the name leave the plug-in folder, and would make dlopen take it as a path
    // instead of searching.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')))
        return fail(QStringLiteral("not a plain file name"));

    std::unique_ptr<InterfaceLibrary> library(new InterfaceLibrary);
    library->m_fileName = fileName;
    const QString installed =
        pluginFolder.isEmpty() ? QString() : findFileNoCase(pluginFolder, fileName);
    // findFileNoCase() also returns a path when nothing matches, so isFile() decides between the
    // folder and the system search.
    if (!installed.isEmpty() && QFileInfo(installed).isFile()) {
        library->m_loadedFrom = QFileInfo(installed).absoluteFilePath();
        library->m_fromPluginFolder = true;
    } else {
        // A name without a slash makes the loader search the system path.
        library->m_loadedFrom = fileName;
    }
    library->m_handle =
        ::dlopen(QFile::encodeName(library->m_loadedFrom).constData(), RTLD_NOW | RTLD_LOCAL);
    // The loader's text is fetched before any other loader call can replace it.
    if (!library->m_handle)
        return fail(loaderError());
    return library;
}

InterfaceLibrary::~InterfaceLibrary()
{
    if (m_handle)
        ::dlclose(m_handle);
}

void *InterfaceLibrary::symbol(const char *name) const
{
    return m_handle && name ? ::dlsym(m_handle, name) : nullptr;
}

} // namespace vt::platform
