#pragma once

namespace Morlun::GameData {

// Makes the scene components of this folder known to scene files ("DataLoader"). The app calls
// it once at start-up.
void RegisterPersistenceComponents();

}  // namespace Morlun::GameData
