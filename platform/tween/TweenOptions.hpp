#pragma once

#include <cstdint>

namespace Platform {

// How a tween with more than one loop plays its later loops.
enum class LoopType : uint8_t {
    Restart,      // each loop starts again from the start value
    Yoyo,         // odd loops play backwards, along the mirrored curve
    Incremental,  // each loop continues from where the last one ended (sequences: as Restart)
};

// How a rotation tween given Euler angles turns.
enum class RotateMode : uint8_t {
    Fast,           // the shortest way to the end angles (no turn beyond 180 degrees per axis)
    FastBeyond360,  // exactly the angle difference, so 360 is one full turn
    WorldAxisAdd,   // adds the angles as a rotation about the world axes
    LocalAxisAdd,   // adds the angles as a rotation about the object's own axes
};

// The axis a look-at tween ignores: with Y it turns only about the vertical axis.
enum class AxisConstraint : uint8_t { None, X, Y, Z };

}  // namespace Platform
