/*
 * Turns a vertex and a fragment source into one linked program, logging the driver's message when
 * a step fails. Build compiles both stages through Compile, links them, and replaces the held
 * program only once the new one is good.
 */
#include "platform/render/GlProgram.hpp"

#include "platform/core/Log.hpp"

#include <vector>

namespace Platform {
namespace {

// Returns 0 on failure, after logging and deleting the shader, so the caller has nothing to
// release for that stage.
GLuint Compile(const std::string& name, GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so log.data() is a terminated string even when the driver has
        // no message.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        Log::Error("Renderer: the " + std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of '" +
                   name + "' does not compile: " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_program) glDeleteProgram(_program);
}

std::string GlProgram::VersionHeader(bool es) {
    // GLSL wants the version line ahead of all other code, hence the header goes in front of the
    // source.
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource, bool es) {
    const std::string header = VersionHeader(es);
    GLuint vertex = Compile(name, GL_VERTEX_SHADER, header + vertexSource);
    GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, header + fragmentSource);
    // Checked only after both stages were compiled, so errors in both are logged in one run.
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        Log::Error("Renderer: the shaders of '" + name + "' do not link: " + log.data());
        glDeleteProgram(program);
        return false;
    }
    // A failed rebuild returns before this and keeps the old program usable. After a successful
    // one, uniform locations have to be looked up again.
    if (_program) glDeleteProgram(_program);
    _program = program;
    return true;
}

}  // namespace Platform
