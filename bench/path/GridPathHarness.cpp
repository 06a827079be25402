/*
 * Checks a grid path-finder's answers and then measures its speed. RunGridPathBench parses the
 * options, loads the workload and times the factory building the Solver. A first pass solves each
 * query once and judges the answer through Legal and the expected costs; the timed rounds after it
 * repeat the same queries and look only at the clock. Both passes share one solver and one cells
 * vector, so a solver must leave itself ready for the next query. Wrong answers do not stop the
 * run: they are counted, reported in the JSON line and turned into the exit code.
 */
#include "GridPathHarness.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace PathBench {
namespace {

void Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s --grid F --queries F --expected F --conn 4|8 [--heuristic manhattan|octile|euclid] "
                 "[--rounds N] [--warmup N] [--limit N]\n",
                 program);
}

// Rejects empty text and trailing characters, and leaves out alone on failure. There is no upper
// bound here: a number too large for long comes back clamped to the largest long and is accepted,
// so callers that narrow the result must cap it.
bool ParseCount(const std::string& text, long minimum, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < minimum) return false;
    out = value;
    return true;
}

// Fills options; on a bad argument returns false with the message.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    // Options already defaults to eight neighbours, so the field alone can't show whether --conn
    // was given.
    bool haveConn = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        if (name == "--help" || name == "-h") {
            // Not a real error: the caller compares for this exact word, prints the usage and
            // exits with 0. It is tested before the check for a value because help takes none.
            error = "help";
            return false;
        }
        if (i + 1 >= argc) {
            error = "option " + std::string(name) + " needs a value";
            return false;
        }
        std::string value = argv[++i];
        long number = 0;
        if (name == "--grid") {
            options.grid = value;
        } else if (name == "--queries") {
            options.queries = value;
        } else if (name == "--expected") {
            options.expected = value;
        } else if (name == "--conn") {
            if (value == "4")
                options.connectivity = Platform::GridConnectivity::Four;
            else if (value == "8")
                options.connectivity = Platform::GridConnectivity::Eight;
            else {
                error = "--conn " + value + ": expected 4 or 8";
                return false;
            }
            haveConn = true;
        } else if (name == "--heuristic") {
            if (value == "manhattan")
                options.heuristic = Platform::GridHeuristic::Manhattan;
            else if (value == "octile")
                options.heuristic = Platform::GridHeuristic::Octile;
            else if (value == "euclid")
                options.heuristic = Platform::GridHeuristic::Euclid;
            else {
                error = "--heuristic " + value + ": expected manhattan, octile or euclid";
                return false;
            }
            options.heuristicName = value;
        } else if (name == "--rounds") {
            if (!ParseCount(value, 1, number)) {
                error = "--rounds " + value + ": expected a whole number of at least 1";
                return false;
            }
            // Capped while still a long, so the cast to int can't overflow.
            options.rounds = static_cast<int>(std::min(number, 1000000L));
        } else if (name == "--warmup") {
            if (!ParseCount(value, 0, number)) {
                error = "--warmup " + value + ": expected a whole number of at least 0";
                return false;
            }
            options.warmup = static_cast<int>(std::min(number, 1000000L));
        } else if (name == "--limit") {
            if (!ParseCount(value, 1, number)) {
                error = "--limit " + value + ": expected a whole number of at least 1";
                return false;
            }
            options.limit = number;
        } else {
            error = "unknown option " + std::string(name);
            return false;
        }
    }
    if (options.grid.empty() || options.queries.empty() || options.expected.empty()) {
        error = "missing option: --grid, --queries and --expected are required";
        return false;
    }
    if (!haveConn) {
        error = "missing option: --conn 4|8";
        return false;
    }
    // An empty name means --heuristic was not given, so the default follows the connectivity. For
    // a goal one cell away diagonally Manhattan estimates 2 and octile about 1.414, so Manhattan
    // is the default only where moves are straight.
    if (options.heuristicName.empty()) {
        options.heuristic = options.connectivity == Platform::GridConnectivity::Four
                                ? Platform::GridHeuristic::Manhattan
                                : Platform::GridHeuristic::Octile;
        options.heuristicName = options.connectivity == Platform::GridConnectivity::Four ? "manhattan" : "octile";
    }
    return true;
}

// Takes a copy to sort. For round means 10, 50, 11 the result is 11, so one disturbed round hardly
// shows; an empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Checks one answer: it starts and ends where asked, every step is legal and the steps add up to
// the reported cost. Gives the cost the steps add up to.
bool Legal(const Workload& work, const Options& options, const Rule* rule, const Query& query,
           const std::vector<Platform::GridCell>& cells, double cost, double& walked) {
    walked = 0;
    // The empty test must come first, since front and back need at least one cell. When start and
    // goal are the same, a single cell passes and walks a cost of 0.
    if (cells.empty() || cells.front() != query.start || cells.back() != query.goal) return false;
    for (size_t i = 1; i < cells.size(); ++i) {
        double step = rule ? rule->stepCost(work.grid, cells[i - 1], cells[i])
                           : StepCost(work.grid, options.connectivity, cells[i - 1], cells[i]);
        // A negative step cost marks a move the rule in force does not allow.
        if (step < 0) return false;
        walked += step;
    }
    // The solver may have added the same steps in another order, so the sums are compared with a
    // tolerance for rounding.
    return std::fabs(walked - cost) <= 1e-6;
}

}  // namespace

