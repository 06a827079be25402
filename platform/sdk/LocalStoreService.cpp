/*
 * Runs an in-app store on the machine itself: it checks a JSON catalogue, asks the player through
 * a drawn dialogue and keeps purchases in a JSON ledger. Answers to the listener are queued with
 * Later and called from RunDue, which the frame handler added in the constructor runs before it
 * draws the dialogue. A purchase passes from InitiatePurchase to Confirm, then to Deliver, at once
 * or after a wait for approval, and ends in Finish. Initialize must have been answered first,
 * because its queued step fills the product list that WithID searches.
 */
#include "platform/sdk/LocalStoreService.hpp"

#include "platform/core/Log.hpp"
#include "platform/data/BackgroundWriter.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/DebugGui.hpp"
#include "platform/ui/UiSystem.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace Platform::Sdk {

namespace {
using Json = nlohmann::json;
}

// The switch has no default label; Unknown and a value outside the enum both end at the last
// return, so the result is never null.
const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::Unknown:
            break;
    }
    return "Unknown";
}

// Creates the local store on first use when the engine has no StoreService yet. A store installed
// earlier is found first and returned instead.
StoreService& StoreService::Current() {
    Engine& engine = Engine::Current();
    if (StoreService* installed = engine.FindService<StoreService>()) return *installed;
    return engine.SetService<StoreService>(std::make_unique<LocalStoreService>(engine));
}

// ---------------------------------------------------------------- catalogue

Data::Result<StoreCatalogue> StoreCatalogue::FromJsonText(const std::string& text, const std::string& sourceName) {
    using R = Data::Result<StoreCatalogue>;
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // turns into a failed Result. Empty text takes the same path.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return R::Fail(sourceName + ": not a JSON object");
    StoreCatalogue catalogue;
    auto products = root.find("products");
    if (products == root.end() || !products->is_object())
        return R::Fail(sourceName + ": $.products: an object is required");
    for (auto it = products->begin(); it != products->end(); ++it) {
        // Errors carry the source and the JSON path. A negative price for com.example.noads is
        // reported as "<source>: $.products.com.example.noads.price: a price of 0 or more is
        // required". The first bad entry refuses the whole catalogue, so a caller never gets part
        // of one.
        const std::string at = sourceName + ": $.products." + it.key();
        const Json& p = it.value();
        if (!p.is_object()) return R::Fail(at + ": an object is required");
        auto title = p.find("title"), price = p.find("price"), currency = p.find("currency");
        if (title == p.end() || !title->is_string()) return R::Fail(at + ".title: a text is required");
        if (price == p.end() || !price->is_number() || price->get<double>() < 0)
            return R::Fail(at + ".price: a price of 0 or more is required");
        if (currency == p.end() || !currency->is_string() || currency->get<std::string>().size() != 3)
            return R::Fail(at + ".currency: a three-letter currency code is required");
        catalogue.products[it.key()] = {title->get<std::string>(), price->get<double>(), currency->get<std::string>()};
    }
    // Optional: without this key the catalogue keeps its default, "dialog". The accepted words
    // must match those compared in Initialize, InitiatePurchase and Confirm; "dialog" itself is
    // compared in none of them, being what happens when no other outcome applies.
    if (auto outcome = root.find("outcome"); outcome != root.end()) {
        const std::string value = outcome->is_string() ? outcome->get<std::string>() : "";
        if (value != "dialog" && value != "failed" && value != "deferred" && value != "unavailable")
            return R::Fail(sourceName +
                           ": $.outcome: one of \"dialog\", \"failed\", \"deferred\", \"unavailable\" is required");
        catalogue.outcome = value;
    }
    // Also optional, with 3 seconds as the default. Refusing negative numbers matters beyond this
    // point: ScheduleDeferred uses the value as the upper bound of a clamp whose lower bound is 0.
    if (auto deferred = root.find("deferredSeconds"); deferred != root.end()) {
        if (!deferred->is_number() || deferred->get<double>() < 0)
            return R::Fail(sourceName + ": $.deferredSeconds: a number of 0 or more is required");
        catalogue.deferredSeconds = deferred->get<double>();
    }
    return R::Ok(std::move(catalogue));
}

