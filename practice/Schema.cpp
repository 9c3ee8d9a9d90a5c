#include "Schema.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringConverter>
#include <QTextStream>

namespace practice {

namespace {

bool isPostgres(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL");
}

struct TableDef
{
    const char *name;
    const char *columns; // every column but the key; "%KEY%" and "%BLOB%" are filled in
    const char *key;
};

// The patient table holds the union of the fields both programs declare.
const TableDef kTables[] = {
    {"Patient",
     "FK_USE INTEGER, DOSSIER VARCHAR(15), DATE_PAT DATE, NOM VARCHAR(30), "
     "PRENOM VARCHAR(30), BIRTHDT DATE, BIRTHPLACE VARCHAR(30), SEXE VARCHAR(1), "
     "ADRESSE VARCHAR(60), CP VARCHAR(15), VILLE VARCHAR(30), TELOFF VARCHAR(30), "
     "TELPRV VARCHAR(30), FK_PRO INTEGER, NOTE TEXT, POINTURE VARCHAR(6), POIDS VARCHAR(6), "
     "TAILLE VARCHAR(6), FLAG VARCHAR(1), FLAG1 INTEGER, FLAG2 INTEGER, CLASSE INTEGER, "
     "LIMIT_H INTEGER, LIMIT_B INTEGER, LIMIT_G INTEGER, LIMIT_D INTEGER",
     "PK_PAT"},
    // PASS_WD holds a hash string, hence wider than the 30 characters of the old rows.
    {"Users", "NOM VARCHAR(30), PASS_WD VARCHAR(128)", "PK_USE"},
    {"Prof", "Nom VARCHAR(60)", "PK_PRO"},
    {"Pres",
     "NOM VARCHAR(30), PRENOM VARCHAR(30), ADRESSE VARCHAR(60), CP VARCHAR(15), "
     "VILLE VARCHAR(30), TEL VARCHAR(30), IDENT VARCHAR(15)",
     "PK_PRE"},
    {"Path", "NOM VARCHAR(60)", "PK_PTH"},
    {"Ville", "CP VARCHAR(15), NOM_Ville VARCHAR(30)", "PK_Ville"},
    {"Clefs",
     "Nom VARCHAR(120), Adresse VARCHAR(255), Tel VARCHAR(255), Mail VARCHAR(50), "
     "Web VARCHAR(30), Logo VARCHAR(255)",
     "PK_CLEFS"},
    {"Examen",
     "FK_USE INTEGER, DATE_EXA DATE, FK_PAT INTEGER, INTITULE VARCHAR(60), POIDS VARCHAR(6), "
     "TAILLE VARCHAR(6), POINTURE VARCHAR(6), FK_PRE INTEGER, PRESCDT DATE, "
     "PRESC VARCHAR(60), NOTE TEXT, FK_PTH INTEGER, FichierDataDos VARCHAR(12), "
     "FLAG1 INTEGER, FLAG2 INTEGER, VP INTEGER, CLASSE INTEGER",
     "PK_EXA"},
    {"Mesure",
     "HEURE TIME, NOTE TEXT, TYPE VARCHAR(1), NBIMAGE INTEGER, DUREE DOUBLE PRECISION, "
     "FREQUENCE DOUBLE PRECISION, FK_EXA INTEGER, FK_USE INTEGER, FK_DAT INTEGER, "
     "DIAGONALE BOOLEAN, FLAG1 INTEGER, FLAG2 INTEGER",
     "PK_MES"},
    {"Jeu",
     "DATE_JEU VARCHAR(10), \"TIME\" VARCHAR(8), FK_PAT INTEGER, TYPE SMALLINT, "
     "NIVEAU VARCHAR(30), SCORE VARCHAR(6), SURFACE %BLOB%, NOTE VARCHAR(50), "
     "FK_USE INTEGER, ID_Pla SMALLINT",
     "PK_JEU"},
    {"ParamJeu", "TYPE SMALLINT, PARAM VARCHAR(255), FICHIER VARCHAR(255), NIVEAU VARCHAR(30)",
     "PK_Param"},
};

// Index names are unique in the whole database file.
const char *const kIndexes[] = {
    "CREATE UNIQUE INDEX IF NOT EXISTS \"Patient_Existant\" ON Patient (NOM, PRENOM, BIRTHDT)",
    "CREATE INDEX IF NOT EXISTS \"Patient_FK_USE\" ON Patient (FK_USE)",
    "CREATE INDEX IF NOT EXISTS \"Utilisateur existant\" ON Users (NOM)",
    "CREATE INDEX IF NOT EXISTS \"Profession existante\" ON Prof (Nom)",
    "CREATE INDEX IF NOT EXISTS \"Prescripteur existant\" ON Pres (NOM, PRENOM)",
    "CREATE INDEX IF NOT EXISTS \"Pathologie existante\" ON Path (NOM)",
    "CREATE INDEX IF NOT EXISTS \"Ville_CP\" ON Ville (CP, NOM_Ville)",
    "CREATE INDEX IF NOT EXISTS \"IDDate\" ON Examen (FK_PAT, DATE_EXA)",
    "CREATE INDEX IF NOT EXISTS \"FK_PAT\" ON Examen (FK_PAT)",
    "CREATE INDEX IF NOT EXISTS \"FK_EXA\" ON Mesure (FK_EXA)",
    "CREATE INDEX IF NOT EXISTS \"Jeu_FK_PAT\" ON Jeu (FK_PAT)",
    "CREATE INDEX IF NOT EXISTS \"Jeu_FK_PAT_NIVEAU\" ON Jeu (FK_PAT, NIVEAU)",
    "CREATE UNIQUE INDEX IF NOT EXISTS \"Niveau_Existant\" ON ParamJeu (TYPE, NIVEAU)",
};

bool exec(QSqlDatabase &db, const QString &sql, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    if (error)
        *error = query.lastError().text() + QStringLiteral(" (") + sql + QLatin1Char(')');
    return false;
}

bool createAll(QSqlDatabase &db, QString *error)
{
    for (const TableDef &table : kTables) {
        QString columns = QString::fromLatin1(table.columns);
        columns.replace(QStringLiteral("%BLOB%"), dialect::blobType(db));
        const QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 %3, %4)")
                                .arg(QString::fromLatin1(table.name),
                                     QString::fromLatin1(table.key), dialect::autoKey(db), columns);
        if (!exec(db, sql, error))
            return false;
    }
    for (const char *sql : kIndexes) {
        if (!exec(db, QString::fromLatin1(sql), error))
            return false;
    }
    // The practice identity is one row edited in place.
    QSqlQuery count(db);
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM Clefs")) || !count.next()) {
        if (error)
            *error = count.lastError().text();
        return false;
    }
    if (count.value(0).toInt() == 0)
        return exec(db, QStringLiteral("INSERT INTO Clefs (Nom, Logo) VALUES ('', '')"), error);
    return true;
}

