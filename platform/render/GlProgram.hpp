#pragma once

#include "platform/render/GlApi.hpp"

#include <string>

namespace Platform {

// A linked pair of shaders. Sources are written without a version line; Build puts the one the
// context understands in front ("#version 330 core" on desktop GL, "#version 300 es" with
// precision statements on ES and WebGL 2). Owned by the renderer that built it; needs its
// context current when built and destroyed.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // False with the compiler's message logged (naming the program) when it does not build.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource, bool es);
    void Use() const { glUseProgram(_program); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }
    GLuint Id() const { return _program; }

    static std::string VersionHeader(bool es);

private:
    GLuint _program = 0;
};

}  // namespace Platform
