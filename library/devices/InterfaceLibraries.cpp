/*
 * Picks the vendor library that a plate needs from its model, bus and driver version, loads it
 * from the plugins folder and fills a table of function pointers. The choice is made without
 * touching any file; loading then goes through a process-wide cache guarded by a mutex, so a
 * library is shared between calls. A table reaches the caller only when all its required functions
 * were found. Otherwise the result carries a text for the operator and a detail for the log, which
 * are shown by a separate call.
 */
#include "InterfaceLibraries.h"

#include "Config.h"
#include "InterfaceLibrary.h"
#include "LibraryState.h"
#include "Log.h"
#include "MessageHelper.h"
#include "Modules.h"
#include "PlateModels.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <map>
#include <mutex>

namespace vt::devices {

namespace {

using platform::InterfaceLibrary;

// The libraries loaded in this process, by file name, kept until the library unloads.
struct LoadedInterfaceLibraries : ModuleState
{
    std::mutex mutex;
    // Shared pointers, because the function tables handed out refer to the same library objects
    // and may outlive their entry here.
    std::map<QString, std::shared_ptr<const InterfaceLibrary>> byName;
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        byName.clear();
    }
    // Another application folder has another plugins/ folder.
    void relocated() override { clear(); }
};

LoadedInterfaceLibraries &loaded()
{
    return moduleState<LoadedInterfaceLibraries>();
}

// The library of fileName, loaded now unless this process holds it already. Null (and
// error set) when it cannot be loaded.
std::shared_ptr<const InterfaceLibrary> loadOnce(const char *fileName, QString *error)
{
    LoadedInterfaceLibraries &libraries = loaded();
    // Held through the load as well as the lookup, so two threads asking for the same file cannot
    // both load it.
    std::lock_guard<std::mutex> lock(libraries.mutex);
    const QString name = QString::fromLatin1(fileName);
    const auto found = libraries.byName.find(name);
    if (found != libraries.byName.end())
        return found->second;
    const QString plugins = QDir(state().programDir).filePath(QStringLiteral("plugins"));
    std::shared_ptr<const InterfaceLibrary> library = InterfaceLibrary::load(name, plugins, error);
    // Only a success is stored; a failed load is tried again at the next call.
    if (library) {
        logLine(QStringLiteral("interface library: loaded ") + library->loadedFrom());
        libraries.byName.emplace(name, library);
    }
    return library;
}

// Looks functions up in one library, noting the required ones it lacks.
class Resolver
{
public:
    // Keeps a reference, so the library must outlive the resolver; loadTable() ensures this with
    // its own shared pointer.
    explicit Resolver(const InterfaceLibrary &library)
        : m_library(library)
    {
    }
    // Goes on after a missing function instead of stopping, so the error can name all of them at
    // once.
    template <typename Fn> void required(Fn &slot, const char *name)
    {
        slot = m_library.function<Fn>(name);
        if (!slot)
            m_missing << QLatin1String(name);
    }
    // A missing function leaves the slot empty and is not recorded, so code using it must test the
    // slot before calling.
    template <typename Fn> void optional(Fn &slot, const char *name)
    {
        slot = m_library.function<Fn>(name);
    }
    const QStringList &missing() const { return m_missing; }

private:
    const InterfaceLibrary &m_library;
    QStringList m_missing;
};

// The resolve() overloads are selected by the table type in loadTable(). Moving a function from
// optional to required makes each library without it fail to load.
void resolve(Resolver &r, HvMuxFunctions &f, const InterfaceChoice &)
{
    r.required(f.muxTest, "muxTest");
    r.required(f.muxOpen, "muxOpen");
    r.required(f.muxMeasure, "muxMeasure");
    r.required(f.muxClose, "muxClose");
    r.required(f.muxSetPictures, "muxSetPictures");
    r.required(f.muxGetPictures, "muxGetPictures");
    r.required(f.muxGetWert, "muxGetWert");
    r.optional(f.muxRelease, "muxRelease");
    r.optional(f.muxGetDataSize, "muxGetDataSize");
    r.optional(f.muxGetData, "muxGetData");
}

void resolve(Resolver &r, PlantixFunctions &f, const InterfaceChoice &choice)
{
    r.required(f.initInterfacePlantix, "init_interface_plantix");
    r.required(f.acquisitionImagePlantix4040, "acquisition_image_plantix4040");
    r.optional(f.acquisitionImagePlantix, "acquisition_image_plantix");
    // Looked up only when the choice allows it, which chooseInterfaceLibrary() decides from a
    // driver version of at least 2.0.
    if (choice.versionFunctions) {
        r.optional(f.getSerialNumber, "GetSerialNumber");
        r.optional(f.getHwgateVersion, "GetHwgateVersion");
        r.optional(f.setSerialNumber, "SetSerialNumber");
    }
}

void resolve(Resolver &r, ArvenFunctions &f, const InterfaceChoice &)
{
    r.required(f.initInterfaceArven, "init_interface_arven");
    r.required(f.reglageTensionSortieArven, "reglage_tension_sortie_arven");
    r.required(f.acquisitionImageArven, "acquisition_image_arven");
}

// The operator's text when the chosen library does not load. Each text is spelt out in
// its translate() call, so that the translation tools find it under its context.
QString loadErrorText(const InterfaceChoice &choice, InterfaceBus bus)
{
    // Tested before the bus because HvMux is itself chosen only on USB and would otherwise get the
    // general USB text.
    if (choice.table == InterfaceTable::HvMux)
        return QCoreApplication::translate("VeltraDevices", "HvMuxUsb load error");
    if (bus == InterfaceBus::Usb)
        return QString::fromLatin1(choice.fileName)
               + QCoreApplication::translate("VeltraDevices",
                                             " : erreur chargement - load error");
    return QCoreApplication::translate("VeltraDevices",
                                       "stubdrv.dll introuvable\r\nstubdrv.dll load error");
}

// Loads the library of choice and fills table from it; false (load.message and
// load.detail set) when the file does not load or lacks a required function.
template <typename Table>
bool loadTable(const InterfaceChoice &choice, InterfaceBus bus, std::optional<Table> &table,
               InterfaceLoad &load)
{
    QString error;
    std::shared_ptr<const InterfaceLibrary> library = loadOnce(choice.fileName, &error);
    if (library) {
        Table functions;
        // The table carries the library along with its functions, so the pointers do not depend on
        // the cache entry remaining.
        functions.library = library;
        Resolver resolver(*library);
        resolve(resolver, functions, choice);
        if (resolver.missing().isEmpty()) {
            // Assigned only once nothing is missing; after a failure the caller's optional is left
            // as it was.
            table = std::move(functions);
            return true;
        }
        error = library->loadedFrom() + QStringLiteral(": no function ") +
                resolver.missing().join(QStringLiteral(", "));
        // An incomplete library is not kept: a corrected file is loaded next time.
        LoadedInterfaceLibraries &libraries = loaded();
        // Taking the mutex again is possible because loadOnce() released it on return; it is not
        // recursive.
        std::lock_guard<std::mutex> lock(libraries.mutex);
        libraries.byName.erase(QString::fromLatin1(choice.fileName));
    }
    load.message = loadErrorText(choice, bus);
    load.detail = error;
    return false;
}

} // namespace

