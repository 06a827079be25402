// report.html: the report drawn as one self-contained page of inline SVG plots and tables.
#include "app/sim/LevelEffect.hpp"
#include "app/sim/PlayMeasures.hpp"
#include "app/sim/SimReport.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace App::Sim {

namespace {

// Works one character at a time, so the ampersands of the entities it adds are not escaped again.
// Apostrophes pass through unchanged, so an escaped attribute value has to stand in double quotes,
// as it does in this page.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A step of 1, 2 or 5 times a power of ten that gives at most about six ticks up to `top`.
double TickStep(double top) {
    // An empty chart or one with only zeros has no logarithm to work from; a step of 1 gives it an
    // axis from 0 to 1.
    if (top <= 0) return 1;
    // For a top of 24, rough is 4 and power is 1, so the loop passes over 1 and 2 and returns 5.
    // For a top of 50, rough is about 8.3 and the step becomes 10.
    const double rough = top / 6.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // The 10.0 covers a rough step between 5 and 10 times the power, which none of the other
    // factors reaches.
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough) return m * power;
    // Left for the case where floating-point rounding puts rough just above ten times the power.
    return 10 * power;
}

// A tick label with as many decimals as its step needs, so neighbouring ticks never read alike.
std::string TickLabel(double value, double step) {
    // A step of 0.5 has a logarithm of about -0.3, floored to -1, which gives one decimal; 0.02
    // gives two, and 20 gives none. The small addend keeps a step of 0.1 that came out a hair low
    // from being floored to -2 and getting a second decimal.
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    if (decimals == 0) return fmt::format("{}", static_cast<long long>(std::llround(value)));
    return fmt::format("{:.{}f}", value, decimals);
}

// Whole values print without a decimal point and others with one decimal, so 3.0 reads "3" and
// 2.25 is cut to one place. The tolerance lets a sum such as 2.9999999999 count as whole.
std::string Number(double value) {
    if (std::fabs(value - std::round(value)) < 1e-9)
        return fmt::format("{}", static_cast<long long>(std::round(value)));
    return fmt::format("{:.1f}", value);
}

// Rounds to whole seconds, then drops the seconds beyond the minute: 3725 gives "1:02". Hours do
// not wrap at a day, so 90000 gives "25:00".
std::string Clock(double seconds) {
    const long long whole = std::llround(seconds);
    return fmt::format("{}:{:02}", whole / 3600, whole / 60 % 60);
}

// The vectors are parallel: entry k of y, low and high belongs to entry k of x. Plot stops at the
// shortest one it needs, so a missing band simply is not drawn. The field order matters too,
// because GroupLine and ReportHtml fill this struct by position.
struct Line {
    std::string label;
    std::string color;
    std::string dash;  // SVG dash pattern; empty for a solid line
    std::vector<double> x, y;
    std::vector<double> low, high;  // the band around the line (several seeds); empty for none
    // Draws a dot on each point, for a chart where every point is an event of its own and not a
    // sample of a curve.
    bool markers = false;
};

