/*
 * Runs one crowd through the crossing scenario and reports step times and overlap.
 * RunAvoidanceBench reads the arguments into Settings, lays out starts and mirrored targets, and
 * has the factory build the Crowd from them. Each step reads positions back from the crowd, turns
 * them into preferred velocities and times Crowd::Step alone. Once warmup is over, MeasureOverlap
 * checks the moved agents outside the timed span, and the totals end up in one JSON line.
 */
#include "AvoidanceScenario.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace AvoidanceBench {
namespace {

// The whole text must be digits strtol accepts, so "12x" fails at the x. The upper bound keeps the
// value within int and also rejects numbers too large for long, which strtol clamps. On failure
// out keeps its old value.
bool ParseCount(const char* text, int minimum, int& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < minimum || value > 1000000) return false;
    out = static_cast<int>(value);
    return true;
}

// Sorts its own copy, so the caller's order stays. An even count averages the middle two: 4, 1, 3,
// 2 gives 2.5.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Overlap {
    long pairs = 0;
    float deepest = 0;
};

// Pairs closer than two radii, through a hash of cells two radii wide.
Overlap MeasureOverlap(const Crowd& crowd, int count, float radius) {
    // With cells two radii wide, overlapping agents are at most one cell apart on each axis, so
    // the 3 by 3 block around an agent is enough.
    const float cell = 2 * radius;
    std::unordered_map<long long, std::vector<int>> cells;
    // The cast to unsigned keeps a negative cy in the low 32 bits; sign-extended, it would flip
    // the half that holds cx.
    auto key = [](int cx, int cy) { return (static_cast<long long>(cx) << 32) ^ static_cast<unsigned>(cy); };
    for (int i = 0; i < count; ++i) {
        glm::vec2 p = crowd.Position(i);
        cells[key(static_cast<int>(std::floor(p.x / cell)), static_cast<int>(std::floor(p.y / cell)))].push_back(i);
    }
    Overlap overlap;
    for (int i = 0; i < count; ++i) {
        glm::vec2 p = crowd.Position(i);
        int cx = static_cast<int>(std::floor(p.x / cell)), cy = static_cast<int>(std::floor(p.y / cell));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                auto found = cells.find(key(cx + dx, cy + dy));
                if (found == cells.end()) continue;
                for (int j : found->second) {
                    // A pair is met from both of its agents; taking only the higher index counts
                    // it once and skips the agent itself.
                    if (j <= i) continue;
                    // With radius 0.5 and centres 0.8 apart the depth is 0.2; agents that just
                    // touch give 0 and are not counted.
                    float depth = 2 * radius - glm::length(crowd.Position(j) - p);
                    if (depth <= 0) continue;
                    ++overlap.pairs;
                    overlap.deepest = std::max(overlap.deepest, depth);
                }
            }
    }
    return overlap;
}

}  // namespace

int RunAvoidanceBench(int argc, char** argv, const char* program, const CrowdFactory& factory) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        int* target = name == "--agents"   ? &settings.agents
                      : name == "--steps"  ? &settings.steps
                      : name == "--warmup" ? &settings.warmup
                                           : nullptr;
        // Only warmup may be 0: steps is a divisor in the report.
        if (!target || i + 1 >= argc || !ParseCount(argv[i + 1], name == "--warmup" ? 0 : 1, *target)) {
            std::fprintf(stderr, "%s: bad argument '%s'\nusage: %s --agents N [--steps N] [--warmup N]\n", program,
                         argv[i], program);
            return 2;
        }
        ++i;
    }
    // Rounded up so that everyone fits: 1000 agents give a side of 32, with the last row partly
    // filled.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(settings.agents))));
    std::vector<glm::vec2> starts, targets;
    for (int i = 0; i < settings.agents; ++i) {
        glm::vec2 p(1.5f * static_cast<float>(i % side), 1.5f * static_cast<float>(i / side));
        starts.push_back(p);
        // With a side of 32, the agent at (0, 0) heads for (46.5, 46.5).
        targets.push_back(glm::vec2(1.5f * static_cast<float>(side - 1)) - p);
    }
    std::unique_ptr<Crowd> crowd = factory(settings, starts);
    std::vector<glm::vec2> preferred(starts.size());
    std::vector<double> times;
    long overlapPairs = 0;
    float deepest = 0;
    using Clock = std::chrono::steady_clock;
    // Negative steps are the warmup; step 0 is the first one recorded.
    for (int step = -settings.warmup; step < settings.steps; ++step) {
        for (int i = 0; i < settings.agents; ++i) {
            glm::vec2 toTarget = targets[static_cast<size_t>(i)] - crowd->Position(i);
            float distance = glm::length(toTarget);
            // Near the target the speed drops to what covers the rest in one step: 0.03 units at
            // 1/30 s gives 0.9.
            float speed = std::min(settings.desiredSpeed, distance / settings.timeStep);
            preferred[static_cast<size_t>(i)] = distance > 1e-6f ? toTarget / distance * speed : glm::vec2(0.0f);
        }
        auto begin = Clock::now();
        crowd->Step(preferred);
        double us = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
        if (step < 0) continue;
        times.push_back(us);
        Overlap overlap = MeasureOverlap(*crowd, settings.agents, settings.radius);
        // A pair that stays overlapped is counted again in each step.
        overlapPairs += overlap.pairs;
        deepest = std::max(deepest, overlap.deepest);
    }
    std::printf(
        "{\"program\":\"%s\",\"agents\":%d,\"steps\":%d,\"p50_step_us\":%.1f,\"mean_step_us\":%.1f,"
        "\"overlapping_pairs_per_step\":%.2f,\"deepest_overlap\":%.4f}\n",
        program, settings.agents, settings.steps, Median(times),
        [&] {
            double sum = 0;
            for (double t : times) sum += t;
            return times.empty() ? 0.0 : sum / static_cast<double>(times.size());
        }(),
        static_cast<double>(overlapPairs) / settings.steps, static_cast<double>(deepest));
    return 0;
}

}  // namespace AvoidanceBench
