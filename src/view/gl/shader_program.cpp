/*
 * Compiles a vertex and a fragment shader, links them into a program, then detaches and deletes
 * both shaders so only the program remains. reportStatus writes any driver log and returns the
 * status, and each step writes a line of its own when it fails. Failures never stop the build: the
 * program id comes back in every case.
 */
#include "view/gl/shader_program.h"

#include <iostream>
#include <string>

namespace zelvar {

namespace {

using ObjectQuery = void (*)(GLuint, GLenum, GLint*);
using LogFetch = void (*)(GLuint, GLsizei, GLsizei*, GLchar*);

// Writes the shader's or program's info log as a line when there is one; returns whether the
// given status (compile or link) reports success.
bool reportStatus(GLuint object, GLenum statusName, ObjectQuery query, LogFetch fetch) {
    GLint status = GL_FALSE;
    GLint length = 0;
    query(object, statusName, &status);
    query(object, GL_INFO_LOG_LENGTH, &length);
    if (length > 0) {
        // One byte more than the reported length leaves room for the terminating nul.
        std::string log(static_cast<std::size_t>(length) + 1, '\0');
        GLsizei written = 0;
        fetch(object, length + 1, &written, log.data());
        // Cut to the characters written, so the trailing nul is not printed.
        log.resize(static_cast<std::size_t>(written));
        std::cout << log << std::endl;
    }
    return status == GL_TRUE;
}

GLuint compileShader(GLenum stage, const char* source, const char* name) {
    const GLuint shader = glCreateShader(stage);
    std::cout << "Compiling shader : " << name << std::endl;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    // Some drivers leave the log empty on failure; the failure must still show.
    if (!reportStatus(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog)) {
        std::cout << "Shader " << name << " did not compile" << std::endl;
    }
    // The shader is returned even when it failed, so linking goes ahead and reports its own
    // failure.
    return shader;
}

} // namespace

GLuint compileShaderProgram(const char* vertexSource, const char* fragmentSource,
                            const char* vertexName, const char* fragmentName) {
    const GLuint vertexShader = compileShader(GL_VERTEX_SHADER, vertexSource, vertexName);
    const GLuint fragmentShader = compileShader(GL_FRAGMENT_SHADER, fragmentSource, fragmentName);

    std::cout << "Linking program" << std::endl;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    if (!reportStatus(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog)) {
        std::cout << "Program of " << vertexName << " and " << fragmentName << " did not link"
                  << std::endl;
    }

    // Once the program is linked it no longer needs its shaders, so they are detached and deleted
    // here. The caller owns only the program.
    glDetachShader(program, vertexShader);
    glDetachShader(program, fragmentShader);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    return program;
}

} // namespace zelvar