// Six colours for the strategies, three dash patterns for the content folders.
const char* const kColors[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b"};
const char* const kDashes[] = {"", "7 4", "2 3"};

// The index wraps, so a seventh strategy takes the first colour again. The bottleneck chart uses
// the same palette for its causes, where a colour has nothing to do with a strategy.
std::string ColorOf(size_t i) {
    return kColors[i % std::size(kColors)];
}
// Index 0 is the empty pattern, so the first content folder gets solid lines; a fourth folder
// would be solid again.
std::string DashOf(size_t i) {
    return kDashes[i % std::size(kDashes)];
}

// One line chart as an inline SVG element named by data-series; its legend below it, in as many
// rows as it needs.
std::string Plot(const std::string& series, const std::string& title, const std::string& xLabel,
                 const std::string& yLabel, const std::vector<Line>& lines) {
    // Sizes in SVG units. The left margin holds the y labels, and the axis strip below the plot
    // holds the x tick labels and the axis title.
    constexpr double width = 1100, plotH = 260, left = 64, right = 24, top = 34, axis = 44;
    constexpr double legendColumn = 260, legendRow = 18;
    const double plotW = width - left - right;
    // 1036 units of room over 260 per entry gives 3 legend columns, the fraction being dropped.
    const size_t columns = static_cast<size_t>((width - left) / legendColumn);
    // Rounds up: 7 lines in 3 columns need 3 rows. The height below grows with the rows, so the
    // legend does not run out of the picture.
    const size_t rows = (lines.size() + columns - 1) / columns;
    const double height = top + plotH + axis + static_cast<double>(rows) * legendRow + 8;
    // Both axes start at 0, so only the largest values have to be found.
    double maxX = 0, maxY = 0;
    for (const Line& line : lines) {
        for (double v : line.x) maxX = std::max(maxX, v);
        for (double v : line.y) maxY = std::max(maxY, v);
        // The top of a band can lie well above the median line and would leave the plot if only y
        // were measured. The low edge needs no look, as it is never above the high one.
        for (double v : line.high) maxY = std::max(maxY, v);
    }
    const double stepX = TickStep(maxX), stepY = TickStep(maxY);
    // Extends the axis to a whole number of steps: a maximum of 24 with step 5 ends at 25. The
    // 1e-9 stops rounding noise from adding an empty step, and the lower bound of one step keeps
    // px and py from dividing by zero.
    maxX = std::max(stepX, std::ceil(maxX / stepX - 1e-9) * stepX);
    maxY = std::max(stepY, std::ceil(maxY / stepY - 1e-9) * stepY);
    auto px = [&](double v) { return left + v / maxX * plotW; };
    // SVG y grows downwards, so the value is subtracted from the bottom edge: 0 lands at 294 and
    // maxY at 34.
    auto py = [&](double v) { return top + plotH - v / maxY * plotH; };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" data-series=\"{}\" width=\"{}\" height=\"{:.0f}\" viewBox=\"0 0 {} "
        "{:.0f}\">\n",
        series, width, height, width, height);
    svg += fmt::format("<text x=\"{}\" y=\"20\" class=\"title\">{}</text>\n", left, Escape(title));
    // The quotient is whole in theory but may come out as 4.9999999, so it is rounded and not
    // truncated, which would lose the last tick.
    const int ticksX = static_cast<int>(std::llround(maxX / stepX)),
              ticksY = static_cast<int>(std::llround(maxY / stepY));
    // Positions come from an integer times the step and not from repeated adding, so no error
    // builds up along the axis.
    for (int i = 0; i <= ticksX; ++i)
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{0:.1f}\" y2=\"{2:.1f}\" class=\"grid\"/>"
            "<text x=\"{0:.1f}\" y=\"{3:.1f}\" class=\"tick x\" text-anchor=\"middle\">{4}</text>\n",
            px(i * stepX), top, top + plotH, top + plotH + 16, TickLabel(i * stepX, stepX));
    for (int i = 0; i <= ticksY; ++i)
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{2:.1f}\" y2=\"{1:.1f}\" class=\"grid\"/>"
            "<text x=\"{3:.1f}\" y=\"{4:.1f}\" class=\"tick y\" text-anchor=\"end\">{5}</text>\n",
            left, py(i * stepY), left + plotW, left - 6, py(i * stepY) + 4, TickLabel(i * stepY, stepY));
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"axis\" text-anchor=\"middle\">{}</text>\n",
                       left + plotW / 2, top + plotH + 34, Escape(xLabel));
    svg += fmt::format(
        "<text x=\"14\" y=\"{0:.1f}\" class=\"axis\" text-anchor=\"middle\" transform=\"rotate(-90 14 "
        "{0:.1f})\">{1}</text>\n",
        top + plotH / 2, Escape(yLabel));
    // All bands are drawn before the first line, because SVG paints in document order and a later
    // band would tint the lines under it.
    for (const Line& line : lines) {
        // A line without a band has empty low and high, which makes n 0 and skips it.
        const size_t n = std::min(line.x.size(), std::min(line.low.size(), line.high.size()));
        if (n == 0) continue;
        std::string points;
        // The outline runs along the high edge from left to right and then back along the low
        // edge, so the polygon closes without crossing itself.
        for (size_t k = 0; k < n; ++k) points += fmt::format("{:.1f},{:.1f} ", px(line.x[k]), py(line.high[k]));
        // The index is unsigned, so it is tested before it is lowered: the body sees n-1 down to 0
        // and the loop ends without using a wrapped value.
        for (size_t k = n; k-- > 0;)
            points += fmt::format("{:.1f},{:.1f}{}", px(line.x[k]), py(line.low[k]), k ? " " : "");
        svg +=
            fmt::format("<polygon class=\"band\" fill=\"{}\" points=\"{}\"><title>{} (min to max)</title></polygon>\n",
                        line.color, points, Escape(line.label));
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        std::string points;
        for (size_t k = 0; k < line.x.size() && k < line.y.size(); ++k)
            points += fmt::format("{}{:.1f},{:.1f}", k ? " " : "", px(line.x[k]), py(line.y[k]));
        // Holds the whole attribute with its leading space, or nothing for a solid line, so that
        // the curve and its legend sample share one pattern.
        const std::string dash = line.dash.empty() ? "" : fmt::format(" stroke-dasharray=\"{}\"", line.dash);
        svg += fmt::format(
            "<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\"{} points=\"{}\"><title>{}</title></polyline>\n",
            line.color, dash, points, Escape(line.label));
        if (line.markers)
            for (size_t k = 0; k < line.x.size() && k < line.y.size(); ++k)
                svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"2.5\" fill=\"{}\"/>", px(line.x[k]),
                                   py(line.y[k]), line.color);
        const size_t column = i % columns, row = i / columns;
        const double lx = left + static_cast<double>(column) * legendColumn;
        const double ly = top + plotH + axis + static_cast<double>(row) * legendRow + 8;
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{2:.1f}\" y2=\"{1:.1f}\" stroke=\"{3}\" stroke-width=\"2\"{4}/>"
            "<text x=\"{5:.1f}\" y=\"{6:.1f}\" class=\"legend\">{7}</text>\n",
            lx, ly, lx + 28, line.color, dash, lx + 34, ly + 4, Escape(line.label));
    }
    svg += "</svg>\n";
    return svg;
}

