// The levels of a game, stored in ParamJeu: one row per level (PK_Param, TYPE, PARAM,
// FICHIER, NIVEAU); a level's name (NIVEAU, at most 30 characters) is unique within its
// game, the unique index "Niveau_Existant" on (TYPE, NIVEAU) enforcing it, and may repeat
// across games.
//
// The level list of a game is read in the table's order (by key). A row whose PARAM does
// not fit the game's layout stays in the list, marked invalid with the reason: the editor
// shows it and lets the therapist mend it, a game refuses to load it.
//
// Every write is one transaction, checked to have touched its row.
#pragma once

#include "LevelText.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace training::games {

// Longest level name stored (NIVEAU).
inline constexpr int kLevelNameMaxLength = 30;

struct LevelRecord
{
    int key = 0; // PK_Param; 0 for a level not stored yet
    int type = 0;
    QString name;  // NIVEAU
    QString file;  // FICHIER: the character's picture, empty for the default one
    QString param; // PARAM as stored
    std::optional<LevelValues> values; // parsed PARAM, when it fits the layout
    QString reason;                    // why PARAM does not fit, otherwise empty

    bool valid() const { return values.has_value(); }
};

// The levels of game type, in table order, each parsed against layout. False with *error
// when the table cannot be read.
bool readLevels(const QSqlDatabase &db, int type, const LevelLayout &layout,
                std::vector<LevelRecord> *levels, QString *error = nullptr);

// True when another level of the game (a key other than exceptKey) has the name.
bool levelNameUsed(const QSqlDatabase &db, int type, const QString &name, int exceptKey = 0);

enum class LevelSave {
    Saved,    // posted; level.key holds the row's key
    NameUsed, // another level of the game has the name: nothing written
    Invalid,  // an empty or too long name: nothing written
    Failed,   // the database refused (*error)
};

// Inserts (key 0) or updates the level row with its TYPE, NAME, FILE and PARAM.
LevelSave saveLevel(QSqlDatabase db, LevelRecord *level, QString *error = nullptr);

// Deletes the level row; false with *error when no row was deleted.
bool deleteLevel(QSqlDatabase db, int key, QString *error = nullptr);

// Index of the level called name in levels, -1 when none.
int levelIndex(const std::vector<LevelRecord> &levels, const QString &name);

} // namespace training::games
