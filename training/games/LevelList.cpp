/*
 * Reads, checks and writes the rows of ParamJeu that hold the levels of a game. readLevels passes
 * each PARAM through parseLevel and keeps the outcome in the record beside the raw text. saveLevel
 * checks the name, then inserts or updates according to the key, and asks levelNameUsed before the
 * write and again after a failed one. Writes run inside practice::runInTransaction, with the
 * statement itself given to practice::execOneRow.
 */
#include "LevelList.h"

#include "SqlWrites.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace training::games {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

bool readLevels(const QSqlDatabase &db, int type, const LevelLayout &layout,
                std::vector<LevelRecord> *levels, QString *error)
{
    // Emptied before the query, so that after a failure the caller holds no levels left from an
    // earlier read.
    levels->clear();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT PK_Param, PARAM, FICHIER, NIVEAU FROM ParamJeu "
                                 "WHERE TYPE=? ORDER BY PK_Param"));
    query.addBindValue(type);
    if (!query.exec()) {
        setError(error, query.lastError().text());
        return false;
    }
    while (query.next()) {
        LevelRecord level;
        level.key = query.value(0).toInt();
        level.type = type;
        level.param = query.value(1).toString();
        level.file = query.value(2).toString();
        level.name = query.value(3).toString();
        LevelParse parsed = parseLevel(level.param, layout);
        level.values = std::move(parsed.values);
        level.reason = parsed.reason;
        levels->push_back(std::move(level));
    }
    return true;
}

// The comparison with exceptKey lets a stored level keep its own name when it is saved again. A
// query that fails also answers false.
bool levelNameUsed(const QSqlDatabase &db, int type, const QString &name, int exceptKey)
{
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("SELECT COUNT(*) FROM ParamJeu WHERE TYPE=? AND NIVEAU=? AND PK_Param<>?"));
    query.addBindValue(type);
    query.addBindValue(name);
    query.addBindValue(exceptKey);
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

LevelSave saveLevel(QSqlDatabase db, LevelRecord *level, QString *error)
{
    // Only the test for a blank name ignores surrounding blanks. The length counts them, and the
    // name is stored with them: 30 letters and a final blank make 31 and are refused.
    if (level->name.trimmed().isEmpty() || level->name.size() > kLevelNameMaxLength) {
        setError(error, QStringLiteral("level name empty or longer than %1 characters")
                            .arg(kLevelNameMaxLength));
        return LevelSave::Invalid;
    }
    // Asked first so that the refusal is told apart from other failures; the unique index
    // still guards a level posted meanwhile by another workstation.
    if (levelNameUsed(db, level->type, level->name, level->key))
        return LevelSave::NameUsed;
    // Changed only by an insert, and copied to the level only after success, so a level whose
    // insert failed keeps key 0 and is inserted again on a retry.
    int key = level->key;
    const bool saved = practice::runInTransaction(
        db,
        [&](QString *why) {
            QSqlQuery query(db);
            if (level->key == 0) {
                query.prepare(QStringLiteral(
                    "INSERT INTO ParamJeu (TYPE, PARAM, FICHIER, NIVEAU) VALUES (?, ?, ?, ?)"));
            } else {
                query.prepare(QStringLiteral(
                    "UPDATE ParamJeu SET TYPE=?, PARAM=?, FICHIER=?, NIVEAU=? WHERE PK_Param=?"));
            }
            query.addBindValue(level->type);
            query.addBindValue(level->param);
            query.addBindValue(level->file);
            query.addBindValue(level->name);
            // The first four placeholders come in the same order in both statements; the fifth,
            // the key, exists only in the UPDATE.
            if (level->key != 0)
                query.addBindValue(level->key);
            if (!practice::execOneRow(query, why))
                return false;
            if (level->key == 0)
                key = query.lastInsertId().toInt();
            return true;
        },
        error);
    // A name taken between the first check and the write shows up only as a failed statement, so
    // the question is asked again to tell that case from other failures.
    if (!saved)
        return levelNameUsed(db, level->type, level->name, level->key) ? LevelSave::NameUsed
                                                                       : LevelSave::Failed;
    level->key = key;
    return LevelSave::Saved;
}

bool deleteLevel(QSqlDatabase db, int key, QString *error)
{
    return practice::runInTransaction(
        db,
        [&](QString *why) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("DELETE FROM ParamJeu WHERE PK_Param=?"));
            query.addBindValue(key);
            return practice::execOneRow(query, why);
        },
        error);
}

// The match is exact, including case and blanks, and the first one wins.
int levelIndex(const std::vector<LevelRecord> &levels, const QString &name)
{
    for (size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].name == name)
            return int(i);
    }
    return -1;
}

} // namespace training::games
