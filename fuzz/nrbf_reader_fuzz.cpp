/*
 * Feeds each libFuzzer input to the round-trip check; rejected input counts as normal.
 */
#include "fuzz/NrbfFuzzBody.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunNrbfFuzzInput(data, size);
    return 0;
}
