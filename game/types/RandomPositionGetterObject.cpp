#include "game/types/RandomPositionGetterObject.hpp"

namespace Morlun::Types {}  // namespace Morlun::Types
