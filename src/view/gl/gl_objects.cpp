/*
 * Keeps one atomic count of live objects per GL kind. createGlObject and countAdopted raise it and
 * deleteGlObject lowers it, and the GlObject owners call these, so liveGlObjects reports objects
 * made and not yet deleted.
 */
#include "view/gl/gl_objects.h"

#include <atomic>

namespace zelvar {

namespace {

// Indexed by GlKind's value: the four slots match the four kinds.
std::array<std::atomic<int64_t>, 4> liveCounts{};

std::atomic<int64_t>& countOf(GlKind kind) {
    return liveCounts[static_cast<std::size_t>(kind)];
}

} // namespace

int64_t liveGlObjects(GlKind kind) {
    return countOf(kind).load();
}

namespace detail {

GLuint createGlObject(GlKind kind) {
    GLuint name = 0;
    switch (kind) {
    case GlKind::Buffer:
        glGenBuffers(1, &name);
        break;
    case GlKind::VertexArray:
        glGenVertexArrays(1, &name);
        break;
    case GlKind::Program:
        name = glCreateProgram();
        break;
    case GlKind::Texture:
        glGenTextures(1, &name);
        break;
    }
    // A name of 0 means nothing was made. It is not counted, and GlObject never deletes a 0, so
    // the count stays balanced.
    if (name != 0) {
        ++countOf(kind);
    }
    return name;
}

void countAdopted(GlKind kind) {
    ++countOf(kind);
}

void deleteGlObject(GlKind kind, GLuint name) {
    switch (kind) {
    case GlKind::Buffer:
        glDeleteBuffers(1, &name);
        break;
    case GlKind::VertexArray:
        glDeleteVertexArrays(1, &name);
        break;
    case GlKind::Program:
        glDeleteProgram(name);
        break;
    case GlKind::Texture:
        glDeleteTextures(1, &name);
        break;
    }
    // Lowered on every call; GlObject::reset only calls it with a non-zero name.
    --countOf(kind);
}

} // namespace detail

} // namespace zelvar
