// A linked shader program with uniform setters. Needs a current GL context.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mat4.h"

namespace hr {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles both stages behind the shader header; the error names the program and stage.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void use() const;

    void set(const char* uniform, int v) const;
    void set(const char* uniform, float v) const;
    void set(const char* uniform, Vec2 v) const;
    void set(const char* uniform, Vec3 v) const;
    void set(const char* uniform, const Mat4& m) const;

private:
    int location(const char* uniform) const;
    unsigned id_ = 0;
    // Asking the driver costs a round trip per set (in the page, a string crossing into the
    // browser); a program has a handful of uniforms, so a short look here is cheaper.
    mutable std::vector<std::pair<std::string, int>> locations_;
};

}  // namespace hr
