#pragma once

#include <cstdint>

// The priority of a worker instruction. Only the worker's queue compares it: an order of a
// higher state is put before a lower one still waiting; Secondary is given to no instruction.
enum class WorkState : int32_t { None = 0, Secondary = 1, Neccessary = 2 };