Data::Result<StoreCatalogue> StoreCatalogue::LoadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Data::Result<StoreCatalogue>::Fail(path + ": cannot be read");
    std::ostringstream text;
    text << file.rdbuf();
    return FromJsonText(text.str(), path);
}

// ---------------------------------------------------------------- service

LocalStoreService::LocalStoreService(Engine& engine) : _engine(engine) {
    // The order decides the timing. An answer queued by a button press in Draw waits for the next
    // frame's RunDue, while an action that is due now changes the state before the dialogue is
    // drawn.
    _tick = _engine.AddPhaseHandler(FramePhase::Tweens, [this] {
        RunDue();
        Draw();
    });
}

LocalStoreService::~LocalStoreService() {
    // The handler captures this, so it must not outlive the service. Actions still waiting in _due
    // are dropped without being run.
    _engine.RemovePhaseHandler(_tick);
}

// A delay of 0 means the next RunDue, not an immediate call. The public methods rely on this so
// that the listener is not called back from inside its own request.
void LocalStoreService::Later(std::function<void()> action, double realSeconds) {
    _due.push_back({_engine.UnscaledTime() + realSeconds, std::move(action)});
}

void LocalStoreService::RunDue() {
    const double now = _engine.UnscaledTime();
    // Due actions are moved out before the first one runs, because an action may call Later and so
    // grow _due, which would invalidate the iterator. What they add waits for the next RunDue,
    // even with no delay. Actions that are due together run in the order they were queued.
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

std::string LocalStoreService::ReceiptsPath() const {
    return _engine.DataPath() + "/" + ReceiptsFileName;
}

void LocalStoreService::LoadReceipts() {
    // Set before reading, so a missing or refused file is not read again by the callers that test
    // this flag.
    _receiptsLoaded = true;
    const std::string path = ReceiptsPath();
    if (Data::FileSystem::Exists(path) == Data::FileSystem::Presence::Missing) return;
    auto bytes = Data::FileSystem::ReadFile(path);
    // A refusal can come after some entries were already taken over, so the three lists are
    // emptied together. The stored error then makes SaveReceipts return early, which keeps the
    // existing file from being overwritten; purchases of this run live in memory only.
    auto refuse = [&](const std::string& why) {
        _receiptsError = path + ": " + why + "; the file is kept as it is and no receipt is written this run";
        Log::Error("store: " + _receiptsError);
        _receipts.clear();
        _processed.clear();
        _deferredPurchases.clear();
    };
    if (!bytes) return refuse(bytes.Error());
    Json root = Json::parse(bytes.Value().begin(), bytes.Value().end(), nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("receipts") || !root["receipts"].is_array())
        return refuse("not a receipts file ({\"receipts\": [...]})");
    auto named = [](const Json& r) {
        return r.is_object() && r.contains("productId") && r["productId"].is_string() && r.contains("transactionId") &&
               r["transactionId"].is_string();
    };
    for (const Json& r : root["receipts"]) {
        if (!named(r)) return refuse("a receipt without productId or transactionId");
        _receipts.push_back(
            {r["productId"].get<std::string>(), r["transactionId"].get<std::string>(), r.value("pending", false)});
    }
    // Both lists are optional: a ledger written before they existed has neither.
    if (root.contains("processed")) {
        if (!root["processed"].is_array()) return refuse("$.processed: a list is required");
        for (const Json& r : root["processed"]) {
            if (!named(r)) return refuse("a processed purchase without productId or transactionId");
            _processed.push_back({r["productId"].get<std::string>(), r["transactionId"].get<std::string>()});
        }
    }
    if (root.contains("deferred")) {
        if (!root["deferred"].is_array()) return refuse("$.deferred: a list is required");
        for (const Json& r : root["deferred"]) {
            if (!named(r) || !r.contains("completesAtMs") || !r["completesAtMs"].is_number_integer())
                return refuse("a deferred purchase without productId, transactionId or completesAtMs");
            _deferredPurchases.push_back({r["productId"].get<std::string>(), r["transactionId"].get<std::string>(),
                                          r["completesAtMs"].get<long long>()});
        }
    }
}

void LocalStoreService::SaveReceipts() {
    // A ledger that could not be read must not be replaced by the lists held in memory, which lack
    // its contents.
    if (!_receiptsError.empty()) return;
    Json list = Json::array(), processed = Json::array(), deferred = Json::array();
    for (const Receipt& r : _receipts)
        list.push_back({{"productId", r.productId}, {"transactionId", r.transactionId}, {"pending", r.pending}});
    for (const FinishedPurchase& p : _processed)
        processed.push_back({{"productId", p.productId}, {"transactionId", p.transactionId}});
    for (const Deferred& d : _deferredPurchases)
        deferred.push_back(
            {{"productId", d.productId}, {"transactionId", d.transactionId}, {"completesAtMs", d.completesAtMs}});
    // The complete ledger is written each time, not a change to it. The text is built here and the
    // job owns its bytes and path, so the writer does not touch the lists while the game goes on
    // changing them.
    const std::string text = Json{{"receipts", list}, {"processed", processed}, {"deferred", deferred}}.dump(1);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    const std::string path = ReceiptsPath();
    // One writer thread runs the writes in order, so the file ends as the newest state.
    Data::BackgroundWriter::Current().Run([path, bytes = std::move(bytes)] {
        auto status = Data::FileSystem::WriteFileAtomic(path, bytes);
        if (!status) Log::Error("store: the receipts could not be written: " + status.Error());
    });
}

// Builds an id from the clock, a counter and a random part, and repeats while the ledger holds the
// same one. The ledger is loaded first, since the check would otherwise miss ids from earlier
// runs.
std::string LocalStoreService::NewTransactionId() {
    if (!_receiptsLoaded) LoadReceipts();
    // The game knows a purchase by its id for good, and a clock of a test or a headless run
    // starts at the same moment every time: the id takes a random part as well, and is never one
    // the ledger knows.
    auto known = [this](const std::string& id) {
        return std::any_of(_receipts.begin(), _receipts.end(),
                           [&](const Receipt& r) { return r.transactionId == id; }) ||
               std::any_of(_processed.begin(), _processed.end(),
                           [&](const FinishedPurchase& p) { return p.transactionId == id; }) ||
               std::any_of(_deferredPurchases.begin(), _deferredPurchases.end(),
                           [&](const Deferred& d) { return d.transactionId == id; });
    };
    std::random_device entropy;
    std::string id;
    do {
        // The longest text is 47 characters: 6 for "local-", 20 for the time, 11 for the counter,
        // 8 hex digits and 2 dashes. The counter moves on with each attempt, so a repeated attempt
        // differs even if the other parts do not.
        char text[80];
        std::snprintf(text, sizeof text, "local-%lld-%d-%08x", NowMs(), _nextTransaction++,
                      static_cast<unsigned>(entropy()));
        id = text;
    } while (known(id));
    return id;
}

long long LocalStoreService::NowMs() const {
    return static_cast<long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(_engine.GetClock().UtcNow().time_since_epoch()).count());
}

