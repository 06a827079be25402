#pragma once

// Makes every component of the game nameable in scene files, by its class name ("WoodStorage",
// "GameManager", ...). The platform's components are registered by their own libraries.
void RegisterGameComponents();