int RunGridPathBench(int argc, char** argv, const char* program, const SolverFactory& factory, const Rule* rule) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        if (error == "help") {
            Usage(program);
            return 0;
        }
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 2;
    }
    Workload work;
    if (!ReadGridFile(options.grid, work.grid, error) ||
        !ReadQueryFile(options.queries, work.grid, work.queries, error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 2;
    }
    // The count passed is that of the full query file, so the cut for --limit has to wait until
    // after this read.
    if (!ReadExpectedFile(options.expected, work.queries.size(), work.expected, error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 2;
    }
    // Both lists are cut to the same length, because query i is checked against expected cost i.
    // The default limit of -1 keeps everything.
    if (options.limit > 0 && static_cast<size_t>(options.limit) < work.queries.size()) {
        work.queries.resize(static_cast<size_t>(options.limit));
        work.expected.resize(static_cast<size_t>(options.limit));
    }
    // Replaces the costs from the file. Coming after the cut, it covers just the queries that
    // remain, and it stays outside the build time.
    if (rule) work.expected = rule->optimalCosts(work);

    using Clock = std::chrono::steady_clock;
    // Whatever the solver prepares in its constructor, such as a graph made from the grid, counts
    // as build time.
    auto built = Clock::now();
    std::unique_ptr<Solver> solver = factory(work, options);
    double buildUs = std::chrono::duration<double, std::micro>(Clock::now() - built).count();

    std::vector<Platform::GridCell> cells;
    std::vector<double> costs(work.queries.size(), 0.0);
    long mismatches = 0, longer = 0;
    double expandedSum = 0, excessSum = 0;
    // Untimed checking pass. The expanded counts and costs in the report come from here, not from
    // the rounds.
    for (size_t i = 0; i < work.queries.size(); ++i) {
        double cost = 0, walked = 0;
        long expanded = 0;
        bool found = solver->Solve(work.queries[i], cells, cost, expanded);
        expandedSum += static_cast<double>(expanded);
        bool legal = found && Legal(work, options, rule, work.queries[i], cells, cost, walked);
        bool optimal = legal && std::fabs(cost - work.expected[i]) <= 1e-6;
        // Only a rule with exact = false may have longer paths. A legal path cheaper than the
        // expected cost still falls through to the mismatches, as it contradicts the optimum.
        if (legal && !optimal && rule && !rule->exact && cost > work.expected[i]) {
            ++longer;
            // Relative excess: cost 11 against 10 adds 0.1. An expected cost of 0 adds nothing,
            // which avoids dividing by it.
            excessSum += work.expected[i] > 0 ? cost / work.expected[i] - 1 : 0;
        } else if (!optimal) {
            // Also reached when no path was found, whatever the expected cost is.
            ++mismatches;
            // Prints the first five only, while the count goes on. Queries are numbered from 1 in
            // the message.
            if (mismatches <= 5)
                std::fprintf(stderr, "%s: query %zu (%d %d -> %d %d): %s cost %.9f, expected %.9f\n", program, i + 1,
                             work.queries[i].start.x, work.queries[i].start.y, work.queries[i].goal.x,
                             work.queries[i].goal.y, found ? "wrong path," : "no path,", cost, work.expected[i]);
        }
        // A query without a path adds 0 to the checksum.
        costs[i] = found ? cost : 0.0;
    }

    std::vector<double> roundMeans;
    std::vector<double> samples;
    samples.reserve(work.queries.size() * static_cast<size_t>(options.rounds));
    // Rounds below 0 are warmup: they run the same queries but leave no samples.
    for (int round = -options.warmup; round < options.rounds; ++round) {
        double sum = 0;
        for (const Query& query : work.queries) {
            double cost = 0;
            long expanded = 0;
            auto begin = Clock::now();
            // The result is ignored here, since the first pass has already judged these queries.
            solver->Solve(query, cells, cost, expanded);
            double us = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
            if (round >= 0) {
                sum += us;
                samples.push_back(us);
            }
        }
        if (round >= 0) roundMeans.push_back(sum / static_cast<double>(work.queries.size()));
    }

    std::string means;
    for (size_t i = 0; i < roundMeans.size(); ++i) {
        char number[32];
        // A comma goes before each number but the first, so the text fits between the brackets of
        // the JSON array.
        std::snprintf(number, sizeof(number), "%s%.3f", i ? "," : "", roundMeans[i]);
        means += number;
    }
    // mean_us is the median of the round means, while p50_us is the median over single queries of
    // all recorded rounds. mean_excess averages over the longer paths only, not over all queries.
    std::printf(
        "{\"rule\":\"%s\",\"width\":%d,\"height\":%d,\"conn\":%d,\"heuristic\":\"%s\",\"build_us\":%.3f,\"round_mean_"
        "us\":[%s],"
        "\"mean_us\":%.3f,\"p50_us\":%.3f,\"mean_expanded\":%.1f,\"checksum_milli\":%lld,"
        "\"expected_checksum_milli\":%lld,\"mismatches\":%ld,\"longer_than_optimal\":%ld,\"mean_excess\":%.5f}\n",
        rule ? rule->name.c_str() : "game", work.grid.Width(), work.grid.Height(),
        options.connectivity == Platform::GridConnectivity::Four ? 4 : 8, options.heuristicName.c_str(), buildUs,
        means.c_str(), Median(roundMeans), Median(samples), expandedSum / static_cast<double>(work.queries.size()),
        ChecksumMilli(costs), ChecksumMilli(work.expected), mismatches, longer,
        longer ? excessSum / static_cast<double>(longer) : 0.0);
    // Longer legal paths under an inexact rule do not fail the run; only mismatches do.
    return mismatches == 0 ? 0 : 1;
}

}  // namespace PathBench
