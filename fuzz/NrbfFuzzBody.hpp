#pragma once

#include "game/persistence/SaveFormat.hpp"
#include "platform/data/NrbfJson.hpp"
#include "platform/data/NrbfWriter.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// One fuzz input through the save reader. Besides not crashing, whatever the reader accepts must
// be writable, and what is written must read back and write to the same bytes again.
// Returns whether the reader accepted the input.
inline bool RunNrbfFuzzInput(const uint8_t* data, size_t size) {
    using namespace Morlun::GameData::Loader;
    auto read = SaveFormat::DecodeAny(data, size);
    SaveFormat::Decode<SettingData>(data, size);
    SaveFormat::Decode<AllBuildingsData>(data, size);
    SaveFormat::Decode<WorldData>(data, size);
    SaveFormat::Decode<AllPeoplesData>(data, size);
    if (!read) return false;
    const std::string json = Platform::Data::NrbfJson::Print(*read.Value());
    auto written = Platform::Data::NrbfWriter::Write(SaveFormat::Schema(), *read.Value());
    if (!written) {
        std::fprintf(stderr, "accepted input does not write: %s\n", written.Error().c_str());
        std::abort();
    }
    auto again = SaveFormat::DecodeAny(written.Value().data(), written.Value().size());
    if (!again) {
        std::fprintf(stderr, "written bytes do not read back: %s\n", again.Error().c_str());
        std::abort();
    }
    auto rewritten = Platform::Data::NrbfWriter::Write(SaveFormat::Schema(), *again.Value());
    if (!rewritten || rewritten.Value() != written.Value() || Platform::Data::NrbfJson::Print(*again.Value()) != json) {
        std::fprintf(stderr, "a second round trip changed the record\n");
        std::abort();
    }
    return true;
}
