// One libFuzzer entry point, built once per target with QS_FUZZ_BODY naming its body.
#include "fuzz/FuzzTargets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::QS_FUZZ_BODY(data, size);
    return 0;
}