// The runs of one strategy on one content, one per seed.
struct Group {
    // Content and strategy together are the key that Groups matches on; label is what the reader
    // sees.
    std::string content, strategy, label;
    // Indices and not values: color is the strategy's place among the strategies, dash the
    // content's place among the report's contents.
    size_t color = 0, dash = 0;
    // Borrowed pointers into the report's runs. They hold only while that report lives and its run
    // list is not changed.
    std::vector<const RunRecord*> runs;
};

// Two passes: the first fixes the order of the strategies, the second sorts the runs into groups.
// Groups appear in the order of their first run, and the charts and tables keep that order.
std::vector<Group> Groups(const Report& report) {
    std::vector<Group> groups;
    std::vector<std::string> strategies;
    for (const RunRecord& run : report.runs)
        if (std::find(strategies.begin(), strategies.end(), run.strategy) == strategies.end())
            strategies.push_back(run.strategy);
    // The content is named in a label only when there is something to tell apart.
    const bool severalContents = report.contents.size() > 1;
    for (const RunRecord& run : report.runs) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const Group& g) { return g.content == run.content && g.strategy == run.strategy; });
        if (it == groups.end()) {
            Group group{run.content, run.strategy, run.strategy, 0, 0, {}};
            if (severalContents) group.label += " on " + run.content;
            // Taken from the strategy and not from the group's number, so one strategy keeps its
            // colour on each content and only the dash differs.
            group.color =
                static_cast<size_t>(std::find(strategies.begin(), strategies.end(), run.strategy) - strategies.begin());
            const auto content = std::find(report.contents.begin(), report.contents.end(), run.content);
            group.dash = static_cast<size_t>(content - report.contents.begin());
            groups.push_back(group);
            // The push may move the vector's storage, which makes the iterator from the search
            // useless, so it is set anew before the run is added.
            it = groups.end() - 1;
        }
        it->runs.push_back(&run);
    }
    return groups;
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: 1, 2, 4, 10 gives
// 3. An empty list gives 0, so a caller that must tell "no values" from 0 checks first.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The group's line: the median over its seeds at each sample, with the min-max band when it
// has more than one seed.
template <typename Get>
Line GroupLine(const Group& group, const std::string& label, Get get) {
    Line line{label, ColorOf(group.color), DashOf(group.dash), {}, {}, {}, {}, false};
    // The line ends with the shortest run, so each median is taken over all the seeds. Otherwise
    // it could jump where one seed drops out.
    size_t samples = std::numeric_limits<size_t>::max();
    for (const RunRecord* run : group.runs) samples = std::min(samples, run->time.size());
    // Without runs the minimum would still be the largest size_t and the loop would read from a
    // run that is not there.
    if (group.runs.empty()) samples = 0;
    for (size_t k = 0; k < samples; ++k) {
        std::vector<double> values;
        for (const RunRecord* run : group.runs) values.push_back(get(*run, k));
        // The first run's clock stands for all of them, so the seeds of a group need the same
        // sample times. Seconds become hours here.
        line.x.push_back(group.runs.front()->time[k] / 3600.0);
        line.y.push_back(Median(values));
        // With one seed low and high stay empty, which tells Plot to draw no band.
        if (group.runs.size() > 1) {
            line.low.push_back(*std::min_element(values.begin(), values.end()));
            line.high.push_back(*std::max_element(values.begin(), values.end()));
        }
    }
    return line;
}