void LocalStoreService::ScheduleDeferred(const Deferred& purchase) {
    // Approval comes deferredSeconds after the purchase; one left from an earlier run completes
    // when its time has come, and never later than deferredSeconds from now (a clock put back).
    const double left =
        std::clamp(static_cast<double>(purchase.completesAtMs - NowMs()) / 1000.0, 0.0, _catalogue.deferredSeconds);
    Later(
        [this, purchase] {
            // The purchase may have been delivered already, for instance when a second Initialize
            // scheduled it again, so the waiting list is searched at the moment of running.
            // Without a listener the entry stays in the list, and the next successful
            // initialisation schedules it anew.
            auto waiting = std::find_if(_deferredPurchases.begin(), _deferredPurchases.end(),
                                        [&](const Deferred& d) { return d.transactionId == purchase.transactionId; });
            if (waiting == _deferredPurchases.end() || !_listener) return;
            // Passes the strings of the captured copy, not those of the list entry, because
            // Deliver erases that entry while it still uses its arguments.
            Deliver(purchase.productId, purchase.transactionId, true);
        },
        left);
}

void LocalStoreService::Initialize(StoreListener& listener, const ConfigurationBuilder& builder) {
    _listener = &listener;
    // The product list is copied into the action, since the builder may be gone by the time it
    // runs. The listener is tested again there because Forget may have been called in between.
    Later([this, products = builder.products] {
        if (!_listener) return;
        if (_catalogue.outcome == "unavailable") {
            _listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
            return;
        }
        // Rebuilt from nothing on each initialisation, which ends the life of pointers that WithID
        // returned before. Requested products missing from the catalogue are skipped with a
        // warning; initialisation fails only if none is left.
        _products.clear();
        for (const auto& entry : products) {
            auto found = _catalogue.products.find(entry.id);
            if (found == _catalogue.products.end()) {
                Log::Warning("store: " + entry.id + " is not sold by this store");
                continue;
            }
            Product product;
            product.definitionId = entry.id;
            product.type = entry.type;
            product.metadata = {found->second.price, found->second.currency, found->second.title};
            _products.push_back(product);
        }
        if (_products.empty()) {
            _listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
            return;
        }
        if (!_receiptsLoaded) LoadReceipts();
        // Restores ownership of permanent products from finished receipts. Pending ones are left
        // out here and set their product's fields when Deliver hands them over below. If a product
        // has several finished receipts, the last one in the list gives its transactionID.
        for (const Receipt& r : _receipts)
            for (Product& p : _products)
                if (p.definitionId == r.productId && p.type != ProductType::Consumable && !r.pending) {
                    p.hasReceipt = true;
                    p.transactionID = r.transactionId;
                }
        // Comes before the redeliveries, so that the listener has the controller when a purchase
        // reaches it and can confirm it.
        _listener->OnInitialized(*this);
        // Purchases the game did not finish last time come again.
        std::vector<Receipt> unfinished;
        for (const Receipt& r : _receipts)
            if (r.pending) unfinished.push_back(r);
        for (const Receipt& r : unfinished) Deliver(r.productId, r.transactionId);
        for (const Deferred& d : _deferredPurchases) ScheduleDeferred(d);
    });
}

