// A stand-in for the game while app/ has no `quillstead` target: a WebGL 2 canvas cleared to a
// colour picked by the number of taps so far. The count is kept twice, as the game keeps its
// state: as a preference in the browser's storage and in a save file in the data folder, whose
// colour is the one drawn. It exercises the whole browser pipeline (page, packed data, input,
// storage, data folder, frame loop) so the browser tests have something real to drive.

#include <emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* CountKey = "quillstead.placeholder.taps";

// Distinct, fully saturated colours so a screenshot pixel tells the count apart even after
// the browser's colour conversion.
constexpr std::array<std::array<float, 3>, 4> Palette{{
    {0.8f, 0.1f, 0.1f},
    {0.1f, 0.7f, 0.2f},
    {0.1f, 0.2f, 0.8f},
    {0.9f, 0.8f, 0.1f},
}};

// In the browser GLFW reports a touch as a mouse press (at the previous cursor position), and
// the browser follows a tap with a synthetic mouse click. Touches are taken from the touch
// events themselves, and mouse presses that arrive while a touch event is being dispatched, or
// shortly after a touch ended, are dropped so that a tap counts once.
constexpr double MouseAfterTouchMs = 800.0;

struct State {
    GLFWwindow* Window = nullptr;
    int Taps = 0;
    int SavedTaps = 0;
    double LastTouchEndMs = -1e9;
    bool TouchDown = false;
};

State TheState;

// clang-format off
EM_JS(int, LoadTapCount, (const char* key), {
    try {
        const value = window.localStorage.getItem(UTF8ToString(key));
        const n = value === null ? 0 : parseInt(value, 10);
        return Number.isFinite(n) && n >= 0 ? n : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(void, StoreTapCount, (const char* key, int count), {
    try {
        window.localStorage.setItem(UTF8ToString(key), String(count));
    } catch (e) {
        console.warn("tap count not stored: " + e);
    }
});
// clang-format on

// Set by a capture listener on the window, so it is already on when GLFW's own touch listener
// on the canvas runs, and cleared by a bubbling listener once the event has been handled.
// clang-format off
EM_JS(void, InstallTouchDispatchFlag, (), {
    const types = ["touchstart", "touchmove", "touchend", "touchcancel"];
    for (const type of types) {
        window.addEventListener(type, () => { Module.qsInTouchEvent = true; }, true);
        window.addEventListener(type, () => { Module.qsInTouchEvent = false; }, false);
    }
});
// clang-format on

// clang-format off
EM_JS(int, InTouchEvent, (), { return Module.qsInTouchEvent ? 1 : 0; });
// clang-format on

// The browser tests look the scene up by this name to know where its control is.
// clang-format off
EM_JS(void, AnnounceScene, (), { Module.qsScene = "placeholder"; });
// clang-format on

// clang-format off
EM_JS(void, ReportSavedTaps, (int savedTaps), { Module.qsSavedTaps = savedTaps; });
// clang-format on

// The data folder of the browser build.
std::string SaveFolder() {
    return "/data";
}

std::string SavePath() {
    return SaveFolder() + "/placeholder-save.txt";
}

int LoadSavedTaps() {
    std::FILE* file = std::fopen(SavePath().c_str(), "r");
    if (file == nullptr) return 0;
    int taps = 0;
    if (std::fscanf(file, "%d", &taps) != 1 || taps < 0) taps = 0;
    std::fclose(file);
    return taps;
}

// Written as the game writes its saves: a temporary file renamed over the old one.
void SaveTaps(int taps) {
    const std::string temporary = SavePath() + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (file == nullptr || std::fprintf(file, "%d\n", taps) < 0 || std::fclose(file) != 0 ||
        std::rename(temporary.c_str(), SavePath().c_str()) != 0) {
        std::fprintf(stderr, "placeholder: could not save %s: %s\n", SavePath().c_str(), std::strerror(errno));
        return;
    }
    TheState.SavedTaps = taps;
}

void Tap() {
    ++TheState.Taps;
    StoreTapCount(CountKey, TheState.Taps);
    SaveTaps(TheState.Taps);
}

void OnMouseButton(GLFWwindow*, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT || action != GLFW_PRESS) return;
    if (InTouchEvent() || TheState.TouchDown) return;
    if (emscripten_get_now() - TheState.LastTouchEndMs < MouseAfterTouchMs) return;
    Tap();
}

EM_BOOL OnTouchStart(int, const EmscriptenTouchEvent* event, void*) {
    if (!TheState.TouchDown && event->numTouches > 0) {
        TheState.TouchDown = true;
        Tap();
    }
    // Handled here: no synthetic mouse events.
    return EM_TRUE;
}

EM_BOOL OnTouchEnd(int, const EmscriptenTouchEvent* event, void*) {
    bool anyLeft = false;
    for (int i = 0; i < event->numTouches; ++i) {
        if (!event->touches[i].isChanged) anyLeft = true;
    }
    if (!anyLeft) {
        TheState.TouchDown = false;
        TheState.LastTouchEndMs = emscripten_get_now();
    }
    return EM_TRUE;
}

// Keeps the drawing buffer at the canvas's displayed size times the device pixel ratio, so the
// picture is sharp on a phone.
void FitCanvas() {
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = static_cast<int>(cssWidth * ratio + 0.5);
    const int height = static_cast<int>(cssHeight * ratio + 0.5);
    int current[2] = {0, 0};
    glfwGetWindowSize(TheState.Window, &current[0], &current[1]);
    if (width > 0 && height > 0 && (width != current[0] || height != current[1])) {
        glfwSetWindowSize(TheState.Window, width, height);
    }
}

void Frame() {
    FitCanvas();
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(TheState.Window, &width, &height);
    glViewport(0, 0, width, height);
    const auto& colour = Palette[static_cast<std::size_t>(TheState.SavedTaps) % Palette.size()];
    glClearColor(colour[0], colour[1], colour[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ReportSavedTaps(TheState.SavedTaps);
}

}  // namespace

int main() {
    if (!glfwInit()) {
        std::fprintf(stderr, "placeholder: GLFW failed to start\n");
        return EXIT_FAILURE;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    TheState.Window = glfwCreateWindow(540, 960, "Quillstead", nullptr, nullptr);
    if (TheState.Window == nullptr) {
        std::fprintf(stderr, "placeholder: no WebGL 2 context\n");
        return EXIT_FAILURE;
    }
    glfwMakeContextCurrent(TheState.Window);
    TheState.Taps = LoadTapCount(CountKey);
    TheState.SavedTaps = LoadSavedTaps();
    AnnounceScene();

    InstallTouchDispatchFlag();
    glfwSetMouseButtonCallback(TheState.Window, OnMouseButton);
    emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, OnTouchStart);
    emscripten_set_touchend_callback("#canvas", nullptr, EM_TRUE, OnTouchEnd);
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_TRUE, OnTouchEnd);

    // The game's frame rate; the browser calls Frame from its animation loop.
    emscripten_set_main_loop(Frame, 30, 1);
    return EXIT_SUCCESS;
}