// A name the run never recorded and a sample past the end of its series both read as 0, so the
// curves need no special case for them.
double SeriesAt(const std::map<std::string, std::vector<double>>& series, const std::string& name, size_t k) {
    auto it = series.find(name);
    return it != series.end() && k < it->second.size() ? it->second[k] : 0.0;
}

// Adds the levels of all buildings at sample k; a building whose series is shorter than k adds 0.
int AllLevels(const RunRecord& run, size_t k) {
    int total = 0;
    for (const std::vector<int>& building : run.buildingLevels) total += k < building.size() ? building[k] : 0;
    return total;
}

// Levels built by `seconds`, or -1 when the run is shorter.
int LevelsBy(const RunRecord& run, double seconds) {
    // The small tolerance accepts a last sample that falls just short of the mark through
    // rounding. Spread leaves out the runs that answer -1, so a short run does not pull the median
    // down.
    if (run.time.empty() || run.time.back() + 1e-6 < seconds) return -1;
    int count = 0;
    for (const LevelRecord& level : run.levelRecords) count += level.kind == "build" && level.time <= seconds + 1e-6;
    return count;
}

// When the tower reached `level`, or -1.
double TowerAt(const RunRecord& run, int level) {
    // The level records come first because they carry the exact completion time. The comparison is
    // "at least", so a jump past a level still counts as reaching it; the first match is the
    // earliest as long as the records are in time order.
    for (const LevelRecord& record : run.levelRecords)
        if (record.kind == "build" && record.level >= level && !run.towerName.empty() && record.name == run.towerName)
            return record.time;
    // Covers a tower level that has no record of its own, or a run without a tower name. The
    // answer is then only as fine as the sampling, since it is the time of the first sample
    // showing the level.
    for (size_t k = 0; k < run.time.size() && k < run.towerLevel.size(); ++k)
        if (run.towerLevel[k] >= level) return run.time[k];
    return -1;
}

// "12" for one seed, "12 (10-15)" for several: the median and the range.
template <typename F>
std::string Spread(const Group& group, F value, bool clock = false) {
    // Negative results mean "no answer" and are dropped, so any measure passed in must be 0 or
    // more when it has one. The returned text is finished HTML with entities in it and must not go
    // through Escape.
    std::vector<double> values;
    for (const RunRecord* run : group.runs)
        if (const double v = value(*run); v >= 0) values.push_back(v);
    if (values.empty()) return "&#8212;";
    auto show = [clock](double v) { return clock ? Clock(v) : Number(v); };
    // Asks for the number of runs and not of values, so that one answer out of several seeds still
    // gets its "in 1 of 3" below.
    if (group.runs.size() == 1) return show(values.front());
    std::string text = show(Median(values));
    const double lo = *std::min_element(values.begin(), values.end()),
                 hi = *std::max_element(values.begin(), values.end());
    // Equal ends would only repeat the median, so the range is left out when the seeds agree.
    if (lo != hi) text += " (" + show(lo) + "&#8211;" + show(hi) + ")";
    if (values.size() < group.runs.size()) text += fmt::format(" in {} of {}", values.size(), group.runs.size());
    return text;
}

// The level at the last sample, or 0 for a run without samples.
int FinalTower(const RunRecord& run) {
    return run.towerLevel.empty() ? 0 : run.towerLevel.back();
}

// Counts only completed building levels; upgrades share the same list and are told apart by kind.
int LevelsBuilt(const RunRecord& run) {
    int count = 0;
    for (const LevelRecord& level : run.levelRecords) count += level.kind == "build";
    return count;
}

