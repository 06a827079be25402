#pragma once

// Makes the building components nameable in scene files: the storages, their stages, the plain
// visual stage, ground blocks and the construction table with its lines.
void RegisterBuildingComponents();
