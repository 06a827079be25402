#pragma once

namespace Platform {
class Engine;
}

namespace App {

// What the browser page test reads of the tutorial: its stored goal and the spot its pointer
// shows now, as fractions of the screen (-1 when nothing is pointed at). Published to the page as
// Module.qsTutorial once a frame by the browser build's loop; the native build has no page.
struct TutorialProbeState {
    int progress = -1;
    float x = -1.0f, y = -1.0f;
};
TutorialProbeState ReadTutorialProbe(Platform::Engine& engine);
void PublishTutorialProbe(Platform::Engine& engine);

}  // namespace App
