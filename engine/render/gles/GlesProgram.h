#pragma once

#include "engine/render/gles/GlesApi.h"

#include <string>

namespace Engine {

/// A linked vertex and fragment shader pair. Building one that does not compile or link throws
/// std::runtime_error carrying the driver's log: the shaders are part of the build, so that is a bug.
class GlesProgram {
public:
    GlesProgram(const char* name, const char* vertexSource, const char* fragmentSource);
    ~GlesProgram();
    GlesProgram(const GlesProgram&) = delete;
    GlesProgram& operator=(const GlesProgram&) = delete;

    GLuint Id() const { return _id; }
    void Use() const { glUseProgram(_id); }
    /// -1 for a uniform the program does not use (the compiler drops unused ones), which GL ignores.
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

private:
    GLuint _id = 0;
};

} // namespace Engine
