// equorix-db: creates, checks and describes the database of a data folder.
//
//   equorix-db init <folder> [--alias NAME]   create every table at the current schema
//                                             version and load the initial rows; with
//                                             --alias, register NAME on the folder in
//                                             <app>/aliases.ini
//   equorix-db check <folder>                 check the schema version and the tables
//   equorix-db info <folder>                  tables, row counts and schema version
//   equorix-db admin <folder> <user>          set the user's password (the user is created
//                                             when missing); the password is read from
//                                             standard input, without echo on a terminal
//
// Exit status: 0 success, 1 failure, 2 wrong usage.
#include "AliasRegistry.h"
#include "AppFolder.h"
#include "Database.h"
#include "InitialRows.h"
#include "Modules.h"
#include "SchemaRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <cmath>
#include <cstdio>

#ifdef EQUORIX_DB_WITH_PRACTICE
#include "UserAccounts.h"
#endif

namespace {

using vt::storage::Connection;

void out(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
}

int failure(const QString &text)
{
    std::fputs(qPrintable(QStringLiteral("equorix-db: ") + text + QLatin1Char('\n')), stderr);
    return 1;
}

int usage()
{
    std::fputs("usage: equorix-db init <folder> [--alias NAME]\n"
               "       equorix-db check <folder>\n"
               "       equorix-db info <folder>\n"
               "       equorix-db admin <folder> <user>\n",
               stderr);
    return 2;
}

int init(const QString &folder, const QString &alias)
{
    if (!QDir().mkpath(folder))
        return failure(QStringLiteral("cannot create %1").arg(folder));
    Connection c;
    QString error;
    if (!c.open(vt::storage::databaseFile(folder), true, &error))
        return failure(error);
    const auto registry = equorixdb::allModules();
    if (!vt::storage::applySchema(c, registry, &error))
        return failure(error);
    int added = 0;
    for (const auto &module : registry.modules()) {
        int n = 0;
        if (module.loadOwnInitialRows) {
            QSqlDatabase db = c.db();
            n = module.loadOwnInitialRows(db, &error);
        } else if (!module.initialRowsFolder.isEmpty()) {
            n = equorixdb::loadInitialRows(c, module, module.initialRowsFolder, &error);
        }
        if (n < 0)
            return failure(module.name + QStringLiteral(" : ") + error);
        added += n;
    }
    out(QStringLiteral("%1 : schema %2, %3 initial rows added")
            .arg(QDir(folder).absolutePath())
            .arg(vt::storage::kSchemaVersion)
            .arg(added));
    if (!alias.isEmpty()) {
        const QString app = vt::platform::applicationFolder();
        if (!vt::storage::AliasRegistry(app).setFolder(alias, folder))
            return failure(QStringLiteral("cannot register %1 in %2").arg(alias, app));
        out(QStringLiteral("alias %1 -> %2").arg(alias, QDir(folder).absolutePath()));
    }
    return 0;
}

int check(const QString &folder)
{
    Connection c;
    QString error;
    if (!c.open(vt::storage::databaseFile(folder), false, &error))
        return failure(error);
    if (!c.tableExists(QStringLiteral("Version")))
        return failure(QStringLiteral("no table Version"));
    const auto version = c.scalar(QStringLiteral("SELECT Version FROM Version WHERE NomTable = ?"),
                                  {QStringLiteral("Data")});
    if (!version)
        return failure(QStringLiteral("no row \"Data\" in Version"));
    int problems = 0;
    if (std::lround(version->toDouble() * 10) < std::lround(vt::storage::kSchemaVersion * 10)) {
        out(QStringLiteral("schema version %1 below %2")
                .arg(version->toDouble())
                .arg(vt::storage::kSchemaVersion));
        ++problems;
    }
    QStringList expected;
    QSqlQuery q = c.query(QStringLiteral("SELECT NomTable FROM Version ORDER BY NomTable"));
    while (q.next())
        expected << q.value(0).toString();
    const auto registry = equorixdb::allModules();
    for (const auto &module : registry.modules())
        for (const auto &t : module.tables)
            if (!expected.contains(t.name, Qt::CaseInsensitive))
                expected << t.name;
    for (const QString &t : expected) {
        if (!c.tableExists(t)) {
            out(QStringLiteral("table %1 missing").arg(t));
            ++problems;
        }
    }
    if (problems > 0)
        return failure(QStringLiteral("%1 problem(s) in %2").arg(problems).arg(folder));
    out(QStringLiteral("%1 : schema %2, %3 tables, ok")
            .arg(QDir(folder).absolutePath())
            .arg(version->toDouble())
            .arg(expected.size()));
    return 0;
}

int info(const QString &folder)
{
    Connection c;
    QString error;
    if (!c.open(vt::storage::databaseFile(folder), false, &error))
        return failure(error);
    std::optional<QVariant> version;
    if (c.tableExists(QStringLiteral("Version")))
        version = c.scalar(QStringLiteral("SELECT Version FROM Version WHERE NomTable = ?"),
                           {QStringLiteral("Data")});
    out(QStringLiteral("database : %1").arg(c.path()));
    out(QStringLiteral("version  : %1").arg(version ? version->toString() : QStringLiteral("-")));
    const QStringList tables = c.db().tables(QSql::Tables);
    QStringList sorted = tables;
    sorted.sort(Qt::CaseInsensitive);
    for (const QString &t : sorted) {
        if (t.startsWith(QLatin1String("sqlite_")))
            continue;
        const auto rows =
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.dialect().quote(t)));
        out(QStringLiteral("%1 %2").arg(t, -20).arg(rows ? rows->toLongLong() : 0));
    }
    return 0;
}

#ifdef EQUORIX_DB_WITH_PRACTICE
int admin(const QString &folder, const QString &user)
{
    Connection c;
    QString error;
    if (!c.open(vt::storage::databaseFile(folder), false, &error))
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
    return 0;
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
    const QString folder = QFileInfo(args[1]).absoluteFilePath();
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
