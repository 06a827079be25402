/*
 * Translates the four save records to and from an object graph whose classes one shared schema
 * describes. Encode passes a record through ToValue to the writer. Decode passes bytes through the
 * reader, checks the class of the root and lets FromValue fill a new record, correcting some
 * values and reporting that in the notes. Members are addressed by position, so the field order in
 * BuildSchema, ToValue and FromValue must agree. The objects built here point to classes inside
 * the schema, which is created on first use and then kept.
 */
#include "game/persistence/SaveFormat.hpp"

#include "platform/data/NrbfReader.hpp"
#include "platform/data/NrbfWriter.hpp"

#include <algorithm>
#include <cassert>

namespace Morlun::GameData::Loader {

using Platform::Data::NrbfArray;
using Platform::Data::NrbfArrayPtr;
using Platform::Data::NrbfClassSchema;
using Platform::Data::NrbfMemberType;
using Platform::Data::NrbfObject;
using Platform::Data::NrbfObjectPtr;
using Platform::Data::NrbfSchema;
using Platform::Data::NrbfValue;
using Platform::Data::Result;
using Platform::Data::Status;

namespace {

// The same constants register a class in the schema, find it again through ClassOf and identify
// the root object when decoding.
constexpr const char* SettingDataName = "Morlun.GameData.Loader.SettingData";
constexpr const char* AllBuildingsDataName = "Morlun.GameData.Loader.AllBuildingsData";
constexpr const char* BuildingDataName = "Morlun.GameData.Loader.BuildingData";
constexpr const char* WorldDataName = "Morlun.GameData.Loader.WorldData";
constexpr const char* WorldResourceLevelDataName = "Morlun.GameData.Loader.WorldResourceLevelData";
constexpr const char* AllPeoplesDataName = "Morlun.GameData.Loader.AllPeoplesData";
constexpr const char* PeopleDataName = "Morlun.GameData.Loader.PeopleData";
constexpr const char* ResourceCapacityName = "ResourceCapacity";
constexpr const char* ResourceTypeName = "ResourceType";

// The position of a member in these lists is the index used everywhere else: in WorldData,
// WorldLevel is 0, WorldLevelDatas 1 and RewardResources 2. Moving a field here without moving it
// in ToValue and FromValue makes them use the wrong slot.
std::unique_ptr<NrbfSchema> BuildSchema() {
    auto schema = std::make_unique<NrbfSchema>(SaveFormat::LibraryName);
    const auto Int = NrbfMemberType::Int32;
    schema->AddRecord(SettingDataName, {{"MusicVolume", NrbfMemberType::Single, "", nullptr},
                                        {"SoundVolume", NrbfMemberType::Single, "", nullptr},
                                        {"EnableTaptic", NrbfMemberType::Boolean, "", nullptr}});
    schema->AddRecord(AllBuildingsDataName, {{"BuildingsDatas", NrbfMemberType::Array, BuildingDataName, nullptr}});
    schema->AddRecord(BuildingDataName, {{"BuildingLevel", Int, "", nullptr}});
    // AddList returns the name of the list class it registers. The RewardResources member refers
    // to the class by that name, so this call has to come before the WorldData record is added.
    const std::string listName = schema->AddList(ResourceCapacityName);
    schema->AddRecord(WorldDataName, {{"WorldLevel", Int, "", nullptr},
                                      {"WorldLevelDatas", NrbfMemberType::Array, WorldResourceLevelDataName, nullptr},
                                      {"RewardResources", NrbfMemberType::Object, listName, nullptr}});
    schema->AddRecord(WorldResourceLevelDataName, {{"AmountSpentFreeResource", Int, "", nullptr}});
    schema->AddRecord(ResourceCapacityName,
                      {{"resourceType", NrbfMemberType::Enum, ResourceTypeName, nullptr}, {"count", Int, "", nullptr}});
    schema->AddEnum(ResourceTypeName, SaveFormat::ResourceTypeEnum());
    // The loop appends the nine levels behind peopleDatas, so MoveSpeedLevel is member 1 and
    // FishingSpeed member 9. A further level also needs a place in both conversions of
    // AllPeoplesData and a higher loop bound in FromValue.
    std::vector<Platform::Data::NrbfMemberSchema> people = {
        {"peopleDatas", NrbfMemberType::Array, PeopleDataName, nullptr}};
    for (const char* level :
         {"MoveSpeedLevel", "InventoryLevel", "GetWoodSpeedLevel", "CountWoodLevel", "GetRockSpeedLevel",
          "CountRockLevel", "CountFishingLevel", "CraftSpeedLevel", "FishingSpeed"}) {
        people.push_back({level, Int, "", nullptr});
    }
    schema->AddRecord(AllPeoplesDataName, std::move(people));
    schema->AddRecord(PeopleDataName, {{"IsAwailable", NrbfMemberType::Boolean, "", nullptr}});
    // Runs last because records name classes that are added after them, as AllBuildingsData does
    // with BuildingData. With NDEBUG the assert disappears, and the cast to void then keeps the
    // variable from counting as unused.
    const Status resolved = schema->Resolve();
    assert(resolved && "the save schema must resolve");
    (void)resolved;
    return schema;
}

// The name must be one that BuildSchema registered, since the result of Find is dereferenced
// directly. BuildSchema itself must not call this: it would enter the initialisation of the static
// in Schema() a second time.
const NrbfClassSchema& ClassOf(const char* name) {
    return *SaveFormat::Schema().Find(name);
}

int32_t IntAt(const NrbfObject& object, size_t index) {
    return std::get<int32_t>(object.Members[index]);
}

// A record without an array gives a null value, while an empty array gives an array of no
// elements, so the two stay distinct in the file. A null element keeps its slot, and the elements
// after it keep their index.
template <typename T, typename Convert>
NrbfValue ArrayValue(const RecordArray<T>& array, const char* elementClass, Convert convert) {
    if (!array) return std::monostate{};
    auto value = std::make_shared<NrbfArray>();
    value->ElementClass = &ClassOf(elementClass);
    value->Elements.reserve(array->size());
    for (const auto& element : *array) {
        if (element) {
            value->Elements.emplace_back(convert(*element));
        } else {
            value->Elements.emplace_back(std::monostate{});
        }
    }
    return value;
}

// The inverse of ArrayValue: a null value clears the array, and a slot that holds no object
// becomes a null element instead of being skipped. Index i in the record is therefore index i in
// the file. The converter only fills in a record that is already default-constructed.
template <typename T, typename Convert>
void ArrayRecord(const NrbfValue& value, RecordArray<T>& array, Convert convert) {
    const auto* held = std::get_if<NrbfArrayPtr>(&value);
    const NrbfArrayPtr source = held ? *held : nullptr;
    if (!source) {
        array.reset();
        return;
    }
    array.emplace();
    array->reserve(source->Elements.size());
    for (const NrbfValue& slot : source->Elements) {
        const auto* element = std::get_if<NrbfObjectPtr>(&slot);
        if (element && *element) {
            auto record = std::make_shared<T>();
            convert(**element, *record);
            array->push_back(std::move(record));
        } else {
            array->push_back(nullptr);
        }
    }
}

// Callers may pass no list of notes; values are then corrected just the same, without a report.
void Note(SaveFormat::Notes* notes, std::string line) {
    if (notes) notes->push_back(std::move(line));
}

// A level below 0 cannot come from play; the code that uses levels indexes stages with them.
int32_t Level(int32_t value, const std::string& what, SaveFormat::Notes* notes) {
    // A WorldLevel of -3, for example, returns 0 and notes "WorldLevel -3 is negative; it reads as
    // 0".
    if (value >= 0) return value;
    Note(notes, what + " " + std::to_string(value) + " is negative; it reads as 0");
    return 0;
}

// Used for the text of notes only. A number the enum does not know, such as 99, reads as "type 99"
// here, and the record still receives the number itself.
std::string TypeName(int32_t value) {
    const char* name = ClassOf(ResourceTypeName).EnumName(value);
    return name ? name : "type " + std::to_string(value);
}

// Meant for classes with a single member, such as BuildingData: only Members[0] is set. It relies
// on Make having given the object its member slots.
NrbfObjectPtr Single(const char* className, NrbfValue value) {
    NrbfObjectPtr object = NrbfObject::Make(ClassOf(className));
    object->Members[0] = std::move(value);
    return object;
}

}  // namespace

std::vector<std::pair<int32_t, std::string>> SaveFormat::ResourceTypeEnum(std::span<const ResourceTypeInfo> table) {
    std::vector<std::pair<int32_t, std::string>> names;
    for (const ResourceTypeInfo& entry : table) names.emplace_back(static_cast<int32_t>(entry.type), entry.name);
    return names;
}

// Built on the first call; the language guarantees that this happens once even if threads race for
// it. Objects keep pointers to its classes, so the schema must never be replaced while the program
// runs.
const NrbfSchema& SaveFormat::Schema() {
    static const std::unique_ptr<NrbfSchema> schema = BuildSchema();
    return *schema;
}

// Each specialisation ties a root record type to the class name Decode expects. Another root
// record needs one too, along with its ToValue and FromValue, a name in the DecodeAny check and
// both explicit instantiations.
template <>
const char* SaveFormat::ClassName<SettingData>() {
    return SettingDataName;
}
template <>
const char* SaveFormat::ClassName<AllBuildingsData>() {
    return AllBuildingsDataName;
}
template <>
const char* SaveFormat::ClassName<WorldData>() {
    return WorldDataName;
}
template <>
const char* SaveFormat::ClassName<AllPeoplesData>() {
    return AllPeoplesDataName;
}

NrbfObjectPtr SaveFormat::ToValue(const SettingData& record) {
    NrbfObjectPtr object = NrbfObject::Make(ClassOf(SettingDataName));
    // This replaces the whole member list, so every field must be present, in schema order and
    // with its exact type: the two volumes as float, the switch as bool.
    object->Members = {record.MusicVolume, record.SoundVolume, record.EnableTaptic};
    return object;
}

NrbfObjectPtr SaveFormat::ToValue(const AllBuildingsData& record) {
    return Single(AllBuildingsDataName, ArrayValue(record.BuildingsDatas, BuildingDataName, [](const BuildingData& b) {
                      return Single(BuildingDataName, b.BuildingLevel);
                  }));
}

NrbfObjectPtr SaveFormat::ToValue(const WorldData& record) {
    NrbfObjectPtr object = NrbfObject::Make(ClassOf(WorldDataName));
    object->Members[0] = record.WorldLevel;
    object->Members[1] =
        ArrayValue(record.WorldLevelDatas, WorldResourceLevelDataName, [](const WorldResourceLevelData& level) {
            return Single(WorldResourceLevelDataName, level.AmountSpentFreeResource);
        });
    if (record.RewardResources) {
        const RecordList<ResourceCapacity>& list = *record.RewardResources;
        // The name AddList returned is not kept, so the list class is reached through the target
        // of member 2, RewardResources.
        const NrbfClassSchema& listClass = *ClassOf(WorldDataName).Members[2].Target;
        auto items = std::make_shared<NrbfArray>();
        items->ElementClass = &ClassOf(ResourceCapacityName);
        // The array is as long as the list's capacity, not its count. After five Adds to a new
        // list the capacity is 8, so slots 5 to 7 stay unset while the count says 5. FromValue
        // takes the capacity from this length, so a shorter array would change the list on the
        // next load.
        items->Elements.resize(static_cast<size_t>(list.Capacity()));
        for (size_t i = 0; i < list.Items().size(); ++i) {
            NrbfObjectPtr entry = NrbfObject::Make(ClassOf(ResourceCapacityName));
            entry->Members = {static_cast<int32_t>(list[i].ResourceType()), list[i].Count()};
            items->Elements[i] = std::move(entry);
        }
        NrbfObjectPtr value = NrbfObject::Make(listClass);
        // FromValue reads these three by position: items at 0, count at 1, version at 2.
        value->Members = {std::move(items), list.Count(), list.Version()};
        object->Members[2] = std::move(value);
    }
    return object;
}

NrbfObjectPtr SaveFormat::ToValue(const AllPeoplesData& record) {
    NrbfObjectPtr object = NrbfObject::Make(ClassOf(AllPeoplesDataName));
    object->Members = {ArrayValue(record.peopleDatas, PeopleDataName,
                                  [](const PeopleData& p) { return Single(PeopleDataName, p.IsAwailable); }),
                       record.MoveSpeedLevel,
                       record.InventoryLevel,
                       record.GetWoodSpeedLevel,
                       record.CountWoodLevel,
                       record.GetRockSpeedLevel,
                       record.CountRockLevel,
                       record.CountFishingLevel,
                       record.CraftSpeedLevel,
                       record.FishingSpeed};
    return object;
}

// The values are taken as stored, so there is nothing to note. std::get needs the exact type that
// the schema gives each member.
Status SaveFormat::FromValue(const NrbfObject& value, SettingData& record, Notes*) {
    record.MusicVolume = std::get<float>(value.Members[0]);
    record.SoundVolume = std::get<float>(value.Members[1]);
    record.EnableTaptic = std::get<bool>(value.Members[2]);
    return Status::Ok();
}

Status SaveFormat::FromValue(const NrbfObject& value, AllBuildingsData& record, Notes* notes) {
    ArrayRecord(value.Members[0], record.BuildingsDatas,
                [](const NrbfObject& from, BuildingData& to) { to.BuildingLevel = IntAt(from, 0); });
    if (!record.BuildingsDatas) return Status::Ok();
    // Levels are checked in a second pass because the converter does not know the index that the
    // note has to name, as in "BuildingsDatas[3].BuildingLevel". Null buildings are passed over
    // and stay null.
    for (size_t i = 0; i < record.BuildingsDatas->size(); ++i) {
        if (BuildingData* building = (*record.BuildingsDatas)[i].get()) {
            building->BuildingLevel =
                Level(building->BuildingLevel, "BuildingsDatas[" + std::to_string(i) + "].BuildingLevel", notes);
        }
    }
    return Status::Ok();
}

Status SaveFormat::FromValue(const NrbfObject& value, WorldData& record, Notes* notes) {
    record.WorldLevel = Level(IntAt(value, 0), "WorldLevel", notes);
    ArrayRecord(value.Members[1], record.WorldLevelDatas, [](const NrbfObject& from, WorldResourceLevelData& to) {
        to.AmountSpentFreeResource = IntAt(from, 0);
    });
    // The member may hold no object at all or a null pointer; both mean that the record has no
    // list, which differs from an empty one.
    const auto* held = std::get_if<NrbfObjectPtr>(&value.Members[2]);
    const NrbfObjectPtr list = held ? *held : nullptr;
    if (!list) {
        record.RewardResources.reset();
        return Status::Ok();
    }
    // The reader has checked that _items exists and _size lies within it.
    const NrbfArray& items = *std::get<NrbfArrayPtr>(list->Members[0]);
    // Only the first `size` slots are entries. The rest of the array is spare capacity and is not
    // looked at.
    const int32_t size = IntAt(*list, 1);
    std::vector<ResourceCapacity> entries;
    entries.reserve(static_cast<size_t>(size));
    // The budget is shared by all entries, on top of the limit for each one. If MaxRewardCount
    // were 100 and MaxRewardUnits 150, counts of 120, 80 and 10 would be restored as 100, 50 and
    // 0.
    int32_t budget = MaxRewardUnits;
    for (int32_t i = 0; i < size; ++i) {
        const auto* slot = std::get_if<NrbfObjectPtr>(&items.Elements[static_cast<size_t>(i)]);
        const NrbfObjectPtr entry = slot ? *slot : nullptr;
        // The list holds its entries by value and has no way to keep a null, so a null within the
        // count fails the whole read, unlike in the arrays above.
        if (!entry) return Status::Fail("RewardResources entry " + std::to_string(i) + " is null");
        int32_t count = IntAt(*entry, 1);
        const int32_t allowed = std::min(MaxRewardCount, budget);
        if (count > allowed) {
            Note(notes, "RewardResources entry " + std::to_string(i) + " asks for " + std::to_string(count) + " " +
                            TypeName(IntAt(*entry, 0)) + " units; " + std::to_string(allowed) + " are restored");
            count = allowed;
        }
        // A negative count stays as read, but subtracting it would enlarge the budget for the
        // entries that follow. A positive count is at most `allowed`, so the budget cannot fall
        // below 0.
        if (count > 0) budget -= count;
        entries.emplace_back(static_cast<ResourceType>(IntAt(*entry, 0)), count);
    }
    // Entries cut to 0 are still in the list, so its count matches the file, and the capacity and
    // version are restored with it.
    record.RewardResources = RecordList<ResourceCapacity>::Restore(
        std::move(entries), static_cast<int32_t>(items.Elements.size()), IntAt(*list, 2));
    return Status::Ok();
}

Status SaveFormat::FromValue(const NrbfObject& value, AllPeoplesData& record, Notes*) {
    ArrayRecord(value.Members[0], record.peopleDatas,
                [](const NrbfObject& from, PeopleData& to) { to.IsAwailable = std::get<bool>(from.Members[0]); });
    int32_t* levels[] = {&record.MoveSpeedLevel,    &record.InventoryLevel,    &record.GetWoodSpeedLevel,
                         &record.CountWoodLevel,    &record.GetRockSpeedLevel, &record.CountRockLevel,
                         &record.CountFishingLevel, &record.CraftSpeedLevel,   &record.FishingSpeed};
    // Member 0 is peopleDatas, hence the shift by one: levels[0] takes member 1 and levels[8]
    // takes member 9. The table above must follow the schema order.
    for (size_t i = 0; i < 9; ++i) *levels[i] = IntAt(value, i + 1);
    return Status::Ok();
}

template <typename T>
Result<std::vector<uint8_t>> SaveFormat::Encode(const T& record) {
    // The type of the record selects the ToValue overload. The temporary object graph lives until
    // Write returns, and a failure of the writer goes to the caller unchanged.
    return Platform::Data::NrbfWriter::Write(Schema(), *ToValue(record));
}

// For bytes whose record type is not known beforehand: it yields the object graph without
// converting it. The schema also describes nested classes such as BuildingData, so a root of that
// kind has to be refused here.
Result<NrbfObjectPtr> SaveFormat::DecodeAny(const uint8_t* data, size_t size) {
    Result<NrbfObjectPtr> read = Platform::Data::NrbfReader::Read(Schema(), data, size);
    if (!read) return read;
    const std::string& root = read.Value()->Class->Name;
    if (root != SettingDataName && root != AllBuildingsDataName && root != WorldDataName &&
        root != AllPeoplesDataName) {
        return Result<NrbfObjectPtr>::Fail("the root object is a " + root + ", not a save record");
    }
    return read;
}

template <typename T>
Result<std::shared_ptr<T>> SaveFormat::Decode(const uint8_t* data, size_t size, Notes* notes) {
    Result<NrbfObjectPtr> read = Platform::Data::NrbfReader::Read(Schema(), data, size);
    if (!read) return Result<std::shared_ptr<T>>::Fail(read.Error());
    const NrbfObject& root = *read.Value();
    // Must come before FromValue, which trusts the layout of its own class: a WorldData root taken
    // as SettingData would be asked for a float where it holds an integer.
    if (root.Class->Name != ClassName<T>()) {
        return Result<std::shared_ptr<T>>::Fail("Specified cast is not valid: the file holds a " + root.Class->Name +
                                                ", not a " + ClassName<T>());
    }
    auto record = std::make_shared<T>();
    const Status converted = FromValue(root, *record, notes);
    // A record that was only partly filled is dropped here, so the caller gets either a complete
    // one or an error.
    if (!converted) return Result<std::shared_ptr<T>>::Fail(converted.Error());
    return Result<std::shared_ptr<T>>::Ok(std::move(record));
}

// The template bodies are in this source file, so other files can link only to the types
// instantiated here.
template Result<std::vector<uint8_t>> SaveFormat::Encode(const SettingData&);
template Result<std::vector<uint8_t>> SaveFormat::Encode(const AllBuildingsData&);
template Result<std::vector<uint8_t>> SaveFormat::Encode(const WorldData&);
template Result<std::vector<uint8_t>> SaveFormat::Encode(const AllPeoplesData&);
template Result<std::shared_ptr<SettingData>> SaveFormat::Decode(const uint8_t*, size_t, Notes*);
template Result<std::shared_ptr<AllBuildingsData>> SaveFormat::Decode(const uint8_t*, size_t, Notes*);
template Result<std::shared_ptr<WorldData>> SaveFormat::Decode(const uint8_t*, size_t, Notes*);
template Result<std::shared_ptr<AllPeoplesData>> SaveFormat::Decode(const uint8_t*, size_t, Notes*);

}  // namespace Morlun::GameData::Loader
