/*
 * Turns finished games into rows of Jeu and those rows back into records. The SELECT statements
 * share one column list and recordOf reads it by position, so the two must change together. Writes
 * run as a lambda inside practice::runInTransaction, and a false from the lambda makes the whole
 * write fail. Reads run a plain query and give an empty result when it fails. A record starts with
 * key 0 and gets its real key only once appendGameRecord has succeeded.
 */
#include "GameRecords.h"

#include "SqlWrites.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace training::games {

namespace {

// The place of a name here is the index recordOf passes to value(): PK_JEU is 0, SURFACE is 7,
// ID_Pla is 9. A column inserted in the middle shifts every index after it.
constexpr char kColumns[] =
    "PK_JEU, DATE_JEU, \"TIME\", FK_PAT, TYPE, NIVEAU, SCORE, SURFACE, FK_USE, ID_Pla";

// SQLite's answer when another connection held the lock beyond the busy timeout.
constexpr char kBusyCode[] = "5";

// The query must already stand on a row, after a next() that returned true. A NULL column reads as
// 0 or as an empty text.
GameRecord recordOf(const QSqlQuery &query)
{
    GameRecord r;
    r.key = query.value(0).toInt();
    r.date = query.value(1).toString();
    r.time = query.value(2).toString();
    r.patient = query.value(3).toInt();
    r.type = query.value(4).toInt();
    r.level = query.value(5).toString();
    r.score = query.value(6).toString();
    r.surface = query.value(7).toByteArray();
    r.user = query.value(8).toInt();
    r.plate = query.value(9).toInt();
    return r;
}

// The key is not compared, because the record receives it only after this check has passed. Qt
// treats null and empty byte arrays as equal, so a surface that was never set still matches the
// empty blob stored for it.
bool sameRow(const GameRecord &a, const GameRecord &b)
{
    return a.date == b.date && a.time == b.time && a.patient == b.patient && a.type == b.type &&
           a.level == b.level && a.score == b.score && a.surface == b.surface && a.user == b.user &&
           a.plate == b.plate;
}

} // namespace

// The surface stays null and the plate 0, so a caller with samples sets them on the result before
// appending it.
GameRecord finishedGame(int patient, int user, int type, const QString &level, const QString &score,
                        const QDateTime &end, const QString &dateFormat)
{
    GameRecord r;
    r.date = end.date().toString(dateFormat);
    r.time = end.time().toString(QLatin1String(kRecordTimeFormat));
    r.patient = patient;
    r.user = user;
    r.type = type;
    r.level = level;
    r.score = score;
    return r;
}

bool appendGameRecord(QSqlDatabase db, GameRecord *record, QString *error, bool *busy)
{
    if (busy)
        *busy = false;
    // Held apart from the record until the transaction has succeeded, so a failed append leaves
    // record->key as it was.
    int key = 0;
    const bool stored = practice::runInTransaction(
        db,
        [&](QString *why) {
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO Jeu (DATE_JEU, \"TIME\", FK_PAT, TYPE, "
                                          "NIVEAU, SCORE, SURFACE, FK_USE, "
                                          "ID_Pla) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            insert.addBindValue(record->date);
            insert.addBindValue(record->time);
            insert.addBindValue(record->patient);
            insert.addBindValue(record->type);
            insert.addBindValue(record->level);
            insert.addBindValue(record->score);
            // An empty blob for the games that have no surface, never a null one.
            insert.addBindValue(record->surface.isNull() ? QByteArray("") : record->surface);
            insert.addBindValue(record->user);
            insert.addBindValue(record->plate);
            if (!practice::execOneRow(insert, why)) {
                // Qt gives the driver's error code as text, hence the comparison with a string.
                if (busy && insert.lastError().nativeErrorCode() == QLatin1String(kBusyCode))
                    *busy = true;
                return false;
            }
            key = insert.lastInsertId().toInt();
            // Read back inside the transaction: a row that does not read as written is not
            // committed.
            QSqlQuery check(db);
            check.prepare(
                QStringLiteral("SELECT %1 FROM Jeu WHERE PK_JEU=?").arg(QLatin1String(kColumns)));
            check.addBindValue(key);
            // The order of the tests matters: next() needs a query that ran, and recordOf needs a
            // row to stand on.
            if (!check.exec() || !check.next() || !sameRow(recordOf(check), *record)) {
                if (why)
                    *why = QStringLiteral("the game record does not read back as written");
                return false;
            }
            return true;
        },
        error);
    if (!stored)
        return false;
    record->key = key;
    return true;
}

bool deleteGameRecord(QSqlDatabase db, int key, QString *error)
{
    return practice::runInTransaction(
        db,
        [&](QString *why) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("DELETE FROM Jeu WHERE PK_JEU=?"));
            query.addBindValue(key);
            return practice::execOneRow(query, why);
        },
        error);
}

// An empty vector stands both for a patient without records and for a query that failed.
std::vector<GameRecord> gameRecords(const QSqlDatabase &db, int patient, std::optional<int> type)
{
    std::vector<GameRecord> records;
    QSqlQuery query(db);
    QString sql = QStringLiteral("SELECT %1 FROM Jeu WHERE FK_PAT=?").arg(QLatin1String(kColumns));
    if (type)
        sql += QStringLiteral(" AND TYPE=?");
    sql += QStringLiteral(" ORDER BY PK_JEU");
    query.prepare(sql);
    query.addBindValue(patient);
    // Placeholders are filled by position, so this value is bound after the patient and under the
    // same condition that added "AND TYPE=?".
    if (type)
        query.addBindValue(*type);
    if (!query.exec())
        return records;
    while (query.next())
        records.push_back(recordOf(query));
    return records;
}

std::optional<GameRecord> gameRecord(const QSqlDatabase &db, int key)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT %1 FROM Jeu WHERE PK_JEU=?").arg(QLatin1String(kColumns)));
    query.addBindValue(key);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return recordOf(query);
}

} // namespace training::games
