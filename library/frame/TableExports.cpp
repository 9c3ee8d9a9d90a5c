// Exports of the acquisition tables: the schema version check, loading, deleting and the
// small questions about a stored acquisition.
#include "AcquisitionStore.h"
#include "AliasRegistry.h"
#include "ServerAddress.h"
#include "Database.h"
#include "Guard.h"
#include "ImageStream.h"
#include "LibrarySchema.h"
#include "LibraryState.h"
#include "QtHost.h"
#include "SampleCount.h"
#include "veltra.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vt {

namespace {

constexpr char kNoPosturoDatabase[] = "RURUVUZE";

bool posturoMode()
{
    return state().options.posturography;
}

std::optional<DataRow> dataRow(int32_t id)
{
    AcquisitionTables *tables = openTables();
    return tables ? tables->findData(id) : std::nullopt;
}

std::optional<PosturoRow> posturoRow(int32_t id)
{
    AcquisitionTables *tables = openTables();
    return tables ? tables->findPosturo(id) : std::nullopt;
}

int32_t sampleCountOf(const PosturoRow &row)
{
    return storedSampleCount(row.durationMs, row.frequencyHz, row.data.size());
}

// Makes id current unless it already is; false when it cannot be loaded.
bool ensureLoaded(int32_t id)
{
    const TAcqui &a = currentAcquisition();
    if (a.valid && a.id == id)
        return true;
    return loadAcquisition(id) > 0;
}

// The recreate path: the name is registered anew on <app>/DATA, whose database gets the
// library's tables when they are missing. A name that stands for a server database is kept
// as it is: the practice's workstations share that database, and moving the name to local
// files would send this workstation's records where the others never see them.
bool recreateAlias(const QString &name, QString *folder)
{
    auto &st = state();
    const auto registered = storage::AliasRegistry(st.programDir).folder(name);
    if (registered && storage::isServerAddress(*registered)) {
        *folder = *registered;
        return true;
    }
    QString dataFolder = st.appFile(QStringLiteral("DATA"));
    QDir().mkpath(dataFolder);
    dataFolder = QDir(dataFolder).absolutePath();
    storage::AliasRegistry aliases(st.programDir);
    if (!aliases.remove(name) || !aliases.setFolder(name, dataFolder))
        return false;
    storage::Connection c;
    QString error;
    if (c.openReadOnly(storage::databaseFile(dataFolder), nullptr)) {
        // A newer program's database is not touched; the check that follows refuses it.
        const auto stored = storage::storedSchemaVersion(c);
        if (stored && storage::versionX10(*stored) > storage::kSchemaVersionX10) {
            *folder = dataFolder;
            return true;
        }
    }
    if (!c.open(storage::databaseFile(dataFolder), true, &error)) {
        logLine(QStringLiteral("Create database : ") + error);
        return false;
    }
    storage::SchemaRegistry registry;
    registry.add(storage::librarySchema());
    if (!storage::applySchema(c, registry, &error)) {
        logLine(QStringLiteral("Create database : ") + error);
        return false;
    }
    *folder = dataFolder;
    return true;
}

int32_t checkVersion(const QString &name, bool recreate, int32_t minimumX10)
{
    auto &st = state();
    logLine(QStringLiteral("Check version DB"));
    QString folder;
    if (recreate) {
        if (!recreateAlias(name, &folder))
            return VT_ERR_DB_NOT_REGISTERED;
    } else {
        const auto registered = storage::AliasRegistry(st.programDir).folder(name);
        if (!registered
            || (!storage::isServerAddress(*registered) && !QFileInfo(*registered).isDir()))
            return VT_ERR_DB_NOT_REGISTERED;
        folder = *registered;
    }
    // Files that go beside the tables (sensor logs) stay on the workstation when the
    // tables are on a server.
    st.dataPath = storage::isServerAddress(folder) ? st.appFile(QStringLiteral("DATA")) : folder;
    logLine(QStringLiteral("Alias path : ") + folder);

    storage::Connection c;
    QString error;
    // The check only reads: it never switches the file's journal or writes to it.
    if (!c.openReadOnly(storage::databaseFile(folder), &error)
        || !c.tableExists(QStringLiteral("Version")))
        return VT_ERR_DB_MISSING;
    const auto version = c.scalar(QStringLiteral("SELECT Version FROM Version WHERE NomTable = ?"),
                                  {QStringLiteral("Data")});
    if (!version)
        return VT_ERR_DB_NO_VERSION;
    const double v = version->toDouble();
    if (std::lround(v * 10.0) < minimumX10)
        return VT_ERR_DB_VERSION_REFUSED;
    // Written by a newer program: the tables may hold what this library would break.
    if (storage::versionX10(v) > storage::kSchemaVersionX10) {
        logLine(QStringLiteral("DB version : %1 newer than %2")
                    .arg(v)
                    .arg(storage::kSchemaVersion));
        return VT_ERR_DB_VERSION_REFUSED;
    }
    if (name.compare(QLatin1String(kNoPosturoDatabase), Qt::CaseInsensitive) != 0) {
        QSqlQuery q = c.query(QStringLiteral("SELECT NomTable FROM Version ORDER BY NomTable"));
        QStringList tables;
        while (q.next())
            tables << q.value(0).toString();
        for (const QString &t : tables) {
            if (!c.tableExists(t)) {
                logLine(QStringLiteral("Table missing : ") + t);
                return VT_ERR_DB_TABLE_MISSING;
            }
        }
    }
    logLine(QStringLiteral("DB version : ") + QString::number(v));
    return VT_OK;
}

} // namespace

} // namespace vt

using vt::currentAcquisition;

