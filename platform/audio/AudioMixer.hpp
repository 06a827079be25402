#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// One group of the mixer tree. Sources send their output to a group; a group's gain multiplies
// with its parent's, so turning down "Sound" also turns down every group below it. Groups are
// created by their mixer and live as long as anything (a source, a child group) refers to them.
class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);

    const std::string& Name() const { return _name; }
    const std::shared_ptr<AudioMixerGroup>& Parent() const { return _parent; }

    float VolumeDecibels() const { return _volumeDecibels; }
    void SetVolumeDecibels(float decibels);
    // This group's own linear gain.
    float Gain() const { return _gain; }
    // The gain a source sending here gets: this group's times every ancestor's.
    float EffectiveGain() const;

private:
    std::string _name;
    std::shared_ptr<AudioMixerGroup> _parent;
    float _volumeDecibels = 0.0f;
    float _gain = 1.0f;
};

// The mixer: a tree of groups under "Master", and named parameters exposed in decibels, each driving
// one group's volume (as the settings panel drives "MusicVolume" and "SoundVolume").
class AudioMixer {
public:
    // At or below this level a group is silent (gain 0) rather than merely very quiet.
    static constexpr float SilenceDecibels = -80.0f;
    static constexpr float MaxDecibels = 20.0f;

    // gain = 10^(dB / 20), and 0 at or below -80 dB.
    static float DecibelsToGain(float decibels);
    // The inverse; -80 dB for a gain of 0 or less.
    static float GainToDecibels(float gain);

    AudioMixer();

    const std::shared_ptr<AudioMixerGroup>& Master() const { return _master; }

    // Adds a group under `parent` (Master when none is given). Returns null with an error when the
    // name is taken or the parent belongs to another mixer.
    std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name,
                                              const std::shared_ptr<AudioMixerGroup>& parent = nullptr);
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;

    // Exposes `group`'s volume as the parameter `parameter`. Returns false with an error when the
    // name is taken or the group is not this mixer's.
    bool ExposeVolume(const std::string& parameter, const std::shared_ptr<AudioMixerGroup>& group);

    // Sets an exposed parameter in decibels, clamped to [-80, +20]. Returns false, changing nothing,
    // when the parameter is unknown or the value is not a number (both logged as warnings).
    bool SetFloat(std::string_view parameter, float decibels);
    // Reads an exposed parameter; false (and `value` untouched) when it is unknown.
    bool GetFloat(std::string_view parameter, float& value) const;
    // Returns the parameter to 0 dB.
    bool ClearFloat(std::string_view parameter);
    std::vector<std::string> ParameterNames() const;

    // The layout the game uses: Master with "Music" and "Sound", "Environment" under "Sound", and the
    // parameters "MasterVolume", "MusicVolume" and "SoundVolume".
    void AddStandardGroups();

private:
    bool Owns(const std::shared_ptr<AudioMixerGroup>& group) const;

    std::shared_ptr<AudioMixerGroup> _master;
    std::vector<std::shared_ptr<AudioMixerGroup>> _groups;
    std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> _parameters;
};

}  // namespace Platform
