#include "app/sim/SimReport.hpp"

#include "game/types/ResourceType.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace App::Sim {

namespace {

using Json = nlohmann::ordered_json;

// Times to the hundredth of a second: frame times are thirtieths, and the text stays short.
double Rounded(double seconds) {
    return std::round(seconds * 100.0) / 100.0;
}

Json RunJson(const RunRecord& run) {
    Json out;
    out["strategy"] = run.strategy;
    out["resumed"] = run.resumed;
    out["buildings"] = run.buildings;
    Json series;
    Json times = Json::array();
    for (double t : run.time) times.push_back(Rounded(t));
    series["time"] = times;
    series["towerLevel"] = run.towerLevel;
    Json levels = Json::object();
    for (size_t i = 0; i < run.buildings.size() && i < run.buildingLevels.size(); ++i)
        levels[run.buildings[i]] = run.buildingLevels[i];
    series["buildingLevels"] = levels;
    Json stored = Json::object();
    for (const std::string& name : StoredResourceNames()) {
        auto it = run.stored.find(name);
        stored[name] = it != run.stored.end() ? it->second : std::vector<int>{};
    }
    series["stored"] = stored;
    series["workers"] = run.workers;
    series["foodSpentOnUpgrades"] = run.foodSpentOnUpgrades;
    out["series"] = series;

    Json levelEvents = Json::array(), upgrades = Json::array(), goals = Json::array(), tutorial = Json::array(),
         airdrops = Json::array();
    for (const PlayEvent& event : run.events) {
        const double t = Rounded(event.time);
        if (event.what == "build")
            levelEvents.push_back({{"time", t}, {"building", event.name}, {"level", event.level}});
        else if (event.what == "upgrade")
            upgrades.push_back({{"time", t}, {"upgrade", event.name}, {"level", event.level}});
        else if (event.what == "goal")
            goals.push_back({{"time", t}, {"step", event.name}, {"number", event.level}});
        else if (event.what == "tutorial")
            tutorial.push_back({{"time", t}, {"progress", event.level}});
        else if (event.what == "airdrop")
            airdrops.push_back({{"time", t}, {"resource", event.name}, {"left", event.level}});
    }
    out["levels"] = levelEvents;
    out["upgrades"] = upgrades;
    out["tutorialGoals"] = goals;
    // What a tutorial in the scene stored as its progress, when it changed.
    out["tutorialProgress"] = tutorial;
    // Airdrops the player owned, called in while a construction ran.
    out["airdrops"] = airdrops;
    return out;
}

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
    if (top <= 0) return 1;
    const double rough = top / 6.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough) return m * power;
    return 10 * power;
}

std::string Number(double value) {
    if (std::fabs(value - std::round(value)) < 1e-9)
        return fmt::format("{}", static_cast<long long>(std::round(value)));
    return fmt::format("{:.1f}", value);
}

struct Line {
    std::string label;
    std::string color;
    std::string dash;  // SVG dash pattern; empty for a solid line
    std::vector<double> x, y;
    bool markers = false;
};

