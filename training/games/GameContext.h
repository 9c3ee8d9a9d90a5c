// What a game window or a level editor is opened with: the practice database, the
// application folder, the current patient and user, the settings that the games share,
// the centre-of-pressure feed, and for a scenario step its level and duration.
#pragma once

#include <QColor>
#include <QSqlDatabase>
#include <QString>

namespace training {
class TAcqCg;
}

namespace training::games {

struct GameContext
{
    QSqlDatabase database; // the practice database (Jeu, ParamJeu)
    QString appFolder;     // Config/ holds the shared pictures and sounds
    int patient = 0;       // Patient.PK_PAT of the records written
    int user = 0;          // Users.PK_USE, FK_USE of the records written
    QString dateFormat = QStringLiteral("dd/MM/yyyy"); // DATE_JEU, the data module's
    QColor playfield = Qt::black;                      // [Couleurs] shBackGrdJeu
    TAcqCg *feed = nullptr; // the feed of the games; null: the program's one (feed())
    // The level selected when the window opens: the scenario step's, otherwise the level
    // of the patient's current game record (empty: the first level).
    QString level;
    // Scenario mode: the window plays one game of the level and closes itself; a game not
    // finished within scenarioSeconds ends at that time.
    bool scenario = false;
    int scenarioSeconds = 0;
};

} // namespace training::games
