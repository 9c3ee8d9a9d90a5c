// The ball chase games in the game catalogue's registry: "Poursuite de Balles" (TfmClock,
// TfmClockParam) and "Apparition de Balles" (TfmTarget, TfmTargetParam).
#pragma once

namespace training::balls {

// Registers both games' windows and level editors; called once at program start.
void registerBallGames();

} // namespace training::balls