std::string MilestoneTable(const Report& report, const std::vector<Group>& groups) {
    // The best final tower of all runs sets the number of tower columns, so each row has the same
    // cells even if its own group never got that far.
    int topTower = 0;
    for (const RunRecord& run : report.runs) topTower = std::max(topTower, FinalTower(run));
    std::vector<double> marks;
    // Only marks within the report's length get a column: a 12 hour report shows 1 and 10 but not
    // 24.
    for (double hours : {1.0, 10.0, 24.0})
        if (hours <= report.hours + 1e-9) marks.push_back(hours);
    std::string html =
        "<h2>Milestones</h2>\n<table class=\"milestones\">\n<tr><th>strategy</th><th>seeds</th>"
        "<th>tower level</th><th>levels built</th><th>upgrades bought</th><th>food on upgrades</th>"
        "<th>tutorial goals</th><th>workers</th>";
    for (double hours : marks) html += fmt::format("<th>levels at {} h</th>", Number(hours));
    for (int level = 2; level <= topTower; ++level) html += fmt::format("<th>tower {}</th>", level);
    html += "</tr>\n";
    for (const Group& group : groups) {
        // Goals are shown for the tutorial strategy alone; the other rows get a dash in that
        // column.
        const bool tutorial = group.strategy == StrategyName(Strategy::Tutorial);
        html += fmt::format(
            "<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td>",
            Escape(group.label), group.runs.size(), Spread(group, [](const RunRecord& r) { return FinalTower(r); }),
            Spread(group, [](const RunRecord& r) { return LevelsBuilt(r); }),
            Spread(group,
                   [](const RunRecord& r) {
                       int n = 0;
                       for (const LevelRecord& l : r.levelRecords) n += l.kind == "upgrade";
                       return n;
                   }),
            Spread(group,
                   [](const RunRecord& r) { return r.foodSpentOnUpgrades.empty() ? 0 : r.foodSpentOnUpgrades.back(); }),
            tutorial ? Spread(group, [](const RunRecord& r) { return static_cast<double>(r.tutorialGoals); }) +
                           fmt::format(" of {}", TutorialGoals().size())
                     : std::string("&#8212;"),
            Spread(group, [](const RunRecord& r) { return r.workers.empty() ? 0 : r.workers.back(); }));
        // These two loops must run over the same marks and levels as the header loops above, or
        // the cells slip under the wrong headings.
        for (double hours : marks)
            html += "<td>" + Spread(group, [hours](const RunRecord& r) { return LevelsBy(r, hours * 3600); }) + "</td>";
        for (int level = 2; level <= topTower; ++level)
            html += "<td>" +
                    Spread(
                        group, [level](const RunRecord& r) { return TowerAt(r, level); }, true) +
                    "</td>";
        html += "</tr>\n";
    }
    return html +
           "</table>\n<p class=\"note\">One seed: the value. Several: the median and the range (min&#8211;max); "
           "tower columns are the game time (h:mm) the tower reached that level.</p>\n";
}

// One line per other content: how it plays beside the shipped one (medians over seeds and
// strategies).
std::string ContentSummary(const Report& report, const std::vector<Group>& groups) {
    // With a single content there is nothing to compare and the section vanishes. Otherwise the
    // first entry is the baseline for each of the others.
    if (report.contents.size() < 2) return {};
    // Pools the runs of all strategies on one content before taking the median, so a strategy with
    // more runs weighs more.
    auto medianOf = [&](const std::string& content, auto value) {
        std::vector<double> values;
        for (const Group& group : groups)
            if (group.content == content)
                for (const RunRecord* run : group.runs)
                    if (const double v = value(*run); v >= 0) values.push_back(v);
        // Median would turn an empty list into 0, which reads like a real time or level; -1 lets
        // the tower times below show a dash.
        return values.empty() ? -1.0 : Median(values);
    };
    auto levels = [](const RunRecord& r) { return static_cast<double>(LevelsBuilt(r)); };
    auto tower = [](const RunRecord& r) { return static_cast<double>(FinalTower(r)); };
    std::string html = "<h2>Content compared</h2>\n<ul class=\"contents\">\n";
    const std::string& shipped = report.contents.front();
    for (size_t i = 1; i < report.contents.size(); ++i) {
        const std::string& other = report.contents[i];
        std::string line = fmt::format(
            "<li><b>{}</b> against {}: levels at the end {} &#8594; {}, tower level {} &#8594; {}", Escape(other),
            Escape(shipped), Number(medianOf(shipped, levels)), Number(medianOf(other, levels)),
            Number(medianOf(shipped, tower)), Number(medianOf(other, tower)));
        // The cast drops a half: medians of 3 and 3.5 list the towers up to level 3.
        const int top = static_cast<int>(std::max(medianOf(shipped, tower), medianOf(other, tower)));
        for (int level = 2; level <= top; ++level) {
            // Only runs that reached the level have a time, so this is the median among those and
            // says nothing of how many failed to get there.
            const double a = medianOf(shipped, [level](const RunRecord& r) { return TowerAt(r, level); });
            const double b = medianOf(other, [level](const RunRecord& r) { return TowerAt(r, level); });
            line += fmt::format(", tower {} at {} &#8594; {}", level, a < 0 ? "&#8212;" : Clock(a),
                                b < 0 ? "&#8212;" : Clock(b));
        }
        html += line + " (medians)</li>\n";
    }
    return html + "</ul>\n";
}

