/*
 * Builds a GL program from two GLSL sources and owns it until destruction. The constructor
 * compiles both stages through one helper, which returns a finished shader or throws with the
 * driver's log, then links them. A compile or link failure deletes the GL objects made so far
 * before the exception leaves. Construction and destruction both make GL calls, so the context
 * must be current for each.
 */
#include "engine/render/gles/GlesProgram.h"

#include <stdexcept>
#include <vector>

namespace Engine {
namespace {

std::string ShaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating null and is 0 when there is no log; the single zeroed
    // char then yields an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

std::string ProgramLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint Compile(const char* name, GLenum stage, const char* source)
{
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = ShaderLog(shader);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader '") + name + "' (" +
                                 (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") does not compile: " + log);
    }
    return shader;
}

} // namespace

GlesProgram::GlesProgram(const char* name, const char* vertexSource, const char* fragmentSource)
{
    GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vertex);
    glAttachShader(_id, fragment);
    glLinkProgram(_id);
    // An attached shader is only flagged here and lives until its program is deleted, so neither
    // link outcome needs further shader cleanup.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = ProgramLog(_id);
        // The destructor does not run for a constructor that throws, so the program must be freed
        // here.
        glDeleteProgram(_id);
        throw std::runtime_error(std::string("shader '") + name + "' does not link: " + log);
    }
}

GlesProgram::~GlesProgram() { glDeleteProgram(_id); }

} // namespace Engine
