/*
 * Holds the constant table of games and, apart from it, a map of factories filled at run time.
 * Lookups of one type code go through gameInfo, whose null for an unknown code becomes false or an
 * empty text in the functions built on it. registerGame consults the table before it writes, so
 * the map holds local games only and gameFactories can rely on the map alone. A game must
 * therefore be registered before it can be opened through gameFactories.
 */
#include "GameCatalogue.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>

namespace training::games {

namespace {

// The translation context of the catalogue's names.
constexpr char kContext[] = "training::games::GameCatalogue";

using K = GameKind;
using M = Menu3D;
using S = ScoreMeaning;

// clang-format off
constexpr GameInfo kGames[] = {
    {0, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Ping Pong"), nullptr,
     K::Local, M::None, S::BricksHit, "fmPingPong", "fmPingPongParam"},
    {1, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Poursuite de Balles"), nullptr,
     K::Local, M::None, S::SecondsTaken, "fmClock", "fmClockParam"},
    {2, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Apparition de Balles"), nullptr,
     K::Local, M::None, S::SecondsTaken, "fmTarget", "fmTargetParam"},
    {3, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Surface de poussée"), nullptr,
     K::Local, M::None, S::SurfaceCm2, "fmHoolaHoop", "fmHoolaHoopParam"},
    {4, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "PacMan"), nullptr,
     K::Local, M::None, S::Points, "fmPacMan", "fmPacManParam"},
    {5, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Stabilisation"), nullptr,
     K::Local, M::None, S::PercentInside, "fmStabi", "fmStabiParam"},
    {6, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Initiation à la marche"), nullptr,
     K::Local, M::None, S::PercentInside, "fmMarche", "fmMarcheParam"},
    {7, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Bulle (Haut)"), nullptr,
     K::External3D, M::Stabilisation, S::External, nullptr, nullptr},
    {8, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Bulle (Droite)"), nullptr,
     K::External3D, M::Stabilisation, S::External, nullptr, nullptr},
    {9, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Bulle (Bas)"), nullptr,
     K::External3D, M::Stabilisation, S::External, nullptr, nullptr},
    {10, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Bulle (Gauche)"), nullptr,
     K::External3D, M::Stabilisation, S::External, nullptr, nullptr},
    {11, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Bulle"), nullptr,
     K::External3D, M::Stabilisation, S::External, nullptr, nullptr},
    {12, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Poursuite"), nullptr,
     K::External3D, M::Transfer, S::External, nullptr, nullptr},
    {13, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Bataille navale"), nullptr,
     K::External3D, M::Transfer, S::External, nullptr, nullptr},
    {14, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Tour du monde"), nullptr,
     K::External3D, M::Mixed, S::External, nullptr, nullptr},
    {15, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Lettres"), nullptr,
     K::External3D, M::Mixed, S::External, nullptr, nullptr},
    {16, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Jeu sonore 2 objets"), nullptr,
     K::External3D, M::Transfer, S::External, nullptr, nullptr},
    {17, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Jeu sonore haut parleur"),
     QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Jeu sonore haut-parleur"),
     K::External3D, M::Transfer, S::External, nullptr, nullptr},
    {18, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Jeu sonore tortue"), nullptr,
     K::External3D, M::Transfer, S::External, nullptr, nullptr},
    {19, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Jeu sonore sans visuel"), nullptr,
     K::External3D, M::Transfer, S::External, nullptr, nullptr},
    {26, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Slalom urbain"), nullptr,
     K::External3D, M::Transfer, S::External, nullptr, nullptr},
    {31, QT_TRANSLATE_NOOP("training::games::GameCatalogue", "Ski"), nullptr,
     K::External3D, M::Transfer, S::External, nullptr, nullptr},
};
// clang-format on

std::map<int, GameFactories> &registry()
{
    // Built at the first call, so a registration made while another source file's globals are
    // being initialised still finds a usable map.
    static std::map<int, GameFactories> factories;
    return factories;
}

} // namespace

std::span<const GameInfo> gameCatalogue()
{
    return kGames;
}

const GameInfo *gameInfo(int type)
{
    // Searched by the type field because a code is not always an index: codes jump from 19 to 26,
    // so type 26 sits at index 20. The pointer returned leads into the constant table and stays
    // valid for the whole run.
    const auto found = std::find_if(std::begin(kGames), std::end(kGames),
                                    [type](const GameInfo &game) { return game.type == type; });
    return found == std::end(kGames) ? nullptr : found;
}

bool isLocalGame(int type)
{
    const GameInfo *game = gameInfo(type);
    // The null test comes first, so the pause step's -1, which has no entry, gives false.
    return game && game->kind == GameKind::Local;
}

QString gameName(int type)
{
    const GameInfo *game = gameInfo(type);
    // kContext must equal the context spelled out in each QT_TRANSLATE_NOOP, or translate() finds
    // no translation and gives back the French source text. The lookup is made on each call, so it
    // follows the translators installed at that moment.
    return game ? QCoreApplication::translate(kContext, game->name) : QString();
}

QString menuItemText(int type)
{
    const GameInfo *game = gameInfo(type);
    if (!game)
        return QString();
    // Only type 17 has a menu text of its own, with a hyphen in "haut-parleur"; the others fall
    // back to their name.
    return QCoreApplication::translate(kContext, game->menuText ? game->menuText : game->name);
}

std::vector<int> menuTypes(Menu3D menu)
{
    std::vector<int> types;
    // Local games carry Menu3D::None in the table, so without this return None would list types 0
    // to 6.
    if (menu == Menu3D::None)
        return types;
    // Table order becomes menu order, so moving a row moves its item: Mixed gives 14, 15 and
    // Transfer gives 12, 13, 16, 17, 18, 19, 26, 31.
    for (const GameInfo &game : kGames) {
        if (game.menu == menu)
            types.push_back(game.type);
    }
    return types;
}

bool scoreIsSeconds(int type)
{
    const GameInfo *game = gameInfo(type);
    return game && game->score == ScoreMeaning::SecondsTaken;
}

bool registerGame(int type, GameFactories factories)
{
    // A refused type leaves the registry untouched; 7, for instance, is in the catalogue but is
    // External3D.
    if (!isLocalGame(type))
        return false;
    // A second registration assigns into the existing entry, so a pointer obtained earlier from
    // gameFactories then sees the new factories.
    registry()[type] = std::move(factories);
    return true;
}

const GameFactories *gameFactories(int type)
{
    // find() rather than operator[], which would add an empty entry for a type merely asked about.
    // Map entries do not move when others are added, so the pointer holds until the registry is
    // cleared.
    const auto found = registry().find(type);
    return found == registry().end() ? nullptr : &found->second;
}

void clearGameRegistry()
{
    // Destroys the entries, so no pointer from gameFactories may be used after this call.
    registry().clear();
}

} // namespace training::games
