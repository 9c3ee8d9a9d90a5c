// equorix-db: creates, checks and describes the database of a data folder.
//
//   equorix-db init <folder> [--alias NAME]   create every table at the current schema
//                                             version (migrating an older database in
//                                             one transaction; a newer one is refused)
//                                             and load the initial rows; with --alias,
//                                             register NAME on the folder in
//                                             <app>/aliases.ini
//   equorix-db check <folder>                 check the file's integrity, the schema
//                                             version and every table's columns
//   equorix-db info <folder>                  tables, row counts and schema version
//
// check and info only read: they open the file read-only and change nothing in it.
//   equorix-db admin <folder> <user>          set the user's password (the user is created
//                                             when missing); the password is read from
//                                             standard input, without echo on a terminal
//   equorix-db copy <from-alias> <to-alias>   copy every table of the database the first
//                                             alias names into the empty database of the
//                                             second, keys kept, in one transaction; row
//                                             counts and a digest per table are compared
//                                             and printed (Copy.h)
//
// <folder> may be a PostgreSQL address instead (postgresql://host[:port]/dbname or
// postgresql:///dbname?host=/socket/folder): the database must exist on the server, and
// the tool works on its tables the same way; the password comes from the per-user
// credentials file, never from the command line. check runs the server's own checks
// (unvalidated constraints, invalid indexes, amcheck when installed).
//
// The database and its journal files are created 0600, or 0660 when VELTRA.INI of the
// application folder has [Storage] GroupShared=1.
//
// Exit status: 0 success, 1 failure, 2 wrong usage.
#include "AliasRegistry.h"
#include "AppFolder.h"
#include "Copy.h"
#include "Database.h"
#include "FileModes.h"
#include "InitialRows.h"
#include "Modules.h"
#include "SchemaRegistry.h"
#include "ServerAddress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <cstdio>
#include <optional>

#ifdef EQUORIX_DB_WITH_PRACTICE
#include "UserAccounts.h"
#endif

namespace {

using vt::storage::Connection;

// Exit status of every command.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void out(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
}

int failure(const QString &text)
{
    std::fputs(qPrintable(QStringLiteral("equorix-db: ") + text + QLatin1Char('\n')), stderr);
    return kExitFailure;
}

int usage()
{
    std::fputs("usage: equorix-db init <folder> [--alias NAME]\n"
               "       equorix-db check <folder>\n"
               "       equorix-db info <folder>\n"
               "       equorix-db admin <folder> <user>\n"
               "       equorix-db copy <from-alias> <to-alias>\n",
               stderr);
    return kExitUsage;
}

// The schema version of an existing database, read without changing the file; an empty
// optional for a new file. Sets *error and returns false when the file is newer than this
// program (nothing may write to it) or cannot be read.
bool writableVersion(const QString &path, std::optional<double> *stored, QString *error)
{
    stored->reset();
    if (!vt::storage::isServerAddress(path) && !QFileInfo::exists(path))
        return true;
    Connection c;
    if (!c.openReadOnly(path, error))
        return false;
    *stored = vt::storage::storedSchemaVersion(c);
    if (*stored && vt::storage::versionX10(**stored) > vt::storage::kSchemaVersionX10) {
        *error = vt::storage::newerSchemaText(c, **stored)
                 + QStringLiteral(": nothing written, use the program that created it");
        return false;
    }
    return true;
}

// The folder or the server address, as the tool prints it.
QString shown(const QString &folder)
{
    return vt::storage::isServerAddress(folder) ? folder : QDir(folder).absolutePath();
}

int init(const QString &folder, const QString &alias)
{
    if (!vt::storage::isServerAddress(folder) && !QDir().mkpath(folder))
        return failure(QStringLiteral("cannot create %1").arg(folder));
    const QString path = vt::storage::databaseFile(folder);
    QString error;
    std::optional<double> before;
    // Checked before the file is opened for writing: that open alone switches the journal.
    if (!writableVersion(path, &before, &error))
        return failure(error);
    Connection c;
    if (!c.open(path, true, &error))
        return failure(error);
    const auto registry = equorixdb::allModules();
    if (!vt::storage::applySchema(c, registry, &error))
        return failure(error);
    if (before && vt::storage::versionX10(*before) < vt::storage::kSchemaVersionX10)
        out(QStringLiteral("%1 : schema %2 migrated to %3")
                .arg(shown(folder))
                .arg(*before)
                .arg(vt::storage::kSchemaVersion));
    const int added = vt::storage::loadInitialRows(c, registry, &error);
    if (added < 0)
        return failure(error);
    out(QStringLiteral("%1 : schema %2, %3 initial rows added")
            .arg(shown(folder))
            .arg(vt::storage::kSchemaVersion)
            .arg(added));
    if (!alias.isEmpty()) {
        const QString app = vt::platform::applicationFolder();
        if (!vt::storage::AliasRegistry(app).setFolder(alias, folder))
            return failure(QStringLiteral("cannot register %1 in %2").arg(alias, app));
        out(QStringLiteral("alias %1 -> %2").arg(alias, shown(folder)));
    }
    return kExitOk;
}

