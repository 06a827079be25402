// Write and read of the 13-entry buildings record, the same work the reference serializer's
// bench mode times (to and from memory, after a warm-up).
#include "game/persistence/GameDataHandler.hpp"
#include "game/persistence/SaveFormat.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/prefs/SqlitePrefsStore.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

using namespace Morlun::GameData::Loader;

namespace {

AllBuildingsData ThirteenBuildings() {
    AllBuildingsData record(0);
    for (int level : {3, 1, 0, 2, 5, 0, 0, 1, 7, 0, 0, 4, 12}) {
        auto building = std::make_shared<BuildingData>();
        building->BuildingLevel = level;
        record.BuildingsDatas->push_back(std::move(building));
    }
    return record;
}

void WriteBuildings13(benchmark::State& state) {
    const AllBuildingsData record = ThirteenBuildings();
    for (auto _ : state) {
        auto bytes = SaveFormat::Encode(record);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(WriteBuildings13);

void ReadBuildings13(benchmark::State& state) {
    const std::vector<uint8_t> bytes = SaveFormat::Encode(ThirteenBuildings()).Value();
    for (auto _ : state) {
        auto record = SaveFormat::Decode<AllBuildingsData>(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(ReadBuildings13);

// What Save() does on the main thread: capture the record as bytes (the write itself runs in the
// background). One case per save record, each at a size a long game reaches.
void SaveCaptureSettings(benchmark::State& state) {
    SettingData record;
    for (auto _ : state) benchmark::DoNotOptimize(SaveFormat::Encode(record));
}
BENCHMARK(SaveCaptureSettings);

void SaveCaptureBuildings(benchmark::State& state) {
    const AllBuildingsData record = ThirteenBuildings();
    for (auto _ : state) benchmark::DoNotOptimize(SaveFormat::Encode(record));
}
BENCHMARK(SaveCaptureBuildings);

void SaveCaptureWorld(benchmark::State& state) {
    WorldData record;
    record.WorldLevelDatas->assign(8, nullptr);
    for (auto& level : *record.WorldLevelDatas) level = std::make_shared<WorldResourceLevelData>();
    for (int i = 0; i < 6; ++i) record.RewardResources->Add({ResourceType::Wood, 10 * i});
    for (auto _ : state) benchmark::DoNotOptimize(SaveFormat::Encode(record));
}
BENCHMARK(SaveCaptureWorld);

void SaveCapturePeoples(benchmark::State& state) {
    AllPeoplesData record;
    for (int i = 0; i < 12; ++i) record.peopleDatas->push_back(std::make_shared<PeopleData>());
    for (auto _ : state) benchmark::DoNotOptimize(SaveFormat::Encode(record));
}
BENCHMARK(SaveCapturePeoples);

// The whole of Save() on the main thread with the native background writer: capture, then hand
// over to a new thread. Each iteration waits (untimed) for the write to end so none conflicts.
void SaveBuildingsMainThread(benchmark::State& state) {
    char pattern[] = "/tmp/qs-bench-save-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    {
        Platform::Engine engine;
        auto& writer = engine.SetService<Platform::Data::BackgroundWriter>(
            std::make_unique<Platform::Data::ThreadBackgroundWriter>());
        auto handler = GameDataHandler<AllBuildingsData>::Create(
            folder + "/BuildingsData.dat", std::make_shared<AllBuildingsData>(ThirteenBuildings()));
        writer.WaitAll();
        for (auto _ : state) {
            handler.Value()->Save();
            state.PauseTiming();
            writer.WaitAll();
            state.ResumeTiming();
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(SaveBuildingsMainThread)->UseRealTime();

// One frame of a busy game: 100 preference changes, then the end-of-frame commit.
void PrefsWrites100PerFrame(benchmark::State& state) {
    char pattern[] = "/tmp/qs-bench-prefs-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    {
        auto store = Platform::SqlitePrefsStore::Open(folder + "/prefs.sqlite");
        if (!store) {
            state.SkipWithError(store.Error().c_str());
            return;
        }
        int frame = 0;
        for (auto _ : state) {
            for (int i = 0; i < 100; ++i) store.Value()->SetInt("Key" + std::to_string(i), frame + i);
            store.Value()->Commit();
            ++frame;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(PrefsWrites100PerFrame);

}  // namespace

BENCHMARK_MAIN();
