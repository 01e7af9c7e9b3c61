/*
 * Builds a GL program from a vertex and a fragment source and writes its uniforms. The setters
 * write to whichever program is current, so use() has to come before set(). Each set() finds its
 * uniform through location(), which asks the driver once per name and then answers from
 * locations_.
 */
#include "platform/backend/GlProgram.h"

#include "platform/backend/GlApi.h"
#include "platform/backend/ShaderHeader.h"

namespace hr {

namespace {
GLuint compile(GLenum stage, const char* source, std::string& log) {
    GLuint s = glCreateShader(stage);
    // GL joins the strings in order, so the header's text precedes the stage's own; null lengths
    // mean both end at their terminating zero.
    const char* parts[2] = {kShaderHeader, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log = buf;
        // The log has to be read before the shader goes. GL never hands out 0 as a shader name, so
        // 0 can mean failure.
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
    std::string log;
    locations_.clear();
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string("shader ") + name + " (vertex): " + log;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        // Not yet attached to a program, so nothing else would free the vertex shader.
        glDeleteShader(vs);
        error = std::string("shader ") + name + " (fragment): " + log;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(id_, sizeof buf, nullptr, buf);
        error = std::string("shader ") + name + " (link): " + buf;
        return false;
    }
    return true;
}

void GlProgram::use() const { glUseProgram(id_); }
int GlProgram::location(const char* uniform) const {
    for (const auto& [name, at] : locations_)
        if (name == uniform) return at;
    // A name the program lacks is remembered as -1, which the glUniform calls silently ignore.
    return locations_.emplace_back(uniform, glGetUniformLocation(id_, uniform)).second;
}
void GlProgram::set(const char* u, int v) const { glUniform1i(location(u), v); }
void GlProgram::set(const char* u, float v) const { glUniform1f(location(u), v); }
void GlProgram::set(const char* u, Vec2 v) const { glUniform2f(location(u), v.x, v.y); }
void GlProgram::set(const char* u, Vec3 v) const { glUniform3f(location(u), v.x, v.y, v.z); }
void GlProgram::set(const char* u, const Mat4& m) const { glUniformMatrix4fv(location(u), 1, GL_FALSE, m.m); }

}  // namespace hr
