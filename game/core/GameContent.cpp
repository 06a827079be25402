/*
 * Registers the world meshes first, then installs the sounds and the sprites.
 */
#include "game/core/GameContent.hpp"

#include "game/audio/GameSounds.hpp"
#include "game/resources/world/WorldMeshes.hpp"
#include "game/ui/GameSprites.hpp"

void InstallGameContent() {
    RegisterWorldMeshes();
    Game::Audio::GameSounds::Install();
    Game::UI::GameSprites::Install();
}
