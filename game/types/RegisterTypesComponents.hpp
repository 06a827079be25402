#pragma once

namespace Morlun::Types {

// Makes the scene components of this folder known to scene files ("LookAtCamera",
// "RandomPositionGetterObject", "FixOnWordPosition"). The app calls it once at start-up.
void RegisterTypesComponents();

}  // namespace Morlun::Types
