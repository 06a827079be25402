#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class AudioClip;

// The clips of the program by name, so that scene data can name a sound ("WoodChop") instead of
// holding it. A clip is either added ready-made or registered as a recipe that is made the first
// time it is asked for (or all at once by Preload at start-up), so tests that never play music do
// not pay for synthesising it.
class AudioClipLibrary {
public:
    using Recipe = std::function<std::shared_ptr<const AudioClip>()>;

    // Returns false with an error when the name is taken; the first clip stays.
    bool Add(std::shared_ptr<const AudioClip> clip);
    bool Register(const std::string& name, Recipe recipe);

    bool Has(std::string_view name) const;
    // Null when unknown, without a word (for callers that have a fallback).
    std::shared_ptr<const AudioClip> Find(std::string_view name);
    // Null with a warning naming the clip when unknown.
    std::shared_ptr<const AudioClip> Get(std::string_view name);
    std::vector<std::string> Names() const;

    // Makes every registered clip now.
    void Preload();

    // The program's own sounds: registered once at start-up (before any engine makes its sound)
    // and given to every library made afterwards through RegisterStartupRecipes.
    using RecipeSet = std::function<void(AudioClipLibrary&)>;
    static void AddStartupRecipes(RecipeSet recipes);
    void RegisterStartupRecipes();

private:
    struct Entry {
        std::shared_ptr<const AudioClip> clip;
        Recipe recipe;
    };
    const std::shared_ptr<const AudioClip>& Make(Entry& entry);

    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace Platform
