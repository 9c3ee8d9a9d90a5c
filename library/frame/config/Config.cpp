/*
 * Reads VELTRA.INI into an in-memory configuration, sets the library up from it and writes
 * selected values back. The initialising read checks the file, fills the values, runs the plate
 * set-up hook, then publishes the result, so later steps rely on earlier ones. After that,
 * settings live in memory until a save, while device paths, video boxes and force plate load
 * settings are looked up in the file at the moment of the call. Writers open the file anew, change
 * their own keys and save. Language listeners run after the unit labels have been rebuilt.
 */
#include "Config.h"

#include "AppFolder.h"
#include "FileModes.h"
#include "IniFile.h"
#include "LibraryState.h"
#include "Log.h"
#include "MessageHelper.h"
#include "Processor.h"
#include "veltra_results.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <cmath>
#include <vector>

namespace vt {

namespace {

// Matched in readAtInit after trimming and without regard to case. Another name does not stop the
// reading: it gives a warning, and the plate set-up is called with its second argument false.
constexpr const char *kKnownInterfaces[] = {"ISA", "PCI", "USB"};

double readDuration(const platform::IniFile &ini, const char *section, double fallback)
{
    return ini.realValue(QLatin1String(section), QStringLiteral("Duration"), fallback);
}

// Does nothing when the process has no Qt application object, since there is then no event loop to
// end.
void quitHostWhenRunning()
{
    // Posted, so the host's event loop ends once it runs; the reading goes on meanwhile.
    if (QCoreApplication::instance() != nullptr)
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
}

} // namespace

// Formats are tried in order and the first valid date wins. Slashes and dots mean day first, so
// "3/4/2024" is 3 April. With dashes the place of the four-digit year decides: "2024-4-3" matches
// the third format, while "3-4-2024" fails it and matches the fourth.
QDate parseConfigDate(const QString &text, const QDate &fallback)
{
    static const char *const kFormats[] = {"d/M/yyyy", "d.M.yyyy", "yyyy-M-d", "d-M-yyyy"};
    const QString t = text.trimmed();
    for (const char *format : kFormats) {
        const QDate date = QDate::fromString(t, QLatin1String(format));
        if (date.isValid())
            return date;
    }
    // Empty text matches no format, so a missing key ends here too.
    return fallback;
}

// Shared by the full reading and reloadPosturoConstants. A missing key puts the default back; it
// does not keep the value already in posturo.
void readPosturoConstants(const platform::IniFile &ini, PosturoConfig &posturo)
{
    const QString s = QStringLiteral("POSTURO");
    // The cast comes before the division because 55 / 100 in integers would be 0; as floats it
    // gives 0.55.
    posturo.cgTaille = static_cast<float>(ini.intValue(s, QStringLiteral("CG_Taille"), 55)) / 100.0f;
    posturo.cfPied = static_cast<float>(ini.intValue(s, QStringLiteral("CF_Pied"), 40)) / 100.0f;
    posturo.axePied = static_cast<float>(ini.intValue(s, QStringLiteral("Axe_Pied"), 23)) / 100.0f;
}

// The fallbacks given here replace the member initialisers in Config.h when a key is missing, so a
// changed default has to be changed in both places. The two centring flags are not filled here;
// readAtInit takes them from the other settings file.
LibraryConfig readLibraryConfig(const platform::IniFile &ini)
{
    LibraryConfig c;
    const auto i = [&ini](const char *section, const char *key, int fallback) {
        return ini.intValue(QLatin1String(section), QLatin1String(key), fallback);
    };
    const auto b = [&ini](const char *section, const char *key, bool fallback) {
        return ini.boolValue(QLatin1String(section), QLatin1String(key), fallback);
    };

    c.cpu.readTimeoutMs = i("cpu", "read_timeout", 5);
    c.cpu.overlap = b("cpu", "overlap", true);
    c.unitPressure = i("CONFIG", "UnitPressure", 0);
    c.mesureSystem = i("CONFIG", "MesureSystem", 0);
    c.positioneur = i("CONFIG", "Positioneur", 0);
    c.lastUser = i("Main", "LastUser", 99);
    // Kept exactly as typed, spaces included. readAtInit trims it just for the comparison and
    // shows the raw text in its warning.
    c.plate.interfaceName = ini.value(QStringLiteral("PLATE"), QStringLiteral("Interface"));
    // Stored in canonical form because the model and threshold lookups are later made with this
    // stored name.
    c.plate.name = canonicalPlateName(
        ini.value(QStringLiteral("PLATE"), QStringLiteral("NAME"), QStringLiteral("ARVEN")));
    c.plate.driverVersion = ini.value(QStringLiteral("PLATE"), QStringLiteral("DriverVersion"));
    c.plate.filter = i("PLATE", "Filter", 30);
    c.plate.usbFilter = i("PLATE", "UsbFilter", 5);
    c.plate.hvlFilter = i("PLATE", "hvlFilter", 7);
    c.plate.freqMinHz = i("PLATE", "FreqMin", 40);
    c.nbScan = i("STATIC", "NBSCAN", 10);
    c.dynamic.durationS = readDuration(ini, "DYNAMIC", 1.0);
    c.dynamic.nbImgMax = i("DYNAMIC", "NBImgMax", 200);
    c.dynamic.freqHz = i("DYNAMIC", "Freq", 60);
    c.dynamic.offeredFreqHz = {i("DYNAMIC", "FreqSlow", 30), i("DYNAMIC", "FreqNorm", 60),
                               i("DYNAMIC", "FreqFast", 80), i("DYNAMIC", "FreqRun", 100)};
    c.posturo.durationS = readDuration(ini, "POSTURO", 51.2);
    c.posturo.nbImgMax = i("POSTURO", "NBImgMax", 512);
    c.posturo.freqHz = i("POSTURO", "Freq", 100);
    c.posturo.scanFact = i("POSTURO", "ScanFact", 50);
    readPosturoConstants(ini, c.posturo);
    c.posturo.nbInit = i("POSTURO", "nbInit", 1);
    c.isoPressurePercent = {i("IsoPression", "PC1", 75), i("IsoPression", "PC2", 50),
                            i("IsoPression", "PC3", 30)};
    c.dynamic.rotation = i("DYNAMIC", "rotation", 0);
    c.dynamic.nbStart = i("DYNAMIC", "NbStart", 5);
    c.platePosturo.portComm = i("PlatePosturo", "PortComm", 0);
    c.platePosturo.freqAcq5Hz = i("PlatePosturo", "FreqAcq5Hz", 45);
    c.platePosturo.freqAcq40Hz = i("PlatePosturo", "FreqAcq40Hz", 25);
    c.platePosturo.visuRealTime = b("PlatePosturo", "VisuRealTime", false);
    c.saveSensor = b("Main", "SaveSensor", false);
    c.quadrixStopAcquiContinue = b("QUADRIX", "StopAcquiContinue", true);
    c.old.flag1 = b("Old", "flag1", false);
    // The fallback is worked out at each reading, so without a usable date the start of correction
    // moves along with the day the library is initialised.
    c.old.date1 = parseConfigDate(ini.value(QStringLiteral("Old"), QStringLiteral("Date1")),
                                  QDate::currentDate());
    c.old.noF = b("Old", "NoF", false);
    c.cpu.hyperThreading = b("cpu", "HyperTh", false);
    return c;
}

Configuration::Configuration(QString folder)
    : m_folder(std::move(folder))
{
    // Installed as a default that the owner may replace or empty, which is why readAtInit tests it
    // before the call.
    requestHostQuit = quitHostWhenRunning;
}

// Resolved on every call and not cached, so a configuration without its own folder follows later
// changes of the state's program folder.
QString Configuration::baseFolder() const
{
    return m_folder.isEmpty() ? state().programDir : m_folder;
}

// The folder is searched again on every call. The warning loop in readAtInit depends on this to
// notice a file put in place while the message shows.
QString Configuration::iniPath() const
{
    return platform::findFileNoCase(baseFolder(), QLatin1String(kConfigFileName));
}

// Also false for a folder of that name or a link leading nowhere. readAtInit rules those out first
// through iniUnreadableReason, so that false can be taken there as "missing".
bool Configuration::iniExists() const
{
    return QFileInfo(iniPath()).isFile();
}

QString Configuration::iniUnreadableReason() const
{
    const QString path = iniPath();
    const QFileInfo info(path);
    // QFileInfo::exists follows links, so a broken link reports false just like an absent file.
    // The extra link test separates the two: absent gives an empty reason, a broken link gets the
    // text below.
    if (!info.exists() && !info.isSymLink())
        return QString();
    if (!info.exists())
        return QCoreApplication::translate("VeltraConfig", "le lien ne mène à aucun fichier");
    if (!info.isFile())
        return QCoreApplication::translate("VeltraConfig", "ce n'est pas un fichier");
    // Tested before the file is opened; a file of exactly kMaxFileBytes still passes.
    if (info.size() > platform::IniFile::kMaxFileBytes)
        return QCoreApplication::translate("VeltraConfig", "fichier trop volumineux");
    // Opening the file is the actual permission test. The handle closes when the function returns.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return QString();
}

// The unreadable check must come before the missing-file loop, or a broken link would be reported
// as a missing file and the defaults used. When it fails, the values stay as they were and nothing
// is published.
int32_t Configuration::readAtInit()
{
    if (const QString reason = iniUnreadableReason(); !reason.isEmpty()) {
        logLine(QStringLiteral("VELTRA.INI cannot be read : %1 : %2").arg(iniPath(), reason));
        showError(QCoreApplication::translate("VeltraConfig",
                                              "Le fichier de configuration %1 ne peut pas être "
                                              "lu : %2.")
                      .arg(iniPath(), reason));
        return VT_ERR_CONFIG_UNREADABLE;
    }
    // The file may be put in place while the warning shows: OK looks again.
    while (!iniExists()) {
        Message warning;
        warning.kind = MessageKind::Warning;
        warning.title = QStringLiteral("Veltra");
        warning.text = QCoreApplication::translate(
            "VeltraConfig",
            "Please find the file \"VELTRA.INI\" and place it in the \"VELTRA.DLL\" directory.");
        warning.buttons = QMessageBox::Ok | QMessageBox::Cancel;
        // No button: nobody could answer, so the reading goes on with the defaults.
        warning.defaultAnswer = QMessageBox::NoButton;
        const QMessageBox::StandardButton answer = showMessage(warning);
        if (answer == QMessageBox::Ok)
            continue;
        // Calling an empty std::function would throw, hence the second test. Quitting is just a
        // request: the reading still carries on below with the defaults.
        if (answer == QMessageBox::Cancel && requestHostQuit)
            requestHostQuit();
        // Reached after Cancel and also after NoButton, the answer when nobody can reply; the
        // latter asks for no quit.
        break;
    }

    const platform::IniFile ini(iniPath());
    values = readLibraryConfig(ini);
    // Set before the sensor folder is made further down, so the sharing choice is already in force
    // by then.
    platform::setFileSharing(platform::fileSharingIn(baseFolder()));

    const bool interfaceKnown = [&] {
        for (const char *known : kKnownInterfaces) {
            if (values.plate.interfaceName.trimmed().compare(QLatin1String(known),
                                                             Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }();
    // A missing file leaves the interface name empty, which matches no known one, so this warning
    // then follows the missing-file warning.
    if (!interfaceKnown) {
        showMessage({MessageKind::Warning, QStringLiteral("Veltra"),
                     QCoreApplication::translate("VeltraConfig",
                                                 "Unknown Plate Interface - Interface inconnue : ")
                         + values.plate.interfaceName,
                     QMessageBox::Ok, QMessageBox::Ok});
    }
    // The result is kept as a flag because an unknown name, like an unknown interface, still lets
    // the set-up hook run, with library loading turned off.
    const bool nameKnown = plateModelForName(values.plate.name) != nullptr;
    if (!nameKnown) {
        showMessage({MessageKind::Warning, QStringLiteral("Veltra"),
                     QCoreApplication::translate("VeltraConfig",
                                                 "Unknown Plateform - Plateforme inconnue"),
                     QMessageBox::Ok, QMessageBox::Ok});
    }

    int32_t result = 0;
    if (pressurePlateSetUp) {
        // Any result other than VT_OK becomes the one set-up error code. The hook runs before the
        // current threshold and the centring flags are set, so it must not depend on them.
        result = pressurePlateSetUp(values, interfaceKnown && nameKnown) == VT_OK
                     ? VT_OK
                     : VT_ERR_PRESSURE_PLATE_SETUP;
    } else {
        // No pressure plate module in this build: the plate is not set up and the
        // provisional result stays undecided.
        qDebug().noquote() << QStringLiteral("pressure plate set-up not available");
    }

    // Picks one of three stored thresholds by plate model. With the default values, a model keyed
    // to HvlFilter gets 7, one keyed to UsbFilter gets 5 and one keyed to Filter gets 30.
    m_currentFilter = noiseThreshold(thresholdKeyForName(values.plate.name));

    const platform::IniFile pedora(baseFolder(), QLatin1String(kPedoraFileName));
    const QString options = QStringLiteral("Options");
    // The comparison is exact: "true" or "1" counts as off.
    values.centerDynamic = pedora.value(options, QStringLiteral("cbCenterDyn_Checked"),
                                        QStringLiteral("False")) == QLatin1String("True");
    values.centerStatic = pedora.value(options, QStringLiteral("cbCenterSta_Checked"),
                                       QStringLiteral("False")) == QLatin1String("True");

    // Without a data path the folder is skipped, because an empty QDir path means the current
    // directory and "Sensor" would be created there.
    const QString dataPath = state().dataPath;
    if (values.saveSensor && !dataPath.isEmpty())
        platform::makeDataFolder(QDir(dataPath).filePath(QStringLiteral("Sensor")));

    // Comes last so that the receivers see the finished values, including the current threshold
    // and centring flags. It runs even when the plate set-up failed.
    publishConfiguration(*this);
    return result;
}

void Configuration::detectProcessorOnFirstStart()
{
    if (!iniExists())
        return;
    platform::IniFile ini(iniPath());
    // The presence of this key marks the detection as done, so an overlap value already in the
    // file, typed by hand or detected, is kept.
    if (ini.contains(QStringLiteral("cpu"), QStringLiteral("overlap")))
        return;
    const std::optional<ProcessorIdentity> identity = identifyProcessor();
    const std::optional<ProcessorSettings> settings =
        identity ? settingsForProcessor(*identity) : std::nullopt;
    // Nothing is written when the processor cannot be identified or has no settings, so the
    // detection is tried again at the next call.
    if (!settings) {
        qDebug().noquote() << QStringLiteral("Erreur lecture type cpu");
        return;
    }
    const QString cpu = QStringLiteral("cpu");
    ini.setBoolValue(cpu, QStringLiteral("overlap"), settings->overlap);
    ini.setIntValue(cpu, QStringLiteral("read_timeout"), 5);
    ini.setIntValue(cpu, QStringLiteral("read_draw_timeout"), 5);
    ini.setValue(cpu, QStringLiteral("intel_type"), settings->intelType);
    // One save covers the four keys, overlap among them. If it fails, the marker key is not stored
    // by this call.
    if (!ini.save())
        logLine(QStringLiteral("Cannot write ") + ini.path());
}

// Works from the selectors in memory, so code that changes one of them has to call this before the
// labels follow.
void Configuration::rebuildUnitLabels()
{
    applyPressureUnit(units, values.unitPressure);
    applyMesureSystem(units, values.mesureSystem);
}

// With the file missing, the current constants stay in place. With it present, the three constants
// are replaced and the other positional settings are left alone.
void Configuration::reloadPosturoConstants()
{
    if (!iniExists())
        return;
    readPosturoConstants(platform::IniFile(iniPath()), values.posturo);
}

// Writes what is in memory and does not collect from the clients itself, so collectConfiguration
// has to run first for their values to reach the file. The duration in memory keeps its fraction;
// the rounded figure comes back at the next reading.
bool Configuration::saveIni()
{
    platform::IniFile ini(iniPath());
    ini.setIntValue(QStringLiteral("Dynamic"), QStringLiteral("Freq"), values.dynamic.freqHz);
    // Whole seconds, rounded half away from zero: 2.6 s is written 3.
    ini.setIntValue(QStringLiteral("DYNAMIC"), QStringLiteral("Duration"),
                    static_cast<int>(std::lround(values.dynamic.durationS)));
    ini.setIntValue(QStringLiteral("Config"), QStringLiteral("UnitPressure"), values.unitPressure);
    ini.setIntValue(QStringLiteral("Config"), QStringLiteral("MesureSystem"), values.mesureSystem);
    ini.setIntValue(QStringLiteral("Main"), QStringLiteral("LastUser"), values.lastUser);
    ini.setIntValue(QStringLiteral("PLATE"), QStringLiteral("Filter"), values.plate.filter);
    ini.setIntValue(QStringLiteral("PLATE"), QStringLiteral("UsbFilter"), values.plate.usbFilter);
    ini.setIntValue(QStringLiteral("PLATE"), QStringLiteral("hvlFilter"), values.plate.hvlFilter);
    if (ini.save())
        return true;
    logLine(QStringLiteral("Cannot write ") + ini.path());
    return false;
}

bool Configuration::writeKey(const QString &section, const QString &key, const QString &text)
{
    platform::IniFile ini(iniPath());
    // A refused setValue skips the save, leaving the file untouched; both kinds of failure are
    // logged alike.
    if (ini.setValue(section, key, text) && ini.save())
        return true;
    logLine(QStringLiteral("Cannot write ") + ini.path());
    return false;
}

// Passed as decimal text, which holds the full width of intptr_t and the negative failure value.
bool Configuration::writeForcePlateHandle(intptr_t handle)
{
    return writeKey(QStringLiteral("PlatePosturo"), QStringLiteral("hComm"),
                    QString::number(handle));
}

// The keys are numbered from the array index, Offset0 to Offset2, and go out in a single save.
bool Configuration::writeForcePlateOffsets(const std::array<int32_t, 3> &offsets)
{
    platform::IniFile ini(iniPath());
    for (size_t n = 0; n < offsets.size(); ++n)
        ini.setIntValue(QStringLiteral("PlatePosturo"), QStringLiteral("Offset%1").arg(n),
                        offsets[n]);
    return ini.save();
}

bool Configuration::writeForcePlateCalibration(const std::array<double, 3> &coefficients)
{
    platform::IniFile ini(iniPath());
    // Storing thousandths as whole numbers keeps three decimals: 0.9876 becomes 987.6 and is
    // written as 988. A reader has to divide by 1000.
    for (size_t n = 0; n < coefficients.size(); ++n)
        ini.setValue(QStringLiteral("PlatePosturo"), QStringLiteral("CCalibration%1").arg(n),
                     QString::number(std::llround(coefficients[n] * 1000.0)));
    return ini.save();
}

bool Configuration::writeAgedPlate(const QDate &date)
{
    platform::IniFile ini(iniPath());
    ini.setBoolValue(QStringLiteral("Old"), QStringLiteral("flag1"), true);
    // This layout is day first with slashes, which parseConfigDate tries first, so the date reads
    // back unchanged.
    ini.setValue(QStringLiteral("Old"), QStringLiteral("Date1"),
                 date.toString(QStringLiteral("dd/MM/yyyy")));
    // Memory is updated after a successful save and not before, so a failed write leaves
    // agedPlateInEffect answering as it did.
    if (!ini.save())
        return false;
    values.old.flag1 = true;
    values.old.date1 = date;
    return true;
}

// Reads the file directly because the force plate object needs these settings when the library
// loads, without waiting for readAtInit to fill the values.
ForcePlateLoadSettings Configuration::forcePlateLoadSettings() const
{
    const platform::IniFile ini(iniPath());
    const QString s = QStringLiteral("PlatePosturo");
    ForcePlateLoadSettings f;
    f.readCoefficients = ini.boolValue(s, QStringLiteral("Lecture Coeff"), true);
    f.portComm = ini.intValue(s, QStringLiteral("PortComm"), 0);
    f.typePlate = ini.intValue(s, QStringLiteral("TypePlate"), 2);
    return f;
}

// Ports count from 1 while the system's serial devices count from 0: port 3 looks up COM3 and, if
// that is missing or blank, gives /dev/ttyS2.
QString Configuration::portDevice(int portNumber) const
{
    const platform::IniFile ini(iniPath());
    const QString device =
        ini.value(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(portNumber)).trimmed();
    if (!device.isEmpty())
        return device;
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

QString Configuration::usbDeviceRoot() const
{
    const platform::IniFile ini(iniPath());
    const QString root =
        ini.value(QStringLiteral("USB"), QStringLiteral("DeviceRoot")).trimmed();
    if (root.isEmpty())
        return QDir(baseFolder()).filePath(QStringLiteral("devices"));
    // An absolute root passes through unchanged; "sim" becomes the sub-folder sim of the base
    // folder.
    return QDir(baseFolder()).absoluteFilePath(root);
}

bool Configuration::videoTicked(const QString &section) const
{
    // Any non-zero number counts as ticked.
    return platform::IniFile(iniPath()).intValue(section, QStringLiteral("Video"), 0) != 0;
}

int Configuration::noiseThreshold(NoiseThresholdKey key) const
{
    switch (key) {
    case NoiseThresholdKey::UsbFilter: return values.plate.usbFilter;
    case NoiseThresholdKey::HvlFilter: return values.plate.hvlFilter;
    case NoiseThresholdKey::Filter: break;
    }
    // Filter leaves the switch to arrive here, so the function still returns a threshold for a key
    // outside the three cases.
    return values.plate.filter;
}

// Changes memory alone; the file follows at the next saveIni. The current and the stored threshold
// are set together so they agree for the configured plate. Changing the plate name afterwards does
// not update the current one.
void Configuration::setNoiseThreshold(int value)
{
    m_currentFilter = value;
    switch (thresholdKeyForName(values.plate.name)) {
    case NoiseThresholdKey::UsbFilter: values.plate.usbFilter = value; break;
    case NoiseThresholdKey::HvlFilter: values.plate.hvlFilter = value; break;
    case NoiseThresholdKey::Filter: values.plate.filter = value; break;
    }
}

Configuration &config()
{
    return state().config;
}

namespace {

std::vector<std::function<void()>> &languageListeners()
{
    // A local static is built on first use, so listeners can be added even while other static
    // objects are still being initialised.
    static std::vector<std::function<void()>> listeners;
    return listeners;
}

} // namespace

void afterLanguageSwitch()
{
    config().rebuildUnitLabels();
    // A listener must not add another listener from inside this loop: push_back may move the
    // vector's storage and invalidate the iteration.
    for (const auto &listener : languageListeners())
        listener();
}

void addLanguageListener(std::function<void()> listener)
{
    // Duplicates are not filtered, so a listener added twice runs twice. Whatever a listener
    // captures must stay valid until the process ends.
    languageListeners().push_back(std::move(listener));
}

// An unknown plate name gives a null model, and the order of the tests keeps it from being
// dereferenced. The date and the noF switch play no part in this answer.
bool Configuration::agedPlateInEffect() const
{
    const PlateModel *model = plateModelForName(values.plate.name);
    return values.old.flag1 && model && model->agedPlateCorrection;
}

} // namespace vt
