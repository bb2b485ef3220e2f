// GLSL ES 3.00 sources of the view's programs, kept in the binary so no shader files have to be
// found at run time.
#pragma once

namespace zelvar {

// Lit surface mesh.
extern const char* const modelVertexSource;
extern const char* const modelFragmentSource;
// Colour key, given directly in clip coordinates.
extern const char* const keyVertexSource;
extern const char* const keyFragmentSource;
// Glyph quads: the glyph texture's red channel becomes the alpha.
extern const char* const textVertexSource;
extern const char* const textFragmentSource;
// Flat-coloured geometry: pins, pin line, axes and the profile graph.
extern const char* const pinVertexSource;
extern const char* const pinFragmentSource;

} // namespace zelvar
