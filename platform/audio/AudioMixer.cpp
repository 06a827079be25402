/*
 * Keeps a tree of volume groups and a table of named parameters that set those volumes in
 * decibels. Each group caches the linear gain for its own level, and the gain heard is the product
 * along the chain up to the root. Parameter writes go through SetFloat to the group's
 * SetVolumeDecibels, which clamps the level and refreshes the cache. A group's parent is fixed at
 * construction, so the chain cannot form a loop.
 */
#include "platform/audio/AudioMixer.hpp"

#include "platform/core/Log.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : _name(std::move(name)), _parent(std::move(parent)) {}

// Level and cached gain change together, since EffectiveGain reads only the cache.
void AudioMixerGroup::SetVolumeDecibels(float decibels) {
    _volumeDecibels = std::clamp(decibels, AudioMixer::SilenceDecibels, AudioMixer::MaxDecibels);
    _gain = AudioMixer::DecibelsToGain(_volumeDecibels);
}

// Computed on demand, so a change to an ancestor counts at once. With "Environment" and "Sound"
// both at -20 dB and Master at 0 dB, the result is 0.1 * 0.1 * 1 = 0.01.
float AudioMixerGroup::EffectiveGain() const {
    float gain = _gain;
    for (const AudioMixerGroup* group = _parent.get(); group; group = group->_parent.get()) gain *= group->_gain;
    return gain;
}

float AudioMixer::DecibelsToGain(float decibels) {
    if (decibels <= SilenceDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::GainToDecibels(float gain) {
    // The logarithm has no finite value at 0 or below. Tiny positive gains meet the floor in the
    // next line: 0.00001 would be -100 dB and comes back as -80.
    if (gain <= 0.0f) return SilenceDecibels;
    return std::max(SilenceDecibels, 20.0f * std::log10(gain));
}

AudioMixer::AudioMixer() : _master(std::make_shared<AudioMixerGroup>("Master", nullptr)) {
    _groups.push_back(_master);
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name,
                                                      const std::shared_ptr<AudioMixerGroup>& parent) {
    // Unique names keep FindGroup unambiguous, and "Master" is taken from the start.
    if (FindGroup(name)) {
        Log::Error("Audio mixer already has a group named \"" + name + "\"");
        return nullptr;
    }
    if (parent && !Owns(parent)) {
        Log::Error("Audio mixer group \"" + name + "\": parent \"" + parent->Name() + "\" belongs to another mixer");
        return nullptr;
    }
    auto group = std::make_shared<AudioMixerGroup>(name, parent ? parent : _master);
    _groups.push_back(group);
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : _groups) {
        if (group->Name() == name) return group;
    }
    return nullptr;
}

bool AudioMixer::ExposeVolume(const std::string& parameter, const std::shared_ptr<AudioMixerGroup>& group) {
    if (!group || !Owns(group)) {
        Log::Error("Audio mixer parameter \"" + parameter + "\" must drive a group of this mixer");
        return false;
    }
    // An existing entry is left as it is when emplace fails, so a parameter cannot be silently
    // moved to another group.
    if (!_parameters.emplace(parameter, group).second) {
        Log::Error("Audio mixer already exposes a parameter named \"" + parameter + "\"");
        return false;
    }
    return true;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    auto it = _parameters.find(parameter);
    if (it == _parameters.end()) {
        Log::Warning("Audio mixer has no exposed parameter \"" + std::string(parameter) + "\"");
        return false;
    }
    // Comparisons with NaN are false, so the clamp further down could not bring it into range.
    if (std::isnan(decibels)) {
        Log::Warning("Audio mixer parameter \"" + std::string(parameter) + "\" was given NaN; it stays at " +
                     std::to_string(it->second->VolumeDecibels()) + " dB");
        return false;
    }
    it->second->SetVolumeDecibels(decibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto it = _parameters.find(parameter);
    if (it == _parameters.end()) return false;
    value = it->second->VolumeDecibels();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    // 0 dB is a gain of 1. An unknown name gives the same warning and false as SetFloat.
    return SetFloat(parameter, 0.0f);
}

std::vector<std::string> AudioMixer::ParameterNames() const {
    std::vector<std::string> names;
    for (const auto& [name, group] : _parameters) names.push_back(name);
    return names;
}

// Whatever already exists is kept, so a second call adds nothing and logs no errors. "Sound" has
// to be found or made before "Environment", which takes it as parent.
void AudioMixer::AddStandardGroups() {
    auto music = FindGroup("Music") ? FindGroup("Music") : AddGroup("Music");
    auto sound = FindGroup("Sound") ? FindGroup("Sound") : AddGroup("Sound");
    if (!FindGroup("Environment")) AddGroup("Environment", sound);
    if (!_parameters.count("MasterVolume")) ExposeVolume("MasterVolume", _master);
    if (!_parameters.count("MusicVolume")) ExposeVolume("MusicVolume", music);
    if (!_parameters.count("SoundVolume")) ExposeVolume("SoundVolume", sound);
}

bool AudioMixer::Owns(const std::shared_ptr<AudioMixerGroup>& group) const {
    // Compares pointers, not names, so a group of the same name from another mixer is refused.
    return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

}  // namespace Platform