// Per group, how many levels waited most on each resource or on the build time.
std::string BottleneckPlot(const std::vector<Group>& groups) {
    // This order sets the colours, the order of the segments and the legend. The names are looked
    // up as they stand in waitedOn, so they must match it exactly.
    std::vector<std::string> causes = StoredResourceNames();
    causes.emplace_back("build time");
    constexpr double width = 1100, left = 220, barH = 14, gap = 10, top = 40;
    // Starts at 1 and not 0 because the widths are divided by it, and there may be no levels at
    // all.
    double most = 1;
    std::vector<std::map<std::string, double>> counts;
    for (const Group& group : groups) {
        std::map<std::string, double> count;
        // Each level adds one over the number of seeds, which yields an average per run: 6 levels
        // with the same cause over 3 seeds count as 2.
        for (const RunRecord* run : group.runs)
            for (const LevelRecord& level : run->levelRecords)
                if (level.kind == "build") count[level.waitedOn] += 1.0 / static_cast<double>(group.runs.size());
        double total = 0;
        for (const auto& [cause, n] : count) total += n;
        // One scale for all groups: the longest bar fills the plot's width and the others can be
        // compared with it by eye.
        most = std::max(most, total);
        counts.push_back(count);
    }
    const double height = top + static_cast<double>(groups.size()) * (barH + gap) + 40;
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" data-series=\"bottlenecks\" width=\"{}\" height=\"{:.0f}\" "
        "viewBox=\"0 0 {} {:.0f}\">\n<text x=\"10\" y=\"20\" class=\"title\">What the levels waited on most (levels "
        "per run)</text>\n",
        width, height, width, height);
    const double plotW = width - left - 30;
    for (size_t g = 0; g < groups.size(); ++g) {
        const double y = top + static_cast<double>(g) * (barH + gap);
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"legend\" text-anchor=\"end\">{}</text>", left - 8,
                           y + barH - 3, Escape(groups[g].label));
        double x = left;
        // Segments are laid end to end, x moving on by each width; causes that held back no level
        // are passed over.
        for (size_t c = 0; c < causes.size(); ++c) {
            auto it = counts[g].find(causes[c]);
            if (it == counts[g].end() || it->second <= 0) continue;
            const double w = it->second / most * plotW;
            svg += fmt::format(
                "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{}\" fill=\"{}\"><title>{}: {} "
                "levels</title></rect>",
                x, y, w, barH, ColorOf(c), Escape(causes[c]), Number(it->second));
            x += w;
        }
        svg += "\n";
    }
    const double ly = height - 16;
    // One entry every 130 units, in the same colours as the segments. The name is changed for
    // display only after the colour has been chosen by index.
    for (size_t c = 0; c < causes.size(); ++c)
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"12\" height=\"12\" fill=\"{}\"/><text x=\"{:.1f}\" "
            "y=\"{:.1f}\" class=\"legend\">{}</text>\n",
            left + static_cast<double>(c) * 130, ly - 10, ColorOf(c), left + static_cast<double>(c) * 130 + 16, ly,
            Escape(causes[c] == "Eat" ? "Food" : causes[c]));
    return svg + "</svg>\n";
}

// One row per entry NoEffect returns for a run, seeds listed separately. With no rows a sentence
// takes the table's place, so the reader sees that the check was made.
std::string NoEffectTable(const Report& report) {
    std::string rows;
    for (const RunRecord& run : report.runs)
        for (const LevelRecord& level : NoEffect(run))
            rows += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>\n",
                                Escape(run.strategy), Escape(run.content), run.seed, level.kind, Escape(level.name),
                                level.level);
    if (rows.empty()) return "<h2>Changed nothing</h2>\n<p>Every level and upgrade bought changed something.</p>\n";
    return "<h2>Changed nothing</h2>\n<table class=\"noeffect\">\n<tr><th>strategy</th><th>content</th><th>seed</th>"
           "<th>kind</th><th>name</th><th>level</th></tr>\n" +
           rows + "</table>\n";
}

