#pragma once

#include <string>

namespace Platform {
class Engine;
}

namespace App {

// What the browser page test reads of the tutorial: its stored goal, where the fingertip of its
// pointing hand is now (x, y) and the rectangle of the control it frames (left, top, right,
// bottom), as fractions of the screen (all -1 when nothing is pointed at), and the line that says
// what to do (empty then). Published to the page as Module.qsTutorial once a frame by the browser
// build's loop; the native build has no page.
struct TutorialProbeState {
    int progress = -1;
    float x = -1.0f, y = -1.0f;
    float left = -1.0f, top = -1.0f, right = -1.0f, bottom = -1.0f;
    std::string line;
};
TutorialProbeState ReadTutorialProbe(Platform::Engine& engine);
void PublishTutorialProbe(Platform::Engine& engine);

}  // namespace App