// Case and surrounding spaces do not matter, so " usb " is Usb. An empty name gives Other, which
// can later be reported as an unknown interface.
InterfaceBus interfaceBusForName(const QString &name)
{
    const QString upper = name.trimmed().toUpper();
    if (upper == QLatin1String("ISA"))
        return InterfaceBus::Isa;
    if (upper == QLatin1String("PCI"))
        return InterfaceBus::Pci;
    if (upper == QLatin1String("USB"))
        return InterfaceBus::Usb;
    return InterfaceBus::Other;
}

// A decimal comma is accepted: "2,1" gives 2.1. Text that is not one plain number, such as "2.1.3"
// or an empty string, gives 0.0 and so counts as older than 2.0.
double driverVersionNumber(const QString &driverVersion)
{
    QString text = driverVersion.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double version = text.toDouble(&ok);
    return ok ? version : 0.0;
}

// Three outcomes have to be told apart: a table with its file name, an unknown interface, or
// neither. The last means that no library is to be loaded, as for an unknown plate type or a known
// bus that the model does not use, for instance HvMux on PCI.
InterfaceChoice chooseInterfaceLibrary(int32_t plateType, const QString &interfaceName,
                                       const QString &driverVersion)
{
    InterfaceChoice choice;
    const PlateModel *model = plateModel(plateType);
    if (!model)
        return choice;
    const InterfaceBus bus = interfaceBusForName(interfaceName);
    const bool isaOrPci = bus == InterfaceBus::Isa || bus == InterfaceBus::Pci;
    switch (model->interfaceKind) {
    case PlateInterface::HvMux:
        if (bus == InterfaceBus::Usb) {
            choice.table = InterfaceTable::HvMux;
            choice.fileName = kHvMuxLibrary;
        }
        break;
    case PlateInterface::Plantix:
        if (bus == InterfaceBus::Usb || isaOrPci) {
            choice.table = InterfaceTable::Plantix;
            // The file depends on the exact version text and only on USB, whereas the version
            // functions depend on the number and on either kind of bus. Thus "2,0" and "2.0" both
            // enable those functions but need not choose the same file.
            const bool hwgate = bus == InterfaceBus::Usb &&
                                driverVersion.trimmed() == QLatin1String(kHwgateDriverVersion);
            choice.fileName = hwgate ? kHwgateLibrary : kStubDriverLibrary;
            choice.versionFunctions = driverVersionNumber(driverVersion) >= 2.0;
        }
        break;
    case PlateInterface::StubDriver:
        if (isaOrPci) {
            choice.table = InterfaceTable::Arven;
            choice.fileName = kStubDriverLibrary;
        }
        break;
    case PlateInterface::None:
    case PlateInterface::UsbPipe:
    case PlateInterface::WalkwayPipe:
        // These kinds use no interface library, so they return before the bus name is judged and
        // an odd name is no error for them.
        return choice;
    }
    // Reached by the three library kinds only. With the bus Other none of their branches has set a
    // table, so this flag never accompanies a chosen library.
    choice.unknownInterface = bus == InterfaceBus::Other;
    return choice;
}