const char* const kRunColors[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b"};
const char* const kRunDashes[] = {"", "6 3", "2 2", "8 3 2 3"};

std::string RunColor(size_t run) {
    return kRunColors[run % (sizeof(kRunColors) / sizeof(kRunColors[0]))];
}
std::string RunDash(size_t run) {
    return kRunDashes[run % (sizeof(kRunDashes) / sizeof(kRunDashes[0]))];
}

// One line chart as an inline SVG element named by data-series.
std::string Plot(const std::string& series, const std::string& title, const std::string& xLabel,
                 const std::string& yLabel, const std::vector<Line>& lines) {
    constexpr double width = 760, height = 360, left = 60, right = 190, top = 34, bottom = 46;
    const double plotW = width - left - right, plotH = height - top - bottom;
    double maxX = 0, maxY = 0;
    for (const Line& line : lines) {
        for (double v : line.x) maxX = std::max(maxX, v);
        for (double v : line.y) maxY = std::max(maxY, v);
    }
    const double stepX = TickStep(maxX), stepY = TickStep(maxY);
    maxX = std::max(stepX, std::ceil(maxX / stepX) * stepX);
    maxY = std::max(stepY, std::ceil(maxY / stepY) * stepY);
    auto px = [&](double v) { return left + v / maxX * plotW; };
    auto py = [&](double v) { return top + plotH - v / maxY * plotH; };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" data-series=\"{}\" width=\"{}\" height=\"{}\" viewBox=\"0 0 {} "
        "{}\">\n",
        series, width, height, width, height);
    svg += fmt::format("<text x=\"{}\" y=\"20\" class=\"title\">{}</text>\n", left, Escape(title));
    for (double v = 0; v <= maxX + 1e-9; v += stepX)
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{0:.1f}\" y2=\"{2:.1f}\" class=\"grid\"/>"
            "<text x=\"{0:.1f}\" y=\"{3:.1f}\" class=\"tick\" text-anchor=\"middle\">{4}</text>\n",
            px(v), top, top + plotH, top + plotH + 16, Number(v));
    for (double v = 0; v <= maxY + 1e-9; v += stepY)
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{2:.1f}\" y2=\"{1:.1f}\" class=\"grid\"/>"
            "<text x=\"{3:.1f}\" y=\"{4:.1f}\" class=\"tick\" text-anchor=\"end\">{5}</text>\n",
            left, py(v), left + plotW, left - 6, py(v) + 4, Number(v));
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"axis\" text-anchor=\"middle\">{}</text>\n",
                       left + plotW / 2, height - 8, Escape(xLabel));
    svg += fmt::format(
        "<text x=\"14\" y=\"{0:.1f}\" class=\"axis\" text-anchor=\"middle\" transform=\"rotate(-90 14 "
        "{0:.1f})\">{1}</text>\n",
        top + plotH / 2, Escape(yLabel));
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        std::string points;
        for (size_t k = 0; k < line.x.size() && k < line.y.size(); ++k)
            points += fmt::format("{}{:.1f},{:.1f}", k ? " " : "", px(line.x[k]), py(line.y[k]));
        const std::string dash = line.dash.empty() ? "" : fmt::format(" stroke-dasharray=\"{}\"", line.dash);
        svg += fmt::format(
            "<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\"{} points=\"{}\"><title>{}</title></polyline>\n",
            line.color, dash, points, Escape(line.label));
        if (line.markers)
            for (size_t k = 0; k < line.x.size() && k < line.y.size(); ++k)
                svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"2.5\" fill=\"{}\"/>", px(line.x[k]),
                                   py(line.y[k]), line.color);
        const double ly = top + 8 + static_cast<double>(i) * 18;
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{2:.1f}\" y2=\"{1:.1f}\" stroke=\"{3}\" stroke-width=\"2\"{4}/>"
            "<text x=\"{5:.1f}\" y=\"{6:.1f}\" class=\"legend\">{7}</text>\n",
            left + plotW + 12, ly, left + plotW + 36, line.color, dash, left + plotW + 42, ly + 4, Escape(line.label));
    }
    svg += "</svg>\n";
    return svg;
}

std::vector<double> Hours(const RunRecord& run) {
    std::vector<double> out;
    for (double t : run.time) out.push_back(t / 3600.0);
    return out;
}

template <typename T>
std::vector<double> AsDoubles(const std::vector<T>& values) {
    return std::vector<double>(values.begin(), values.end());
}

const char* const kResourceColors[] = {"#8c564b", "#7f7f7f", "#17becf", "#bcbd22"};

}  // namespace

const std::vector<std::string>& StoredResourceNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> stored;
        for (const ResourceTypeInfo& entry : StoredResourceTypes()) stored.emplace_back(entry.name);
        return stored;
    }();
    return names;
}

std::string ReportJson(const Report& report) {
    Json out;
    out["seed"] = report.seed;
    out["hours"] = report.hours;
    out["sampleSeconds"] = report.sampleSeconds;
    Json runs = Json::array();
    for (const RunRecord& run : report.runs) runs.push_back(RunJson(run));
    out["runs"] = runs;
    return out.dump(1) + "\n";
}

