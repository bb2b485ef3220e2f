// Owners of OpenGL objects. Each holds one object name and deletes it when it is reset or
// destroyed; they move but do not copy, so every object has exactly one owner.
//
// GL deletes act on the current context, so the owner must be reset or destroyed while the
// context that made the object is current: inside that window's draw, or after its
// make_current(). The GL windows release all their objects (resetAll) before their context goes
// away, so a recreated context never leaves objects behind.
#pragma once

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <utility>

namespace zelvar {

enum class GlKind { Buffer, VertexArray, Program, Texture };

// Objects of each kind alive in this process (made and not yet deleted), for leak checks.
int64_t liveGlObjects(GlKind kind);

namespace detail {
GLuint createGlObject(GlKind kind);
void deleteGlObject(GlKind kind, GLuint name);
void countAdopted(GlKind kind);
} // namespace detail

template <GlKind Kind> class GlObject {
  public:
    GlObject() = default;
    ~GlObject() { reset(); }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    GlObject(GlObject&& other) noexcept : name(std::exchange(other.name, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            reset();
            name = std::exchange(other.name, 0);
        }
        return *this;
    }

    // A new object of this kind in the current context.
    static GlObject create() { return GlObject(detail::createGlObject(Kind)); }
    // Takes ownership of a name made elsewhere (a linked program, say); 0 stays empty.
    static GlObject adopt(GLuint made) {
        if (made != 0) {
            detail::countAdopted(Kind);
        }
        return GlObject(made);
    }

    GLuint id() const { return name; }
    explicit operator bool() const { return name != 0; }

    // Deletes the object in the current context.
    void reset() {
        if (name != 0) {
            detail::deleteGlObject(Kind, std::exchange(name, 0));
        }
    }

  private:
    explicit GlObject(GLuint made) : name(made) {}
    GLuint name = 0;
};

// Deletes the objects of these owners in the current context.
template <typename... Owners> void resetAll(Owners&... owners) {
    (owners.reset(), ...);
}

using GlBuffer = GlObject<GlKind::Buffer>;
using GlVertexArray = GlObject<GlKind::VertexArray>;
using GlProgram = GlObject<GlKind::Program>;
using GlTexture = GlObject<GlKind::Texture>;

} // namespace zelvar