VT_API int32_t VTCheckDBVersion(const char *database, uint8_t recreate, int32_t minimumX10)
{
    return vt::guardedIdle("VTCheckDBVersion", VT_ERR_DB_NOT_REGISTERED, [&] {
        vt::ensureGuiApplication();
        const QString name = QString::fromUtf8(database ? database : "").trimmed();
        return vt::checkVersion(name, recreate != 0, minimumX10);
    });
}

VT_API int32_t VTLoadData(int32_t id, uint8_t *buffer)
{
    return vt::guardedIdle("VTLoadData", VT_ERR_LOAD_FAILED, [&] {
        const int32_t n = vt::loadAcquisition(id);
        if (n > 0 && buffer) {
            const vt::TAcqui &a = currentAcquisition();
            const qsizetype bytes = qsizetype(n) * a.imageSize;
            std::memcpy(buffer, a.images.constData(),
                        size_t(std::min(bytes, a.images.size())));
        }
        return n;
    });
}

VT_API int32_t VTDelete(int32_t id)
{
    return vt::guardedIdle("VTDelete", VT_ERR_NO_ROW, [&] {
        vt::AcquisitionTables *tables = vt::openTables();
        const auto row = tables ? tables->findData(id) : std::nullopt;
        if (!row)
            return VT_ERR_NO_ROW;
        // Only a coupled row links a posturography recording through VP; for the other
        // kinds VP is the video flag and names no recording.
        if (!vt::posturoMode() && row->kind == vt::kKindCoupled && row->vp > 0
            && tables->posturoOpen())
            tables->deletePosturo(row->vp);
        tables->deleteData(id);
        vt::TAcqui &a = currentAcquisition();
        if (a.id == id) {
            a.id = -1;
            a.valid = false;
        }
        return VT_OK;
    });
}

VT_API int32_t VTNbImg(int32_t id)
{
    return vt::guardedIdle("VTNbImg", VT_ERR_NO_ROW, [&]() -> int32_t {
        if (vt::posturoMode()) {
            const auto p = vt::posturoRow(id);
            return p ? vt::sampleCountOf(*p) : VT_ERR_NO_ROW;
        }
        const auto d = vt::dataRow(id);
        if (!d)
            return VT_ERR_NO_ROW;
        return d->kind == vt::kKindDynamic ? d->imageCount / 2 : d->imageCount;
    });
}

VT_API int32_t VTType(int32_t id)
{
    return vt::guardedIdle("VTType", VT_ERR_NO_ROW, [&]() -> int32_t {
        if (vt::posturoMode()) {
            const auto p = vt::posturoRow(id);
            return p ? p->kind : VT_ERR_NO_ROW;
        }
        const auto d = vt::dataRow(id);
        return d ? d->kind : VT_ERR_NO_ROW;
    });
}

VT_API int32_t VTSize(int32_t id)
{
    return vt::guardedIdle("VTSize", VT_ERR_NO_ROW, [&]() -> int32_t {
        const auto d = vt::dataRow(id);
        return d ? d->imageSize : VT_ERR_NO_ROW;
    });
}

VT_API int32_t VTGetFreq(int32_t id)
{
    return vt::guardedIdle("VTGetFreq", VT_ERR_FREQ_NO_ROW, [&]() -> int32_t {
        if (vt::posturoMode()) {
            const auto p = vt::posturoRow(id);
            return p ? p->frequencyHz : VT_ERR_FREQ_NO_ROW;
        }
        const auto d = vt::dataRow(id);
        return d ? d->frequencyHz : VT_ERR_FREQ_NO_ROW;
    });
}

VT_API double VTGetDuree(int32_t id)
{
    return vt::guardedIdle("VTGetDuree", double{VT_ERR_NO_ROW}, [&]() -> double {
        if (vt::posturoMode()) {
            // The time the stored samples cover, so that duration x frequency is the
            // sample count VTNbImg gives.
            const auto p = vt::posturoRow(id);
            if (!p)
                return VT_ERR_NO_ROW;
            return p->frequencyHz > 0 ? double(vt::sampleCountOf(*p)) / p->frequencyHz : 0.0;
        }
        const auto d = vt::dataRow(id);
        if (!d)
            return VT_ERR_NO_ROW;
        if (d->kind == vt::kKindStatic || d->frequencyHz <= 0)
            return 0.0;
        return double(d->imageCount) / d->frequencyHz;
    });
}

VT_API int32_t VTGetTime(int32_t id, int32_t image)
{
    return vt::guardedInitialised("VTGetTime", VT_ERR_NO_ROW, [&]() -> int32_t {
        if (!vt::ensureLoaded(id))
            return VT_ERR_NO_ROW;
        const vt::TAcqui &a = currentAcquisition();
        if (a.kind == vt::kKindStatic || a.frequencyHz <= 0)
            return 0;
        const int32_t last = a.kind == vt::kKindDynamic ? a.imageCount / 2 : a.imageCount;
        const int32_t n = std::clamp(image, 0, last);
        return static_cast<int32_t>(std::lround(1000.0 / a.frequencyHz * n));
    });
}

VT_API double VTGetDelaiImage(int32_t id)
{
    return vt::guardedInitialised("VTGetDelaiImage", double{VT_ERR_NO_ROW}, [&]() -> double {
        if (!vt::ensureLoaded(id))
            return VT_ERR_NO_ROW;
        return currentAcquisition().imagePeriodMs;
    });
}

VT_API void VTSetDateAcqui(double date)
{
    vt::guardedIdleVoid("VTSetDateAcqui", [&] { currentAcquisition().acquisitionDate = date; });
}