std::string ReportHtml(const Report& report) {
    const bool several = report.runs.size() > 1;
    auto label = [&](const RunRecord& run, const std::string& what) {
        return several ? run.strategy + ": " + what : what;
    };

    std::vector<Line> levels, resources, gaps;
    for (size_t r = 0; r < report.runs.size(); ++r) {
        const RunRecord& run = report.runs[r];
        const std::vector<double> hours = Hours(run);
        std::vector<double> total(run.time.size(), 0.0);
        for (const std::vector<int>& building : run.buildingLevels)
            for (size_t k = 0; k < building.size() && k < total.size(); ++k) total[k] += building[k];
        levels.push_back({label(run, "tower level"), RunColor(r), "", hours, AsDoubles(run.towerLevel)});
        levels.push_back({label(run, "all levels"), RunColor(r), "6 3", hours, total});
        for (size_t i = 0; i < StoredResourceNames().size(); ++i) {
            auto it = run.stored.find(StoredResourceNames()[i]);
            if (it == run.stored.end()) continue;
            resources.push_back({label(run, StoredResourceNames()[i] == "Eat" ? "Food" : StoredResourceNames()[i]),
                                 kResourceColors[i % std::size(kResourceColors)], RunDash(r), hours,
                                 AsDoubles(it->second)});
        }
        Line gap{run.strategy, RunColor(r), RunDash(r), {}, {}, true};
        double previous = 0;
        for (const PlayEvent& event : run.events) {
            if (event.what != "build") continue;
            gap.x.push_back(static_cast<double>(gap.x.size() + 1));
            gap.y.push_back((event.time - previous) / 60.0);
            previous = event.time;
        }
        gaps.push_back(gap);
    }

    std::string strategies;
    for (const RunRecord& run : report.runs) strategies += (strategies.empty() ? "" : ", ") + run.strategy;
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
        "<title>Quillstead balance report</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 24px; color: #222; }\n"
        "svg { display: block; margin: 16px 0; background: #fff; border: 1px solid #ddd; }\n"
        ".title { font-size: 15px; font-weight: bold; } .tick, .legend { font-size: 11px; }\n"
        ".axis { font-size: 12px; } .grid { stroke: #eee; }\n"
        "table { border-collapse: collapse; } td, th { border: 1px solid #ccc; padding: 2px 8px; text-align: right; }\n"
        "</style>\n</head>\n<body>\n";
    html += fmt::format("<h1>Balance report</h1>\n<p>{} h of game time, seed {}, strategies: {}.</p>\n",
                        Number(report.hours), report.seed, Escape(strategies));
    html +=
        "<table>\n<tr><th>strategy</th><th>tower level</th><th>levels built</th><th>upgrades bought</th>"
        "<th>food spent on upgrades</th><th>tutorial goals</th><th>workers</th></tr>\n";
    for (const RunRecord& run : report.runs) {
        int upgrades = 0, built = 0;
        for (const PlayEvent& event : run.events) {
            upgrades += event.what == "upgrade";
            built += event.what == "build";
        }
        html += fmt::format(
            "<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{} of {}</td><td>{}</td></tr>\n",
            Escape(run.strategy), run.towerLevel.empty() ? 0 : run.towerLevel.back(), built, upgrades,
            run.foodSpentOnUpgrades.empty() ? 0 : run.foodSpentOnUpgrades.back(), run.tutorialGoals,
            TutorialGoals().size(), run.workers.empty() ? 0 : run.workers.back());
    }
    html += "</table>\n";
    html += Plot("levels", "Levels over time", "hours of game time", "level", levels);
    html += Plot("resources", "Stored resources over time", "hours of game time", "units in storages", resources);
    html += Plot("level-gaps", "Time between levels", "level completed (n-th)", "minutes since the level before", gaps);
    html += "</body>\n</html>\n";
    return html;
}

bool WriteReport(const Report& report, const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error)) {
        std::fprintf(stderr, "quillstead: simulate: the report folder %s cannot be used: %s\n", folder.c_str(),
                     error ? error.message().c_str() : "not a folder");
        return false;
    }
    const std::pair<const char*, std::string> files[] = {{"report.json", ReportJson(report)},
                                                         {"report.html", ReportHtml(report)}};
    for (const auto& [name, text] : files) {
        const fs::path path = fs::path(folder) / name;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        if (!file) {
            std::fprintf(stderr, "quillstead: simulate: %s could not be written\n", path.string().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace App::Sim
