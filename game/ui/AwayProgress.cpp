/*
 * Plays the time that passed while the game was closed, in one go at the next start. Update waits
 * until the main canvas is initialized, takes the seconds away from the stored time or from a
 * given figure, and moves the state to Playing through Begin or straight to Done. While Playing,
 * calls to Played advance the panel until the total is reached; Finish then compares the storages
 * with the counts Begin saved. Once Done, Update keeps noting the current time for the next start
 * to measure from. Alongside this, build events keep a record of the construction under way, which
 * TakeUpPendingBuild orders again before Begin runs.
 */
#include "game/ui/AwayProgress.hpp"

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/types/ResourceType.hpp"
#include "game/ui/GameTutorial.hpp"
#include "game/ui/GlobalCanvasController.hpp"
#include "game/ui/StoragedResourcesControllerUI.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace Game::UI {

namespace {

// How often the running game notes that the player is still here.
constexpr int64_t kNoteEverySeconds = 5;

}  // namespace

void AwayProgress::Awake() {
    if (Platform::Button* button = closeButton.Get()) button->OnClick.Add(this, &AwayProgress::Hide);
    if (Platform::GameObject* shown = panel.Get()) shown->SetActive(false);
}

// Seen at 1000 and now 1090 gives 90. An absence of ten hours, 36000 s, is cut to 28800.
double AwayProgress::AwaySeconds(int64_t lastSeen, int64_t now) {
    if (lastSeen <= 0 || now <= lastSeen) return 0.0;
    return std::min(static_cast<double>(now - lastSeen), MaxAwaySeconds);
}

// Fractions and smaller units are cut off, not rounded: 59.9 gives "59 s", and 7500 gives 7500 /
// 3600 = 2 hours and 125 % 60 = 5 minutes, "2 h 05 min".
std::string AwayProgress::Duration(double seconds) {
    const long long whole = static_cast<long long>(seconds);
    if (whole >= 3600) return fmt::format("{} h {:02} min", whole / 3600, whole / 60 % 60);
    if (whole >= 60) return fmt::format("{} min", whole / 60);
    return fmt::format("{} s", whole);
}