int check(const QString &folder)
{
    Connection c;
    QString error;
    if (!c.openReadOnly(vt::storage::databaseFile(folder), &error))
        return failure(error);
    // A damaged file makes every later answer doubtful: its problems are the report.
    const QStringList damage = vt::storage::integrityProblems(c);
    for (const QString &problem : damage)
        out(QStringLiteral("integrity: %1").arg(problem));
    if (!damage.isEmpty())
        return failure(QStringLiteral("%1 is damaged").arg(c.path()));
    if (!c.tableExists(QStringLiteral("Version")))
        return failure(QStringLiteral("no table Version"));
    const auto version = vt::storage::storedSchemaVersion(c);
    if (!version)
        return failure(QStringLiteral("no row \"Data\" in Version"));
    int problems = 0;
    const int versionX10 = vt::storage::versionX10(*version);
    if (versionX10 < vt::storage::kSchemaVersionX10) {
        out(QStringLiteral("schema version %1 below %2: equorix-db init migrates it")
                .arg(*version)
                .arg(vt::storage::kSchemaVersion));
        ++problems;
    } else if (versionX10 > vt::storage::kSchemaVersionX10) {
        out(vt::storage::newerSchemaText(c, *version));
        ++problems;
    }
    const auto registry = equorixdb::allModules();
    const QStringList differences = vt::storage::compareWithSchema(c, registry);
    for (const QString &d : differences)
        out(d);
    problems += int(differences.size());
    if (problems > 0)
        return failure(QStringLiteral("%1 problem(s) in %2").arg(problems).arg(folder));
    out(QStringLiteral("%1 : schema %2, %3 tables, integrity ok%4")
            .arg(shown(folder))
            .arg(*version)
            .arg(vt::storage::expectedColumns(registry).size())
            .arg(c.dialect().engine() == vt::storage::SqlDialect::Engine::Postgres
                     ? (vt::storage::amcheckAvailable(c) ? QStringLiteral(" (amcheck)")
                                                         : QStringLiteral(" (no amcheck)"))
                     : QString()));
    return kExitOk;
}

int info(const QString &folder)
{
    Connection c;
    QString error;
    if (!c.openReadOnly(vt::storage::databaseFile(folder), &error))
        return failure(error);
    std::optional<QVariant> version;
    if (c.tableExists(QStringLiteral("Version")))
        version = c.scalar(QStringLiteral("SELECT Version FROM Version WHERE NomTable = ?"),
                           {QStringLiteral("Data")});
    out(QStringLiteral("database : %1").arg(c.path()));
    out(QStringLiteral("version  : %1").arg(version ? version->toString() : QStringLiteral("-")));
    QStringList sorted;
    QSqlQuery tables = c.query(c.dialect().tableListQuery());
    while (tables.next())
        sorted << tables.value(0).toString();
    sorted.sort(Qt::CaseInsensitive);
    for (const QString &t : sorted) {
        const auto rows =
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.dialect().quote(t)));
        out(QStringLiteral("%1 %2").arg(t, -20).arg(rows ? rows->toLongLong() : 0));
    }
    return kExitOk;
}

// The database that alias names in the application folder's alias registry.
bool aliasDatabase(const QString &alias, QString *location, QString *error)
{
    const vt::storage::AliasRegistry aliases(vt::platform::applicationFolder());
    const auto folder = aliases.folder(alias);
    if (!folder) {
        *error = QStringLiteral("alias %1 is not registered in %2").arg(alias, aliases.filePath());
        return false;
    }
    *location = vt::storage::databaseFile(*folder);
    return true;
}