void LocalStoreService::Forget(StoreListener& listener) {
    // Compares first, so that an older listener saying goodbye does not disconnect a newer one.
    // Queued actions stay in _due but find no listener and do nothing.
    if (_listener == &listener) _listener = nullptr;
}

// Returns a pointer into _products, valid until the next initialisation rebuilds the list. Before
// the first one the list is empty and the answer is null.
const Product* LocalStoreService::WithID(const std::string& productId) const {
    for (const Product& p : _products)
        if (p.definitionId == productId) return &p;
    return nullptr;
}

void LocalStoreService::Fail(const std::string& productId, PurchaseFailureReason reason) {
    Later([this, productId, reason] {
        if (!_listener) return;
        // The listener takes a reference, so an id the store does not sell is reported through a
        // stand-alone Product carrying just that id. The lookup happens when the action runs, not
        // when the failure was queued.
        Product unknown;
        unknown.definitionId = productId;
        const Product* product = WithID(productId);
        _listener->OnPurchaseFailed(product ? *product : unknown, reason);
    });
}

void LocalStoreService::InitiatePurchase(const std::string& productId) {
    // The checks run in a fixed order: an unknown product is reported as such even while another
    // purchase is open. One deferred purchase blocks new purchases of every product until it is
    // delivered. If nothing refuses, the call merely opens the dialogue, and the answer comes
    // through Confirm or Cancel.
    if (!WithID(productId)) return Fail(productId, PurchaseFailureReason::ProductUnavailable);
    if (_dialogue || !_deferredPurchases.empty())
        return Fail(productId, PurchaseFailureReason::ExistingPurchasePending);
    if (_catalogue.outcome == "failed") return Fail(productId, PurchaseFailureReason::PaymentDeclined);
    _dialogue = productId;
}

const Product* LocalStoreService::DialogueProduct() const {
    return _dialogue ? WithID(*_dialogue) : nullptr;
}