int64_t AwayProgress::Now() const {
    const Platform::Clock::TimePoint now = Platform::Engine::Current().GetClock().UtcNow();
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

// Writes the current time as last seen. `force` skips the spacing between writes but not the check
// against going backwards.
void AwayProgress::NoteSeen(bool force) {
    // _lastSeen is opened only in the part of Update that measures a real absence, so a given time
    // away, a disallowed run or a fixed clock ends here and writes nothing.
    if (!_lastSeen) return;
    const int64_t now = Now();
    // A clock set back writes nothing until it has passed the time already noted.
    if (now <= _lastNoted) return;
    // Last noted at 100, a call at 104 is dropped and one at 105 writes.
    if (!force && now - _lastNoted < kNoteEverySeconds) return;
    _lastNoted = now;
    auto record = std::make_shared<AwayTimeData>();
    record->LastSeen = now;
    _lastSeen->Value(record);
}

void AwayProgress::Update() {
    // This stands ahead of the state checks because the panel can be waiting while the state is
    // Playing or Done, and both return early below. A missing canvas counts as the title screen
    // having gone.
    if (_showPending) {
        const GlobalCanvasController* main = canvas.Get();
        if (!main || !main->StartScreenShown()) {
            _showPending = false;
            if (Platform::GameObject* shown = panel.Get()) shown->SetActive(true);
        }
    }
    if (_state == State::Done) {
        NoteSeen(false);
        return;
    }
    if (_state != State::WaitingForGame) return;
    const GlobalCanvasController* main = canvas.Get();
    // The state stays WaitingForGame, so the same check runs again next frame.
    if (!main || !main->Initialized()) return;
    // The values are opened only now, after the save data (and any reset of the stored values
    // that came with it) is in.
    if (_givenAway > 0) {
        // The construction is ordered before Begin, so the time played works on it from the first
        // step.
        TakeUpPendingBuild();
        Begin(std::min(_givenAway, MaxAwaySeconds));
        return;
    }
    // Done is reached here with _lastSeen still null, which keeps NoteSeen silent for the rest of
    // the run.
    if (!_allowed || !Platform::Engine::Current().GetClock().IsWallClock()) {
        _state = State::Done;
        return;
    }
    _setting = std::make_unique<Morlun::GameData::PPSave::BoolPrefsHandler>(SettingKey, false);
    _lastSeen = std::make_unique<Morlun::GameData::PPSave::PPGenericStorage<AwayTimeData>>(
        LastSeenKey, std::make_shared<AwayTimeData>());
    const std::shared_ptr<AwayTimeData>& seen = _lastSeen->Value();
    const int64_t lastSeen = seen ? seen->LastSeen : 0;
    // Starting from the stored time makes NoteSeen refuse anything at or before it, also across
    // restarts. A negative stored value is treated as 0.
    _lastNoted = std::max<int64_t>(lastSeen, 0);
    // Measured before the forced note at the end of this method, which would replace the time it
    // is measured from.
    const double away = AwaySeconds(lastSeen, Now());
    // This does not depend on the length of the absence: after 30 s away nothing is played, yet
    // the construction is still ordered again.
    if (_setting->Value()) TakeUpPendingBuild();
    if (_setting->Value() && away >= MinAwaySeconds)
        Begin(away);
    else
        _state = State::Done;
    // The time away is being spent now: a game closed while it plays does not play it again.
    NoteSeen(true);
}

// The state must be Playing before Played(0), which otherwise returns at once; that call puts up
// the panel at zero progress. The storages are counted here, before any of the time is played, as
// the base for the summary.
void AwayProgress::Begin(double seconds) {
    _state = State::Playing;
    _total = seconds;
    _played = 0;
    _storedBefore = StoredNow();
    Platform::Log::Info("AWAY PROGRESS: playing " + Duration(seconds) + " of time away");
    Played(0);
}

void AwayProgress::Played(double seconds) {
    if (_state != State::Playing) return;
    // A step that overshoots is cut: 95 of 100 played plus 10 more gives 100, so PendingSeconds
    // never drops below zero through it.
    _played = std::min(_total, _played + seconds);
    // Sums of fractional steps can land a hair under the total: ten steps of 0.1 add up to
    // slightly less than 1. The tolerance lets that count as finished.
    if (_played + 1e-9 >= _total) {
        Finish();
        return;
    }
    Show(fmt::format("Your orcs kept working...\n{} of {}", Duration(_played), Duration(_total)),
         static_cast<float>(_total > 0 ? _played / _total : 1.0));
}

// Every stored type gets an entry, 0 when the storages panel cannot be reached, so the lookup with
// at() in Finish finds its key.
std::map<int, int> AwayProgress::StoredNow() const {
    std::map<int, int> stored;
    const GlobalCanvasController* main = canvas.Get();
    const Control::StoragedResourcesControllerUI* storages = main ? main->storagedResourcesControllerUI.Get() : nullptr;
    for (const ResourceTypeInfo& entry : StoredResourceTypes())
        stored[static_cast<int>(entry.type)] = storages ? storages->GetResourceCount(entry.type) : 0;
    return stored;
}

void AwayProgress::Finish() {
    // Set before Show, which reads the state to decide whether the close button appears.
    _state = State::Done;
    const std::map<int, int> after = StoredNow();
    std::string gathered;
    for (const ResourceTypeInfo& entry : StoredResourceTypes()) {
        // Only net gains are listed: 100 before and 220 after gives "+120", while 80 before and 60
        // after is left out.
        const int more = after.at(static_cast<int>(entry.type)) - _storedBefore[static_cast<int>(entry.type)];
        if (more <= 0) continue;
        gathered += fmt::format("{}+{} {}", gathered.empty() ? "" : ", ", more, entry.word);
    }
    // Completed builds follow the gains after a semicolon, or stand alone when nothing was gained.
    // The text about full storages is used only when both are empty.
    if (!_builtAway.empty())
        _summary = (gathered.empty() ? "" : gathered + "; ") + "built " + _builtAway;
    else
        _summary = gathered.empty() ? "nothing new: there was no room in the storages" : gathered;
    Platform::Log::Info("AWAY PROGRESS: " + Duration(_total) + " away, stored " + _summary);
    Show(fmt::format("Your orcs worked {} and stored:\n{}", Duration(_total), _summary), 1.0f);
    // Update notes nothing while Playing, so the time spent on it is covered here and does not
    // count as part of the next absence.
    NoteSeen(true);
}

void AwayProgress::Start() {
    // From the first frame on, before any order can be given.
    BuildingsManager* buildings = Platform::Engine::Current().FindObjectOfType<BuildingsManager>();
    if (!buildings) return;
    _buildings = Platform::Ref<BuildingsManager>(buildings);
    buildings->OnBuildCommand.Add(this, &AwayProgress::BuildOrdered);
    buildings->OnBuildComplete.Add(this, &AwayProgress::BuildCompleted);
}

// Returns null when the run is not allowed to catch up, so callers check the result before using
// it.
Morlun::GameData::PPSave::PPGenericStorage<PendingBuildData>* AwayProgress::PendingBuild() {
    // Opened once the save data (and any reset of the stored values that came with it) is in:
    // a build is ordered, or the time away is looked at, only after that.
    if (!_pendingBuild && _allowed)
        _pendingBuild = std::make_unique<Morlun::GameData::PPSave::PPGenericStorage<PendingBuildData>>(
            PendingBuildKey, std::make_shared<PendingBuildData>());
    return _pendingBuild.get();
}

// Undoes the subscriptions made in Start; otherwise the manager would keep handlers bound to a
// destroyed component.
void AwayProgress::OnDestroy() {
    if (BuildingsManager* buildings = _buildings.Get()) {
        buildings->OnBuildCommand.Remove(this, &AwayProgress::BuildOrdered);
        buildings->OnBuildComplete.Remove(this, &AwayProgress::BuildCompleted);
    }
}

// The level noted is the one being built: a building at level 4 is recorded with 5. There is a
// single record, so a newer order replaces the older one.
void AwayProgress::BuildOrdered(BaseBuilding& building) {
    auto* stored = PendingBuild();
    if (!stored) return;
    auto record = std::make_shared<PendingBuildData>();
    record->Building = building.Name();
    record->Level = building.BuildingLevel() + 1;
    stored->Value(record);
}

void AwayProgress::BuildCompleted(BuildingHandler& handler) {
    // Levels are collected for the summary only while the time away plays, but the record below is
    // emptied in every state.
    if (_state == State::Playing && handler.Building()) {
        const std::string level =
            fmt::format("{} level {}", handler.BuildingName(), handler.Building()->BuildingLevel());
        _builtAway += (_builtAway.empty() ? "" : ", ") + level;
    }
    if (auto* stored = PendingBuild()) stored->Value(std::make_shared<PendingBuildData>());
}

void AwayProgress::TakeUpPendingBuild() {
    auto* stored = PendingBuild();
    if (!stored) return;
    // Held by value, so the old record stays readable after the storage is given an empty one
    // below.
    const std::shared_ptr<PendingBuildData> pending = stored->Value();
    if (!pending || pending->Building.empty()) return;
    // Whatever happens below, the record has been dealt with (an order taken up writes it again).
    stored->Value(std::make_shared<PendingBuildData>());
    GlobalCanvasController* main = canvas.Get();
    // The tutorial leads its own constructions again from its stored goal.
    const GameTutorial* tutorial = main ? main->TutorialController() : nullptr;
    if (tutorial && !tutorial->IsComplete()) return;
    BuildingsManager* buildings = main ? main->Buildings() : nullptr;
    if (!buildings) return;
    for (BuildingHandler& handler : buildings->Buildings()) {
        BaseBuilding* building = handler.Building();
        if (!building || building->Name() != pending->Building) continue;
        // A record for level 5 fits only a building now at level 4; at level 5 the sum is 6 and
        // the order is dropped.
        const std::optional<BuildLevelInfo> next = building->GetCurrentLevelInfoCost();
        // A level finished (or a save from elsewhere) since the record was written: nothing to take up.
        if (building->BuildingLevel() + 1 != pending->Level || building->IsPlaceholder() ||
            building->ActiveBuildProccess() != BuildingState::Idle || !next || !next->IsAwailable()) {
            Platform::Log::Warning(
                fmt::format("AWAY PROGRESS: the construction of {} level {} is not taken up again: "
                            "the building is at level {}",
                            pending->Building, pending->Level, building->BuildingLevel()));
            return;
        }
        _takenUp = fmt::format("{} level {}", handler.BuildingName(), pending->Level);
        Platform::Log::Info("AWAY PROGRESS: taking up the construction of " + _takenUp + " again");
        // This comes after the record was emptied, because emptying it later would wipe the one
        // BuildOrdered writes for this order.
        handler.SelectToBuilding();
        return;
    }
    Platform::Log::Warning("AWAY PROGRESS: no building named \"" + pending->Building +
                           "\" to take its construction up again");
}

// Text and fill are set even while the panel is held back, so it appears with the latest progress.
void AwayProgress::Show(const std::string& text, float fill) {
    // Over the title screen the two would be read as one: the panel waits for Play.
    const GlobalCanvasController* main = canvas.Get();
    if (main && main->StartScreenShown())
        _showPending = true;
    else if (Platform::GameObject* shown = panel.Get())
        shown->SetActive(true);
    if (Platform::Text* label = message.Get()) label->text = text;
    if (Platform::Image* bar = progressFill.Get()) bar->fillAmount = fill;
    // Hidden while the time is playing, when Hide would ignore the tap anyway.
    if (Platform::Button* button = closeButton.Get()) button->GetGameObject().SetActive(_state == State::Done);
}

bool AwayProgress::IsShown() const {
    const Platform::GameObject* shown = panel.Get();
    return shown && shown->ActiveSelf();
}

void AwayProgress::Hide() {
    if (_state == State::Playing) return;
    if (Platform::GameObject* shown = panel.Get()) shown->SetActive(false);
}

}  // namespace Game::UI
