#pragma once
#include "platform/gl/Gl.h"

#include <string>

#include "platform/Math.h"

/// A linked shader program. Sources are written in the GLSL subset shared by 3.30 core and
/// ES 3.00; the version line is added here.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// The version lines put before every shader body.
    static constexpr const char* kDesktopHeader = "#version 330 core\nprecision highp float;\n";
    static constexpr const char* kEsHeader = "#version 300 es\nprecision highp float;\n";
#if defined(__EMSCRIPTEN__)
    static constexpr const char* kNativeHeader = kEsHeader;  // WebGL 2 takes GLSL ES 3.00 only
#else
    static constexpr const char* kNativeHeader = kDesktopHeader;
#endif

    /// Compiles and links; false with `error` naming the stage and the driver's log.
    bool Build(const char* name, const char* vertex, const char* fragment, std::string& error,
               const char* header = kNativeHeader);
    void Use() const { glUseProgram(id_); }
    /// Uniform location, -1 when the driver dropped it (unused).
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};

inline void SetUniform(GLint at, float v) { glUniform1f(at, v); }
inline void SetUniform(GLint at, int v) { glUniform1i(at, v); }
inline void SetUniform(GLint at, const glm::vec2& v) { glUniform2f(at, v.x, v.y); }
inline void SetUniform(GLint at, const glm::vec3& v) { glUniform3f(at, v.x, v.y, v.z); }
inline void SetUniform(GLint at, const glm::vec4& v) { glUniform4f(at, v.x, v.y, v.z, v.w); }
inline void SetUniform(GLint at, const Color& c) { glUniform4f(at, c.r, c.g, c.b, c.a); }
inline void SetUniform(GLint at, const glm::mat3& m) { glUniformMatrix3fv(at, 1, GL_FALSE, &m[0][0]); }
inline void SetUniform(GLint at, const glm::mat4& m) { glUniformMatrix4fv(at, 1, GL_FALSE, &m[0][0]); }
