/*
 * Imitates an ad network inside the engine: loads with chance and delay, full-screen cards, a
 * banner and a debug panel. Requests change state at once but report through callbacks queued by
 * Later, so listeners run from Tick and not inside the call that caused the event. A handler in
 * the Tweens phase runs Tick and then Draw. InitializeSdk has to complete before Load does
 * anything; a filled load makes a unit ready, Show spends that and puts up the single card, and
 * Close takes it down.
 */
#include "platform/sdk/LocalAdsService.hpp"

#include "platform/core/Log.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/DebugGui.hpp"
#include "platform/ui/UiSystem.hpp"

#include <cmath>
#include <memory>
#include <random>

namespace Platform::Sdk {

namespace {

// The house ads: the game advertises itself.
struct HouseAd {
    const char* title;
    const char* line;
};
// Show picks an entry by a running count modulo the table's size, so entries may be added freely,
// but at least one must remain.
constexpr HouseAd kHouseAds[] = {
    {"Quillstead", "Your orcs build on while you watch."},
    {"Quillstead", "Raise the tower: the world grows with it."},
    {"Quillstead", "Upgrade your workers with the food they store."},
};

// One generator with a fixed seed serves fills and failures alike, so the same order of requests
// gives the same outcomes in every run.
std::mt19937& Dice() {
    static std::mt19937 dice(20261224u);
    return dice;
}
// Rates of 0 and 1 are decided without a draw and leave the sequence untouched. Otherwise the draw
// lies in [0, 1), so 0.25 succeeds for values below 0.25.
bool Chance(double probability) {
    if (probability >= 1) return true;
    if (probability <= 0) return false;
    return std::uniform_real_distribution<double>(0, 1)(Dice()) < probability;
}

}  // namespace

// The first call without an installed service creates the local one and registers it as
// AdsService, where later calls find it.
AdsService& AdsService::Current() {
    Engine& engine = Engine::Current();
    if (AdsService* installed = engine.FindService<AdsService>()) return *installed;
    return engine.SetService<AdsService>(std::make_unique<LocalAdsService>(engine));
}

// The handler captures this, so its id is kept and the destructor removes it. Tick runs before
// Draw so that what a callback changes is already drawn in the same pass.
LocalAdsService::LocalAdsService(Engine& engine) : _engine(engine) {
    _tick = _engine.AddPhaseHandler(FramePhase::Tweens, [this] {
        Tick();
        Draw();
    });
}

LocalAdsService::~LocalAdsService() {
    _engine.RemovePhaseHandler(_tick);
}

// The count of stars after a long key is fixed, so its length does not show: "abcdefgh" gives
// "abcd********". A key of four characters or fewer is starred out entirely, as its prefix would
// be the whole key.
std::string LocalAdsService::MaskedKey(const std::string& key) {
    if (key.size() <= 4) return std::string(key.size(), '*');
    return key.substr(0, 4) + std::string(8, '*');
}

// A delay of 0 still waits for the next Tick. Due times use the engine's unscaled clock.
void LocalAdsService::Later(std::function<void()> action, double realSeconds) {
    _due.push_back({_engine.UnscaledTime() + realSeconds, std::move(action)});
}

void LocalAdsService::Tick() {
    const double now = _engine.UnscaledTime();
    // Due actions are moved out before any of them runs, because an action may call Later and grow
    // _due, which would invalidate the iterator. Such new entries wait for the next Tick. Actions
    // due together run in the order they were queued, not by due time.
    std::vector<std::function<void()>> ready;
    for (auto it = _due.begin(); it != _due.end();) {
        if (it->at <= now) {
            ready.push_back(std::move(it->action));
            it = _due.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& action : ready) action();
}

AdInfo LocalAdsService::Info(const std::string& adUnitId) const {
    return AdInfo{adUnitId, "house", 0.0};
}

// Repeated calls are ignored while starting and once started. A missing key leaves both flags
// unset, so the call can be made again after SetSdkKey.
void LocalAdsService::InitializeSdk() {
    if (_initialized || _initializing) return;
    if (_sdkKey.empty()) {
        Log::Error("ads: the SDK key is not set; the ad network does not start");
        return;
    }
    _initializing = true;
    Later([this] {
        _initializing = false;
        // The flag is set before the event, so a listener can call Load straight away.
        _initialized = true;
        OnSdkInitializedEvent.Invoke();
    });
}

// Units are keyed by id alone, with no record of the ad kind. A request before start-up, during a
// load or for a ready unit is dropped without an event, though the id still gets an entry that the
// debugger lists.
void LocalAdsService::Load(const std::string& adUnitId, bool rewarded) {
    Unit& unit = _units[adUnitId];
    if (!_initialized || unit.loading || unit.ready) return;
    unit.loading = true;
    Later(
        [this, adUnitId, rewarded] {
            Unit& u = _units[adUnitId];
            // Both flags are settled before the events fire: a listener may show the ad on success
            // or call Load again on failure. The loads counter includes attempts that found no ad.
            u.loading = false;
            ++u.loads;
            if (Chance(_settings.fillRate)) {
                u.ready = true;
                if (rewarded)
                    OnRewardedAdLoadedEvent.Invoke(adUnitId, Info(adUnitId));
                else
                    OnInterstitialLoadedEvent.Invoke(adUnitId, Info(adUnitId));
            } else {
                const ErrorInfo error{204, "No fill"};
                if (rewarded)
                    OnRewardedAdLoadFailedEvent.Invoke(adUnitId, error);
                else
                    OnInterstitialLoadFailedEvent.Invoke(adUnitId, error);
            }
        },
        _settings.loadDelaySeconds);
}

// A loaded unit counts as not ready while any card is up, since there is room for one at a time.
// Using find keeps a mere question from adding an entry.
bool LocalAdsService::Ready(const std::string& adUnitId) const {
    auto it = _units.find(adUnitId);
    return _initialized && it != _units.end() && it->second.ready && !_card;
}

void LocalAdsService::Show(const std::string& adUnitId, bool rewarded) {
    const AdInfo info = Info(adUnitId);
    // The dice are thrown only for a unit that is ready, so refused shows do not advance the
    // random sequence.
    if (!Ready(adUnitId) || Chance(_settings.failureRate)) {
        // The reason is fixed now and captured by value, because the card may be gone when the
        // callback runs. A failed show spends the loaded ad too, so the unit has to load again.
        const ErrorInfo error{-1, _card ? "Another ad is showing" : "The ad could not be displayed"};
        _units[adUnitId].ready = false;
        Later([this, adUnitId, rewarded, error, info] {
            if (rewarded)
                OnRewardedAdFailedToDisplayEvent.Invoke(adUnitId, error, info);
            else
                OnInterstitialAdFailedToDisplayEvent.Invoke(adUnitId, error, info);
        });
        return;
    }
    _units[adUnitId].ready = false;
    // The count goes 0, 1, 2, 0 and so on through the three house ads.
    const int house = _nextHouseAd++ % static_cast<int>(std::size(kHouseAds));
    // The card is up from this moment, while the displayed event follows from Tick. With adSeconds
    // 5 and the clock at 10, it ends at 15.
    _card = Card{adUnitId, rewarded, _engine.UnscaledTime() + _settings.adSeconds, house};
    Later([this, adUnitId, rewarded, info] {
        if (rewarded) {
            OnRewardedAdDisplayedEvent.Invoke(adUnitId, info);
            OnRewardedAdRevenuePaidEvent.Invoke(adUnitId, info);
        } else {
            OnInterstitialDisplayedEvent.Invoke(adUnitId, info);
        }
    });
}

double LocalAdsService::SecondsLeft() const {
    if (!_card) return 0;
    return std::max(0.0, _card->endsAt - _engine.UnscaledTime());
}

void LocalAdsService::Close() {
    if (!_card) return;
    // The copy is needed because reset destroys the card that the callback still describes. With
    // the card gone before the events fire, a hidden listener can show the next ad.
    const Card card = *_card;
    _card.reset();
    const AdInfo info = Info(card.adUnitId);
    // Judged at the moment of closing, not when the callback runs: with an end at 15, closing at
    // 14.9 pays nothing and closing at 15 pays. The reward event comes before the hidden one.
    const bool watched = _engine.UnscaledTime() >= card.endsAt;
    Later([this, card, info, watched] {
        if (card.rewarded) {
            // Closed before the end: no reward.
            if (watched) OnRewardedAdReceivedRewardEvent.Invoke(card.adUnitId, AdReward{"reward", 1}, info);
            OnRewardedAdHiddenEvent.Invoke(card.adUnitId, info);
        } else {
            OnInterstitialHiddenEvent.Invoke(card.adUnitId, info);
        }
    });
}

// A click leaves the card up and its count-down running; only the event is sent.
void LocalAdsService::Click() {
    if (!_card) return;
    const Card card = *_card;
    const AdInfo info = Info(card.adUnitId);
    Later([this, card, info] {
        if (card.rewarded)
            OnRewardedAdClickedEvent.Invoke(card.adUnitId, info);
        else
            OnInterstitialClickedEvent.Invoke(card.adUnitId, info);
    });
}

// There is one banner, and another id takes over its colour, parameters and shown flag. Before
// start-up the id is stored but the banner stays uncreated, so BannerShown is false until this is
// called again after initialization.
void LocalAdsService::CreateBanner(const std::string& adUnitId) {
    _banner.adUnitId = adUnitId;
    _banner.created = _initialized;
    if (!_initialized) Log::Error("ads: a banner was asked for before the ad network started");
}
// Like the other banner setters, this ignores an id that CreateBanner has not set.
void LocalAdsService::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                              const std::string& value) {
    if (adUnitId == _banner.adUnitId) _banner.parameters[key] = value;
}
void LocalAdsService::SetBannerBackgroundColor(const std::string& adUnitId, const glm::vec4& colour) {
    if (adUnitId == _banner.adUnitId) _banner.colour = colour;
}
void LocalAdsService::StartBannerAutoRefresh(const std::string& adUnitId) {
    if (adUnitId == _banner.adUnitId) _banner.autoRefresh = true;
}
void LocalAdsService::ShowBanner(const std::string& adUnitId) {
    if (adUnitId == _banner.adUnitId) _banner.shown = true;
}
void LocalAdsService::HideBanner(const std::string& adUnitId) {
    if (adUnitId == _banner.adUnitId) _banner.shown = false;
}
// An unset key gives an empty string and is not added to the map.
std::string LocalAdsService::BannerParameter(const std::string& key) const {
    auto it = _banner.parameters.find(key);
    return it == _banner.parameters.end() ? std::string() : it->second;
}

// A 60-pixel square, 20 pixels from the top and right edges: in a window 800 wide it spans 720 to
// 780. Draw uses this same rectangle, so callers that aim taps by it stay in step.
LocalAdsService::Area LocalAdsService::CloseButton() const {
    const Screen& screen = _engine.Service<Screen>();
    return {screen.width - 80.0f, 20.0f, 60.0f, 60.0f};
}
LocalAdsService::Area LocalAdsService::CardBody() const {
    const Screen& screen = _engine.Service<Screen>();
    // Margins of 40 pixels at the sides and the middle 40 percent of the height: 300 to 700 in a
    // window 1000 high.
    return {40.0f, screen.height * 0.3f, screen.width - 80.0f, screen.height * 0.4f};
}

void LocalAdsService::Draw() {
    if (!_card && !BannerShown() && !_debuggerOpen) return;
    // The interface service ends each frame of the debug interface (also without a renderer).
    _engine.Service<UiSystem>();
    DebugGui& gui = DebugGui::Get();
    const Screen& screen = _engine.Service<Screen>();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    if (BannerShown() && !_card) {
        // Scaled by the pixel ratio, so 100 window pixels at a ratio of 2. The banner sits on the
        // bottom edge and is left out while a card is up.
        const float bannerHeight = 50.0f * screen.pixelRatio;
        gui.Box(UiRect{0, h - bannerHeight, w, bannerHeight}, _banner.colour);
        gui.Label(UiRect{0, h - bannerHeight, w, bannerHeight}, "Quillstead - build on!", 18,
                  glm::vec4(0.1f, 0.1f, 0.1f, 1), TextAnchor::MiddleCenter);
    }
    if (_card) {
        const HouseAd& ad = kHouseAds[_card->houseAd];
        // Like a real network's full-screen ad, the card takes every tap while it is shown.
        gui.Blocker(UiRect{0, 0, w, h}, glm::vec4(0.12f, 0.16f, 0.22f, 1));
        const Area body = CardBody();
        if (gui.Button(UiRect{body.x, body.y, body.width, body.height}, ad.title, 40, glm::vec4(0.2f, 0.45f, 0.3f, 1)))
            Click();
        gui.Label(UiRect{40, body.y + body.height + 20, w - 80, 40}, ad.line, 20, glm::vec4(1),
                  TextAnchor::MiddleCenter);
        // Rounding up shows 4.2 seconds as 5 and reaches 0 only at endsAt, the same limit Close
        // tests, so "Reward earned" appears exactly when closing would pay.
        const int left = static_cast<int>(std::ceil(SecondsLeft()));
        const std::string count = left > 0 ? (_card->rewarded ? "Reward in " : "Ad ends in ") + std::to_string(left)
                                           : (_card->rewarded ? "Reward earned" : "");
        gui.Label(UiRect{20, 30, w - 120, 40}, count, 20, glm::vec4(1));
        const Area close = CloseButton();
        // Close empties _card, so this must stay after the last use of the card in this block.
        if (gui.Button(UiRect{close.x, close.y, close.width, close.height}, "X", 28)) Close();
    }
    if (_debuggerOpen) {
        gui.Box(UiRect{20, 100, w - 40, h - 200}, glm::vec4(0.05f, 0.05f, 0.05f, 0.95f));
        float y = 120;
        // Each call moves y down by 28 pixels, so rows can be added without placing them by hand.
        auto line = [&](const std::string& text) {
            gui.Label(UiRect{40, y, w - 80, 24}, text, 16);
            y += 28;
        };
        line("Mediation debugger");
        line("SDK key: " + MaskedKey(_sdkKey));  // never shown in the clear
        line(std::string("Initialised: ") + (_initialized ? "yes" : "no"));
        line("Test devices: " + std::to_string(_testDevices.size()));
        for (const auto& [id, unit] : _units)
            line(id + ": " +
                 (unit.ready     ? "ready"
                  : unit.loading ? "loading"
                                 : "empty") +
                 ", loads " + std::to_string(unit.loads));
        line(std::string("Banner: ") + (BannerShown() ? "shown" : "hidden"));
        if (gui.Button(UiRect{w / 2 - 60, h - 170, 120, 50}, "Close")) _debuggerOpen = false;
    }
}

}  // namespace Platform::Sdk
