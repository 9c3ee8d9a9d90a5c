// The records of finished games, stored in Jeu: one row per game played to its end, for
// the current patient (FK_PAT), with the end's date (DATE_JEU, the program's short date
// format) and time (TIME, "hh:mm:ss"), the game type, the level's name (NIVEAU), the score
// as decimal text (SCORE, what it means depends on the game), the current user (FK_USE)
// and ID_Pla always 0. SURFACE holds the samples of a push-surface evaluation only; NOTE
// is not written.
//
// A record is appended in one transaction and read back before it is reported stored, so
// that a game is never reported saved when its row did not reach the file.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace training::games {

// The time format of TIME.
inline constexpr char kRecordTimeFormat[] = "hh:mm:ss";

struct GameRecord
{
    int key = 0;  // PK_JEU, the order of play
    QString date; // DATE_JEU
    QString time; // TIME
    int patient = 0;
    int type = 0;
    QString level; // NIVEAU
    QString score;
    QByteArray surface;
    int user = 0;  // FK_USE
    int plate = 0; // ID_Pla
};

// The record of a game that ended at `end`: dates written with dateFormat (the data
// module's), the time as "hh:mm:ss".
GameRecord finishedGame(int patient, int user, int type, const QString &level, const QString &score,
                        const QDateTime &end, const QString &dateFormat);

// Appends record and reads the row back; on success record->key holds its key. False
// with *error when the row was not written or does not read back as written (nothing is
// then left behind). busy, when given, tells that another program held the database too
// long, so the same record may be stored later.
bool appendGameRecord(QSqlDatabase db, GameRecord *record, QString *error = nullptr,
                      bool *busy = nullptr);

// Deletes one record; false with *error when no row was deleted.
bool deleteGameRecord(QSqlDatabase db, int key, QString *error = nullptr);

// The records of a patient, of one game type or of all, in the order of play (by key).
std::vector<GameRecord> gameRecords(const QSqlDatabase &db, int patient,
                                    std::optional<int> type = std::nullopt);

// One record by key; nothing when it does not exist.
std::optional<GameRecord> gameRecord(const QSqlDatabase &db, int key);

} // namespace training::games
