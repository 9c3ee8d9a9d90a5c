// The game catalogue of Ludora: every exercise is a game identified by its type code (the
// TYPE of Jeu and ParamJeu, the tag of the game's button). Games 0 to 6 are played in
// Ludora's own windows; 7 and above are 3D exercises played by an external program and
// offered in three menus of the exercise page; -1 is a pause step of a scenario.
//
// The registry: each local game registers the factories of its window and of its level
// editor once, at program start (registerGame); the exercise page and the scenario runner
// open a game through gameFactories(type) without naming its classes.
#pragma once

#include <QString>

#include <functional>
#include <span>
#include <vector>

class QWidget;

namespace training::games {

class TfmGame;
class TfmGameParam;
struct GameContext;

// Type codes of the local games.
inline constexpr int kTypePingPong = 0;
inline constexpr int kTypeClock = 1;  // "Poursuite de Balles"
inline constexpr int kTypeTarget = 2; // "Apparition de Balles"
inline constexpr int kTypeSurface = 3;
inline constexpr int kTypePacMan = 4;
inline constexpr int kTypeStabi = 5;
inline constexpr int kTypeMarche = 6;
// The first 3D exercise, and the scenario step that is a pause rather than a game.
inline constexpr int kFirst3DType = 7;
inline constexpr int kTypeScenarioPause = -1;

enum class GameKind {
    Local,      // a window of Ludora
    External3D, // the external 3D program
};

// The 3D menus of the exercise page, by their button.
enum class Menu3D {
    None,
    Stabilisation, // "S", "Stabilisation 3D"
    Transfer,      // "T", "Transfert d'appuis 3D"
    Mixed,         // "M", "Stabilisation et Transfert d'appuis 3D"
};

// What the SCORE text of a game's records holds.
enum class ScoreMeaning {
    BricksHit,
    SecondsTaken,
    SurfaceCm2,
    Points,
    PercentInside,
    External, // the text the 3D program returned
};

struct GameInfo
{
    int type;
    const char *name;     // the name shown, French (UTF-8); translate with gameName()
    const char *menuText; // the 3D menu item's text where it differs from name, else null
    GameKind kind;
    Menu3D menu;
    ScoreMeaning score;
    const char *windowClass; // local games: the window's and the editor's object names
    const char *editorClass;
};

// Every game in the catalogue's order (local games first, then the 3D exercises by type).
std::span<const GameInfo> gameCatalogue();
// The game of a type code; null for a code outside the catalogue.
const GameInfo *gameInfo(int type);
bool isLocalGame(int type);
// The name shown (translated); empty for an unknown code.
QString gameName(int type);
// The text of the game's item in its 3D menu (translated).
QString menuItemText(int type);
// The types of one 3D menu, in the menu's order.
std::vector<int> menuTypes(Menu3D menu);
// True when the score is a number of seconds (the chart's axis reads "Temps (s)").
bool scoreIsSeconds(int type);

// ---- Registry of the local games' windows and editors ---------------------------------

struct GameFactories
{
    // A new game window, or level editor, over context; parent may be null. The caller
    // owns what it gets.
    std::function<TfmGame *(const GameContext &context, QWidget *parent)> window;
    std::function<TfmGameParam *(const GameContext &context, QWidget *parent)> editor;
};

// Registers (or replaces) the factories of a local game. False for a type that is not a
// local game of the catalogue.
bool registerGame(int type, GameFactories factories);
// The factories of a type; null when none was registered.
const GameFactories *gameFactories(int type);
// Forgets every registration (tests).
void clearGameRegistry();

} // namespace training::games
