/*
 * Turns a vertex and a fragment source into a linked GL program that the object owns until it is
 * destroyed. Build sends each stage through Compile, then links. A failure at any step returns
 * false with the driver's log in `error`, after deleting the GL objects made up to then.
 */
#include "platform/gl/GlProgram.h"

#include <vector>

namespace {
// Desktop GL takes the 3.30 core line; the bodies use only what ES 3.00 also has, so a GLES or
// WebGL 2 build swaps in the ES line and nothing else.
GLuint Compile(GLenum stage, const char* header, const char* body, std::string& log) {
    GLuint shader = glCreateShader(stage);
    // The header goes first because GLSL wants its version line ahead of the other code.
    const char* sources[2] = {header, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so a driver that reports no log still yields an empty string.
        std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        log = text.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertex, const char* fragment, std::string& error,
                      const char* header) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, header, vertex, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header, fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion here; it goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {0};
        glGetProgramInfoLog(id_, sizeof text, nullptr, text);
        error = std::string(name) + " link: " + text;
        glDeleteProgram(id_);
        // Zero keeps the destructor from deleting the program again.
        id_ = 0;
        return false;
    }
    return true;
}
