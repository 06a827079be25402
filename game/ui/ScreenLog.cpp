/*
 * Keeps a process-wide list of coloured lines that expire by themselves. A post appends a line
 * under a fresh serial number and starts a tween that later removes the line by that serial. The
 * two vectors in the shared state run in parallel, so each insertion, erasure and clear must touch
 * both.
 */
#include "game/ui/ScreenLog.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/tween/Tween.hpp"

#include <algorithm>
#include <cstdint>

namespace Morlun::Screen {

namespace {

struct LogState {
    bool enabled = false;
    std::vector<ScreenMessageBlock> lines;
    std::vector<std::uint64_t> serials;  // beside lines: which post each line came from
    std::uint64_t nextSerial = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

// Searches by serial because a line's index shifts when an older one goes: with serials 4, 5, 6,
// removing 5 erases index 1 of both vectors.
void RemoveLine(std::uint64_t serial) {
    LogState& state = State();
    const auto it = std::find(state.serials.begin(), state.serials.end(), serial);
    if (it == state.serials.end()) return;  // already pushed out by newer lines
    state.lines.erase(state.lines.begin() + (it - state.serials.begin()));
    state.serials.erase(it);
}

}  // namespace

void ScreenLog(const std::string& message, std::optional<glm::vec4> color, bool bold) {
    LogState& state = State();
    if (!state.enabled) return;
    // More than 12 kept: the oldest goes, so at most 13 are ever shown.
    if (state.lines.size() > 12) {
        state.lines.erase(state.lines.begin());
        state.serials.erase(state.serials.begin());
    }
    const std::uint64_t serial = state.nextSerial++;
    state.lines.push_back({message, color.value_or(glm::vec4(1.0f)), bold});
    state.serials.push_back(serial);
    if (Platform::Engine::CurrentOrNull() == nullptr) return;
    Platform::Tween::Sequence()
        .AppendInterval(kScreenLogLineSeconds)
        .AppendCallback([serial] { RemoveLine(serial); })
        .SetUpdate(true)
        .SetId("DontKill");
}

const std::vector<ScreenMessageBlock>& ScreenLogMessages() {
    return State().lines;
}

// nextSerial is not reset, so a removal still pending for a cleared line cannot hit a newer one.
void ClearScreenLog() {
    State().lines.clear();
    State().serials.clear();
}

bool ScreenLogEnabled() {
    return State().enabled;
}

void SetScreenLogEnabled(bool enabled) {
    State().enabled = enabled;
}

}  // namespace Morlun::Screen
