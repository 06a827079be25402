#pragma once

#include <string>

// What the game manager tells the services that react to progress (analytics, the tutorial,
// interstitial ads). Each default does nothing, so the game runs the same before a service is
// plugged in.
namespace GameProgress {

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void SendProgress(int level, const std::string& parameter, bool win) {
        (void)level, (void)parameter, (void)win;
    }
    virtual void SendTutorialProgress(const std::string& stepName, int step) { (void)stepName, (void)step; }
};

class Tutorial {
public:
    virtual ~Tutorial() = default;
    virtual bool IsComplete() const { return true; }
    virtual std::string CurrentStepName() const { return {}; }
    virtual int CurrentStep() const { return 0; }
};

class Interstitials {
public:
    virtual ~Interstitials() = default;
    virtual void TryShowInterstitials() {}
};

}  // namespace GameProgress