// Rewards watched and the visitor's times away, one row per run that has any.
std::string RewardsAndAwayTable(const Report& report) {
    std::string rows;
    for (const RunRecord& run : report.runs) {
        std::map<std::string, int> watched;
        int refused = 0;
        for (const PlayEvent& event : run.events)
            if (event.what == "reward") {
                // A reward event with level 1 counts as watched; any other level goes to the
                // column for requests that got no video.
                if (event.level == 1)
                    ++watched[event.name];
                else
                    ++refused;
            }
        double closed = 0, played = 0;
        std::map<std::string, int> gained;
        for (const AwayRecord& away : run.away) {
            closed += away.closedSeconds;
            played += away.playedSeconds;
            for (const auto& [name, count] : away.gained) gained[name] += count;
        }
        // A run with neither rewards nor visits gets no row, and when no run has one the whole
        // section is left out.
        if (watched.empty() && refused == 0 && run.visits == 0) continue;
        std::string rewards;
        // The fixed list sets the order of the cell. Testing with count first keeps the lookup
        // from adding rewards with a zero.
        for (const char* name : {"x2", "+1 orc", "airplane", "cow"})
            if (watched.count(name))
                rewards += fmt::format("{}{} {}", rewards.empty() ? "" : ", ", name, watched[name]);
        std::string stored;
        // The lookup adds a zero entry for a resource that was not gained, which does no harm here
        // as the map is local and zeros are skipped.
        for (const std::string& name : StoredResourceNames())
            if (gained[name] > 0)
                stored +=
                    fmt::format("{}+{} {}", stored.empty() ? "" : ", ", gained[name], name == "Eat" ? "Food" : name);
        rows += fmt::format(
            "<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>\n",
            Escape(run.strategy), Escape(run.content), run.seed, Escape(rewards.empty() ? "-" : rewards), refused,
            run.visits, run.visits ? fmt::format("{} of {}", Number(played / 3600.0), Number(closed / 3600.0)) : "-",
            Escape(stored.empty() ? "-" : stored));
    }
    if (rows.empty()) return {};
    return "<h2>Rewards and time away</h2>\n<table class=\"rewards\">\n<tr><th>strategy</th><th>content</th>"
           "<th>seed</th><th>rewards watched</th><th>asked, no video</th><th>visits</th>"
           "<th>hours away played of closed</th><th>stored while away</th></tr>\n" +
           rows + "</table>\n";
}

}  // namespace