InterfaceLoad loadInterfaceLibrary(int32_t plateType, const QString &interfaceName,
                                   const QString &driverVersion)
{
    InterfaceLoad load;
    load.choice = chooseInterfaceLibrary(plateType, interfaceName, driverVersion);
    // Returned before any load is tried, with a message and detail of its own in place of those
    // from loadTable().
    if (load.choice.unknownInterface) {
        load.message = QCoreApplication::translate(
            "VeltraDevices", "Type interface inconnue\r\nunkown interface type");
        load.detail =
            QStringLiteral("plate type %1 on interface \"%2\"").arg(plateType).arg(interfaceName);
        return load;
    }
    const InterfaceBus bus = interfaceBusForName(interfaceName);
    switch (load.choice.table) {
    case InterfaceTable::HvMux:
        loadTable(load.choice, bus, load.hvMux, load);
        break;
    case InterfaceTable::Plantix:
        loadTable(load.choice, bus, load.plantix, load);
        break;
    case InterfaceTable::Arven:
        loadTable(load.choice, bus, load.arven, load);
        break;
    // Nothing to load: the result goes back with its choice and no message.
    case InterfaceTable::None:
        break;
    }
    return load;
}

InterfaceLoad loadInterfaceLibrary(const LibraryConfig &config)
{
    // A plate name without a model gives a default result, not an error.
    const PlateModel *model = plateModelForName(config.plate.name);
    if (!model)
        return {};
    return loadInterfaceLibrary(model->typeNumber, config.plate.interfaceName,
                                config.plate.driverVersion);
}

void showInterfaceLoadError(const InterfaceLoad &load)
{
    if (!load.failed())
        return;
    // The technical detail goes to the log and only the translated message to the operator.
    logLine(QStringLiteral("interface library: ") + load.detail);
    showMessage({MessageKind::Warning, QStringLiteral("Veltra"), load.message, QMessageBox::Ok,
                 QMessageBox::Ok});
}

// Drops the cache's references only. A library still held by a function table stays alive until
// that table goes, and a later request loads the file again.
void releaseInterfaceLibraries()
{
    loaded().clear();
}

} // namespace vt::devices