void LocalStoreService::Confirm() {
    if (!_dialogue) return;
    // Copied before the reset, which destroys the string. Clearing the dialogue first also makes a
    // second Confirm, or a Cancel after it, do nothing.
    const std::string productId = *_dialogue;
    _dialogue.reset();
    const std::string transactionId = NewTransactionId();
    if (_catalogue.outcome == "deferred") {
        // Waiting for approval: the purchase completes later, with no dialogue, in this run or
        // the next one.
        if (!_receiptsLoaded) LoadReceipts();
        // The due time is kept as UTC milliseconds because a later run has to be able to compare
        // with it: 3 seconds become 3000 added to the current time. The frame time used by Later
        // would not serve for that.
        const Deferred waiting{productId, transactionId,
                               NowMs() + static_cast<long long>(_catalogue.deferredSeconds * 1000.0)};
        _deferredPurchases.push_back(waiting);
        SaveReceipts();
        ScheduleDeferred(waiting);
        Later([this, productId] {
            if (const Product* product = WithID(productId); product && _listener)
                _listener->OnPurchaseDeferred(*product);
        });
        return;
    }
    Later([this, productId, transactionId] { Deliver(productId, transactionId); });
}

void LocalStoreService::Cancel() {
    if (!_dialogue) return;
    const std::string productId = *_dialogue;
    _dialogue.reset();
    Fail(productId, PurchaseFailureReason::UserCancelled);
}

// Records the purchase as pending, hands it to the listener and finishes it if the answer is
// Complete. It serves new purchases, approved ones and redeliveries alike. Without a known product
// or a listener it returns before changing anything, so a stored purchase stays in the ledger for
// a later initialisation.
void LocalStoreService::Deliver(const std::string& productId, const std::string& transactionId, bool deferred) {
    Product* product = const_cast<Product*>(WithID(productId));
    if (!product || !_listener) return;
    if (!_receiptsLoaded) LoadReceipts();
    // The receipt is on disk before the game hears of the purchase, so a crash in between
    // delivers it again at the next start instead of losing it. A deferred purchase leaves its
    // waiting list in the same write.
    auto receipt = std::find_if(_receipts.begin(), _receipts.end(),
                                [&](const Receipt& r) { return r.transactionId == transactionId; });
    const auto waiting = std::remove_if(_deferredPurchases.begin(), _deferredPurchases.end(),
                                        [&](const Deferred& d) { return d.transactionId == transactionId; });
    const bool wasWaiting = waiting != _deferredPurchases.end();
    _deferredPurchases.erase(waiting, _deferredPurchases.end());
    // Must be read before push_back, which invalidates the iterator. A redelivered purchase
    // already has its receipt and is not waiting, so it is neither added twice nor written again.
    const bool isNew = receipt == _receipts.end();
    if (isNew) _receipts.push_back({productId, transactionId, true});
    if (isNew || wasWaiting) SaveReceipts();
    // The listener receives the record in _products itself, and its transactionID is what
    // ConfirmPendingPurchase looks up. The next delivery of the same product overwrites it, so a
    // listener that confirms later needs its own copy of the record.
    product->transactionID = transactionId;
    if (product->type != ProductType::Consumable) product->hasReceipt = true;
    const PurchaseProcessingResult result =
        deferred ? _listener->OnDeferredPurchaseCompleted(*product) : _listener->ProcessPurchase(*product);
    // Pending: the game confirms once what it granted is durable.
    if (result == PurchaseProcessingResult::Complete) Finish(transactionId);
}

// Looks for a pending receipt with this id and returns if there is none. That makes repeated
// confirmation harmless: a listener may confirm inside ProcessPurchase and still answer Complete
// without the purchase being listed twice.
void LocalStoreService::Finish(const std::string& transactionId) {
    auto receipt = std::find_if(_receipts.begin(), _receipts.end(),
                                [&](const Receipt& r) { return r.transactionId == transactionId && r.pending; });
    if (receipt == _receipts.end()) return;
    const Product* product = WithID(receipt->productId);
    // Consumables are consumed and listed as processed; permanent products keep their receipt.
    if (product && product->type == ProductType::Consumable) {
        // The strings are copied to _processed before the erase, which ends the life of the
        // receipt they come from.
        _processed.push_back({receipt->productId, receipt->transactionId});
        _receipts.erase(receipt);
    } else {
        receipt->pending = false;
    }
    SaveReceipts();
}