// Works in two stages: it first turns the groups into chart lines, then appends the sections in
// reading order. The groups point into the report passed in, which has to stay unchanged until the
// page is done.
std::string ReportHtml(const Report& report) {
    const std::vector<Group> groups = Groups(report);
    // Each list gets one line per group in the same order, so the legends read alike from chart to
    // chart.
    std::vector<Line> tower, levels, gaps;
    std::map<std::string, std::vector<Line>> stored, income, shares;
    for (const Group& group : groups) {
        tower.push_back(GroupLine(group, group.label, [](const RunRecord& r, size_t k) {
            return k < r.towerLevel.size() ? static_cast<double>(r.towerLevel[k]) : 0.0;
        }));
        levels.push_back(GroupLine(group, group.label,
                                   [](const RunRecord& r, size_t k) { return static_cast<double>(AllLevels(r, k)); }));
        for (const std::string& name : StoredResourceNames()) {
            // Capturing the name by reference is enough because GroupLine calls the function
            // before it returns and does not keep it.
            stored[name].push_back(GroupLine(group, group.label, [&name](const RunRecord& r, size_t k) {
                auto it = r.stored.find(name);
                return it != r.stored.end() && k < it->second.size() ? static_cast<double>(it->second[k]) : 0.0;
            }));
            income[name].push_back(GroupLine(
                group, group.label, [&name](const RunRecord& r, size_t k) { return SeriesAt(r.income, name, k); }));
        }
        for (const std::string& name : WorkerActivityNames())
            shares[name].push_back(GroupLine(group, group.label, [&name](const RunRecord& r, size_t k) {
                // The shares are fractions of the workers' time; the chart's axis is in percent.
                return SeriesAt(r.timeShares, name, k) * 100.0;
            }));
        // The first seed's levels, one after another.
        Line gap{group.label, ColorOf(group.color), DashOf(group.dash), {}, {}, {}, {}, true};
        // Starting at 0 measures the first level from the start of the game: levels completed at
        // 300 and 900 seconds give gaps of 5 and 10 minutes.
        double previous = 0;
        // Taking the front run relies on Groups, which creates a group only for a run that it then
        // adds.
        for (const LevelRecord& level : group.runs.front()->levelRecords) {
            // Upgrades are passed over without touching the previous time, so a gap always spans
            // from one building level to the next.
            if (level.kind != "build") continue;
            // The size before the push plus one numbers the levels from 1, leaving out the
            // upgrades.
            gap.x.push_back(static_cast<double>(gap.x.size() + 1));
            gap.y.push_back((level.time - previous) / 60.0);
            previous = level.time;
        }
        gaps.push_back(gap);
    }

    std::string strategies, seeds;
    for (const Group& group : groups)
        if (strategies.find(group.strategy) == std::string::npos)
            strategies += (strategies.empty() ? "" : ", ") + group.strategy;
    for (uint64_t seed : report.seeds) seeds += (seeds.empty() ? "" : ", ") + std::to_string(seed);
    std::string contents;
    for (const std::string& content : report.contents) contents += (contents.empty() ? "" : ", ") + content;
    // The class names in this style sheet are the ones the chart and table functions write, so a
    // rename has to be made in both places. The print rule keeps a chart or table from being split
    // across pages where it fits on one.
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
        "<title>Quillstead balance report</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 24px; color: #222; max-width: 1120px; }\n"
        "svg { display: block; margin: 16px 0; background: #fff; border: 1px solid #ddd; max-width: 100%; height: "
        "auto; }\n"
        ".title { font-size: 15px; font-weight: bold; } .tick, .legend { font-size: 12px; }\n"
        ".axis { font-size: 12px; } .grid { stroke: #eee; } .band { fill-opacity: 0.15; stroke: none; }\n"
        "table { border-collapse: collapse; margin: 8px 0; } td, th { border: 1px solid #ccc; padding: 2px 8px; "
        "text-align: right; }\n td:first-child { text-align: left; } .note { font-size: 12px; color: #555; }\n"
        "@media print { body { margin: 0; } svg, table { break-inside: avoid; } }\n"
        "</style>\n</head>\n<body>\n";
    // The joined lists hold raw names and are escaped once, here.
    html += fmt::format("<h1>Balance report</h1>\n<p>{} h of game time; seeds {}; strategies: {}; content: {}.</p>\n",
                        Number(report.hours), Escape(seeds), Escape(strategies), Escape(contents));
    html += ContentSummary(report, groups);
    html += MilestoneTable(report, groups);
    html += RewardsAndAwayTable(report);
    const std::string hours = "hours of game time";
    // Added to the titles of the charts made by GroupLine, so that the shaded area is explained
    // only when several seeds were asked for.
    const std::string bandNote = report.seeds.size() > 1 ? " (median of the seeds, band: min to max)" : "";
    html += Plot("tower", "Tower level" + bandNote, hours, "tower level", tower);
    html += Plot("levels", "Levels built, all buildings" + bandNote, hours, "levels", levels);
    // The data-series name keeps the resource's raw name while the title shows the reader's word
    // for it, so anything that looks up a chart must use the raw one.
    for (const std::string& name : StoredResourceNames()) {
        const std::string shown = name == "Eat" ? "Food" : name;
        html += Plot("stored-" + name, shown + " in storages" + bandNote, hours, "units", stored[name]);
    }
    for (const std::string& name : StoredResourceNames()) {
        const std::string shown = name == "Eat" ? "Food" : name;
        html +=
            Plot("income-" + name, shown + " gathered per minute" + bandNote, hours, "units per minute", income[name]);
    }
    // Needs a text for each name WorkerActivityNames returns: the lookup below uses at, which
    // throws for a name that is not here. A new activity therefore needs an entry in this map.
    const std::map<std::string, std::string> activity = {{"construction", "gathering and carrying for a construction"},
                                                         {"walking", "walking for a construction"},
                                                         {"building", "in the build animation"},
                                                         {"waiting", "waiting at a site for units"},
                                                         {"idle", "idle, nothing ordered"}};
    for (const std::string& name : WorkerActivityNames())
        html += Plot("share-" + name, "Workers' time: " + activity.at(name) + bandNote, hours, "% of the workers' time",
                     shares[name]);
    html += BottleneckPlot(groups);
    // Carries no note on medians, because these lines come from one run per group; the n-th level
    // may be a different building in each of them.
    html += Plot("level-gaps", "Time between levels (first seed)", "level completed (n-th)",
                 "minutes since the level before", gaps);
    html += NoEffectTable(report);
    html += "</body>\n</html>\n";
    return html;
}

}  // namespace App::Sim
