#pragma once

// The OpenGL entry points: libepoxy natively (a 3.3 core or an ES 3 context), the browser's
// WebGL 2 through Emscripten's ES 3 headers. Code using them keeps to what ES 3 has.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
