/*
 * Hands the game catalogue, for each of the two ball chase types, one factory for the game window
 * and one for its level editor. The factories run when they are called, so registering creates no
 * widget.
 */
#include "BallGames.h"

#include "BallEditors.h"
#include "GameCatalogue.h"
#include "TfmClock.h"
#include "TfmTarget.h"

namespace training::balls {

void registerBallGames()
{
    using games::GameContext;
    // Order matters in the pair: the game factory comes first and the editor factory second, as
    // the explicit return types show.
    games::registerGame(games::kTypeClock,
                        {[](const GameContext &context, QWidget *parent) -> games::TfmGame * {
                             return new TfmClock(context, parent);
                         },
                         [](const GameContext &context, QWidget *parent) -> games::TfmGameParam * {
                             return new TfmClockParam(context, parent);
                         }});
    games::registerGame(games::kTypeTarget,
                        {[](const GameContext &context, QWidget *parent) -> games::TfmGame * {
                             return new TfmTarget(context, parent);
                         },
                         [](const GameContext &context, QWidget *parent) -> games::TfmGameParam * {
                             return new TfmTargetParam(context, parent);
                         }});
}

} // namespace training::balls