QStringList splitCsvLine(const QString &line)
{
    QStringList fields;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    current.append(c);
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current.append(c);
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            fields.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    fields.append(current);
    return fields;
}

int tableRowCount(QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// Loads one file into table; returns rows added or -1.
int loadFile(QSqlDatabase &db, const QString &table, const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString() + QStringLiteral(": ") + path;
        return -1;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    const QStringList header = splitCsvLine(in.readLine().trimmed());
    const QSqlRecord columns = db.record(table);
    QStringList names;
    for (const QString &name : header) {
        // Only names of the table's own columns reach the SQL text.
        const int index = columns.indexOf(name.trimmed());
        if (index < 0) {
            if (error)
                *error = QStringLiteral("%1: unknown column %2").arg(path, name);
            return -1;
        }
        names.append(columns.fieldName(index));
    }
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks.append(QStringLiteral("?"));
    QSqlQuery insert(db);
    if (!insert.prepare(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))))) {
        if (error)
            *error = insert.lastError().text();
        return -1;
    }
    int added = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty())
            continue;
        const QStringList values = splitCsvLine(line);
        if (values.size() != names.size()) {
            if (error)
                *error = QStringLiteral("%1: wrong field count in \"%2\"").arg(path, line);
            return -1;
        }
        for (qsizetype i = 0; i < values.size(); ++i)
            insert.bindValue(int(i), values.at(i));
        if (!insert.exec()) {
            if (error)
                *error = insert.lastError().text();
            return -1;
        }
        ++added;
    }
    return added;
}

} // namespace

namespace dialect {

QString autoKey(const QSqlDatabase &db)
{
    return isPostgres(db) ? QStringLiteral("SERIAL PRIMARY KEY")
                          : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

QString blobType(const QSqlDatabase &db)
{
    return isPostgres(db) ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
}

bool isUniqueViolation(const QSqlError &err)
{
    // SQLite: extended code 2067 (SQLITE_CONSTRAINT_UNIQUE) or 1555 (primary key), or the
    // plain constraint code 19 with a "UNIQUE" text; PostgreSQL: SQLSTATE 23505.
    const QString code = err.nativeErrorCode();
    return code == QLatin1String("2067") || code == QLatin1String("1555") ||
           code == QLatin1String("23505") ||
           err.databaseText().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive);
}

bool tableExists(const QSqlDatabase &db, const QString &table)
{
    const QStringList tables = db.tables();
    for (const QString &name : tables) {
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace dialect

QStringList schemaTables()
{
    QStringList names;
    for (const TableDef &table : kTables)
        names.append(QString::fromLatin1(table.name));
    return names;
}

bool runInTransaction(QSqlDatabase &db, const std::function<bool(QString *)> &work,
                      QString *error)
{
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    if (!work(error)) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

bool createSchema(QSqlDatabase &db, QString *error)
{
    return runInTransaction(db, [&](QString *err) { return createAll(db, err); }, error);
}

bool execOneRow(QSqlQuery &query, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!query.exec())
        return fail(query.lastError().text());
    const bool insert = query.lastQuery().trimmed().startsWith(QLatin1String("INSERT"),
                                                               Qt::CaseInsensitive);
    if (query.numRowsAffected() != 1 || (insert && !query.lastInsertId().isValid()))
        return fail(QStringLiteral("%1 row(s) written instead of one: %2")
                        .arg(query.numRowsAffected())
                        .arg(query.lastQuery()));
    return true;
}

bool createTables(QSqlDatabase &db, QString *error)
{
    return createAll(db, error);
}

int loadInitialRows(QSqlDatabase &db, const QString &dataDir, QString *error)
{
    int total = 0;
    for (const QString &table : schemaTables()) {
        const QString path = dataDir + QLatin1Char('/') + table + QStringLiteral(".csv");
        if (!QFile::exists(path) || tableRowCount(db, table) != 0)
            continue;
        if (!db.transaction()) {
            if (error)
                *error = db.lastError().text();
            return -1;
        }
        const int added = loadFile(db, table, path, error);
        if (added < 0 || !db.commit()) {
            db.rollback();
            return -1;
        }
        total += added;
    }
    return total;
}

QString defaultInitialRowsFolder()
{
    return QStringLiteral(VT_PRACTICE_DATA_DIR);
}

} // namespace practice
