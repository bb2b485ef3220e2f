// Builds an OpenGL program from a vertex and a fragment source.
#pragma once

#include <GL/glew.h>

namespace zelvar {

// Needs a current context with GLEW initialised. The names only label the log lines. Compile
// and link problems are written to standard output with the driver's log; the program id is
// returned in any case, so a broken shader never stops the caller (the program then draws
// nothing).
GLuint compileShaderProgram(const char* vertexSource, const char* fragmentSource,
                            const char* vertexName, const char* fragmentName);

} // namespace zelvar