QString digestText(const QByteArray &digest)
{
    return QString::fromLatin1(digest.toHex());
}

int copy(const QString &fromAlias, const QString &toAlias)
{
    QString from;
    QString to;
    QString error;
    if (!aliasDatabase(fromAlias, &from, &error) || !aliasDatabase(toAlias, &to, &error))
        return failure(error);
    if (from == to)
        return failure(QStringLiteral("%1 and %2 name the same database").arg(fromAlias, toAlias));
    Connection source;
    if (!source.openReadOnly(from, &error))
        return failure(error);
    Connection target;
    if (!target.open(to, true, &error))
        return failure(error);
    out(QStringLiteral("copy %1 (%2) -> %3 (%4)")
            .arg(fromAlias, source.path(), toAlias, target.path()));

    const equorixdb::CopyReport report =
        equorixdb::copyPractice(source, target, equorixdb::allModules());
    qint64 rows = 0;
    for (const equorixdb::TableComparison &t : report.tables) {
        const QString line = QStringLiteral("%1 %2 rows  sha256 %3  ")
                                 .arg(t.table, -12)
                                 .arg(t.sourceRows, 8)
                                 .arg(digestText(t.sourceDigest));
        if (t.same())
            out(line + QStringLiteral("ok"));
        else
            out(line + QStringLiteral("DIFFERS: %1 rows, sha256 %2 on the target")
                           .arg(t.targetRows)
                           .arg(digestText(t.targetDigest)));
        rows += t.sourceRows;
    }
    if (!report.committed()) {
        for (const QString &p : report.problems)
            out(p);
        return failure(QStringLiteral("nothing copied: %1 is left as it was").arg(toAlias));
    }
    out(QStringLiteral("%1 tables, %2 rows copied; every table reads back identical")
            .arg(report.tables.size())
            .arg(rows));
    return kExitOk;
}

#ifdef EQUORIX_DB_WITH_PRACTICE
int admin(const QString &folder, const QString &user)
{
    const QString path = vt::storage::databaseFile(folder);
    QString error;
    std::optional<double> version;
    if (!vt::storage::isServerAddress(path) && !QFileInfo::exists(path))
        return failure(QStringLiteral("missing database file %1").arg(path));
    if (!writableVersion(path, &version, &error))
        return failure(error);
    Connection c;
    if (!c.open(path, false, &error))
        return failure(error);
    if (!c.tableExists(QStringLiteral("Users")))
        return failure(QStringLiteral("no table Users: run equorix-db init first"));
    const QString password = practice::readSecretLine(QStringLiteral("password: "));
    if (practice::readSecretLine(QStringLiteral("again: ")) != password)
        return failure(QStringLiteral("the two passwords differ"));
    QSqlDatabase db = c.db();
    if (!practice::setUserPassword(db, user, password, &error))
        return failure(error);
    out(QStringLiteral("password of %1 set").arg(user.trimmed().toUpper()));
    return kExitOk;
}
#endif

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return usage();
    const QString command = args[0];
    // Files created here are shared with the practice group when VELTRA.INI says so.
    vt::platform::setFileSharing(
        vt::platform::fileSharingIn(vt::platform::applicationFolder()));
    if (command == QLatin1String("copy")) {
        if (args.size() != 3)
            return usage();
        try {
            return copy(args[1], args[2]);
        } catch (const std::exception &e) {
            return failure(QString::fromUtf8(e.what()));
        }
    }
    const QString folder = vt::storage::isServerAddress(args[1])
                               ? args[1].trimmed()
                               : QFileInfo(args[1]).absoluteFilePath();
    try {
        if (command == QLatin1String("init")) {
            QString alias;
            if (args.size() == 4 && args[2] == QLatin1String("--alias"))
                alias = args[3];
            else if (args.size() != 2)
                return usage();
            return init(folder, alias);
        }
#ifdef EQUORIX_DB_WITH_PRACTICE
        if (command == QLatin1String("admin"))
            return args.size() == 3 ? admin(folder, args[2]) : usage();
#endif
        if (args.size() != 2)
            return usage();
        if (command == QLatin1String("check"))
            return check(folder);
        if (command == QLatin1String("info"))
            return info(folder);
    } catch (const std::exception &e) {
        return failure(QString::fromUtf8(e.what()));
    }
    return usage();
}