// Only the transaction id of the record is used, so a copy works as well as the original.
void LocalStoreService::ConfirmPendingPurchase(const Product& purchase) {
    if (!_receiptsLoaded) LoadReceipts();
    Finish(purchase.transactionID);
}

// Joins the consumed purchases with the finished receipts of permanent products. Pending receipts
// are left out, because the game has not yet confirmed them.
std::vector<FinishedPurchase> LocalStoreService::FinishedPurchases() const {
    std::vector<FinishedPurchase> finished = _processed;
    for (const Receipt& r : _receipts)
        if (!r.pending) finished.push_back({r.productId, r.transactionId});
    return finished;
}

// Computed from the current screen size on each call, so drawing and outside callers get the same
// place. On a 1000 by 600 screen the panel is 800 wide from x 100, and this button lies at x 120,
// y 320, 370 wide and 60 high.
LocalStoreService::DialogueLayout LocalStoreService::BuyButton() const {
    const Screen& screen = _engine.Service<Screen>();
    const float w = screen.width * 0.8f, x = (screen.width - w) / 2, y = screen.height * 0.5f + 20;
    return {x + 20, y, w / 2 - 30, 60};
}

LocalStoreService::DialogueLayout LocalStoreService::CancelButton() const {
    DialogueLayout buy = BuyButton();
    // Derived from the other button so that the two cannot drift apart. In the same example it
    // starts at 120 + 370 + 20 = 510 and ends at 880, which leaves the same 20 pixel margin to the
    // panel's right edge.
    return {buy.x + buy.width + 20, buy.y, buy.width, buy.height};
}

void LocalStoreService::Draw() {
    const Product* product = DialogueProduct();
    if (!product) return;
    // The interface service ends each frame of the debug interface (also without a renderer).
    _engine.Service<UiSystem>();
    DebugGui& gui = DebugGui::Get();
    const Screen& screen = _engine.Service<Screen>();
    // The store's dialogue is modal: nothing under it takes a tap until it is answered.
    gui.Blocker(UiRect{0, 0, float(screen.width), float(screen.height)}, glm::vec4(0, 0, 0, 0.6f));
    // Repeats the width and left edge from BuyButton, so a change to one needs the other. At a
    // height of 600 the panel runs from 160 to 420, and the buttons end at 380, inside it.
    const float w = screen.width * 0.8f, x = (screen.width - w) / 2, top = screen.height * 0.5f - 140;
    gui.Box(UiRect{x, top, w, 260}, glm::vec4(0.95f, 0.95f, 0.97f, 1));
    gui.Label(UiRect{x + 20, top + 20, w - 40, 40}, product->metadata.localizedTitle, 26,
              glm::vec4(0.1f, 0.1f, 0.1f, 1), TextAnchor::MiddleCenter);
    char price[64];
    // Gives text such as "2.99 USD". The size limit cuts a longer text to 63 characters instead of
    // writing past the buffer.
    std::snprintf(price, sizeof price, "%.2f %s", product->metadata.localizedPrice,
                  product->metadata.isoCurrencyCode.c_str());
    gui.Label(UiRect{x + 20, top + 80, w - 40, 40}, price, 22, glm::vec4(0.2f, 0.2f, 0.2f, 1),
              TextAnchor::MiddleCenter);
    const DialogueLayout buy = BuyButton(), cancel = CancelButton();
    // Confirm and Cancel clear the open dialogue at once but queue their answers, so no listener
    // code runs in the middle of drawing.
    if (gui.Button(UiRect{buy.x, buy.y, buy.width, buy.height}, "Buy", 22, glm::vec4(0.15f, 0.55f, 0.25f, 1)))
        Confirm();
    if (gui.Button(UiRect{cancel.x, cancel.y, cancel.width, cancel.height}, "Cancel", 22)) Cancel();
}

}  // namespace Platform::Sdk
