#pragma once

#include "game/types/ResourceType.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

class BuildingsManager;
class GameResourceManager;
class PeoplesManager;

namespace App::Sim {

// What a level or an upgrade can change for the player, read from the running game as the
// values the game itself uses (a table past its last row reads its last row, an upgrade level
// nothing reads changes nothing). Two readings, before and after, say what a level changed.
struct GameEffects {
    int workers = 0;                    // regular workers working or waiting for a tap
    std::vector<float> speeds;          // chopping wood and rock, the build time factor, walking
    std::vector<float> capacities;      // units carried per type, per action and yield per mining option, fishing
    std::map<ResourceType, int> slots;  // storage slots per type
    int worldLevel = 0;                 // world levels open
    std::set<std::string> unlocked;     // buildings whose next level's required building stands
};

GameEffects ReadGameEffects(BuildingsManager* buildings, const PeoplesManager* peoples,
                            const GameResourceManager* resources);

// What changed between two readings, in this order: "worker", "speed", "capacity", "slots",
// "world level", "unlock"; empty when nothing did. This is the one definition of what a level
// changed: the report's "no effect" list is the levels and upgrades for which it is empty.
std::vector<std::string> WhatChanged(const GameEffects& before, const GameEffects& after);

// "worker, slots", or "nothing".
std::string ChangedText(const std::vector<std::string>& changed);

}  // namespace App::Sim
