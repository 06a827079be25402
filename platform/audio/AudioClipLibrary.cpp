/*
 * Maps names to clips that are either ready or still recipes. Find, Get and Preload all go through
 * Make, which runs a recipe on first need and keeps its result in the entry. Program-wide recipe
 * sets are held in one static list, and a library receives them only when RegisterStartupRecipes
 * is called on it.
 */
#include "platform/audio/AudioClipLibrary.hpp"

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Log.hpp"

namespace Platform {

bool AudioClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return false;
    // Copy the name first, as the clip that owns it is moved into the entry below.
    std::string name = clip->Name();
    if (_entries.count(name)) {
        Log::Error("Audio clip library already has a clip named \"" + name + "\"");
        return false;
    }
    _entries.emplace(std::move(name), Entry{std::move(clip), nullptr});
    return true;
}

bool AudioClipLibrary::Register(const std::string& name, Recipe recipe) {
    if (_entries.count(name)) {
        Log::Error("Audio clip library already has a clip named \"" + name + "\"");
        return false;
    }
    _entries.emplace(name, Entry{nullptr, std::move(recipe)});
    return true;
}

bool AudioClipLibrary::Has(std::string_view name) const {
    return _entries.find(name) != _entries.end();
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) {
    auto it = _entries.find(name);
    return it == _entries.end() ? nullptr : Make(it->second);
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Get(std::string_view name) {
    auto it = _entries.find(name);
    if (it == _entries.end()) {
        Log::Warning("No audio clip named \"" + std::string(name) + "\"");
        return nullptr;
    }
    return Make(it->second);
}

// Names come out sorted, from the map's order, and include recipes not yet made; listing them
// makes nothing.
std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : _entries) names.push_back(name);
    return names;
}

namespace {

std::vector<AudioClipLibrary::RecipeSet>& StartupRecipes() {
    // Created on first use, so recipe sets can be added even during static initialisation of other
    // source files.
    static std::vector<AudioClipLibrary::RecipeSet> recipes;
    return recipes;
}

}  // namespace

void AudioClipLibrary::AddStartupRecipes(RecipeSet recipes) {
    StartupRecipes().push_back(std::move(recipes));
}

void AudioClipLibrary::RegisterStartupRecipes() {
    for (const RecipeSet& recipes : StartupRecipes()) recipes(*this);
}

void AudioClipLibrary::Preload() {
    for (auto& [name, entry] : _entries) Make(entry);
}

const std::shared_ptr<const AudioClip>& AudioClipLibrary::Make(Entry& entry) {
    if (!entry.clip && entry.recipe) {
        entry.clip = entry.recipe();
        // The recipe is dropped after one run, which frees what it captured. If it returned null,
        // the entry stays null and later lookups do not try again.
        entry.recipe = nullptr;
    }
    return entry.clip;
}

}  // namespace Platform
