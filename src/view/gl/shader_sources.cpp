/*
 * GLSL ES 3.00 sources for the four programs of the view: the lit surface, the colour key, text
 * glyphs and the pins. Each pair is built with compileShaderProgram. The attribute locations in
 * the layout qualifiers must match those the drawing code binds its buffers to: the key uses
 * locations 3 and 4, while the surface, text and pin programs start at 0.
 */
#include "view/gl/shader_sources.h"

namespace zelvar {

// The normal goes through the inverse transpose of M's 3x3 part, so a height scale along z still
// leaves it perpendicular to the surface. vsPosition is the world position the fragment stage uses
// for the view direction.
const char* const modelVertexSource = R"(#version 300 es
precision highp float;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec3 vertexColor;
layout(location = 2) in vec3 vertexNormals;

uniform mat4 M;
uniform mat4 V;
uniform mat4 P;

out vec3 vsPosition;
out vec3 vsNormal;
out vec3 fragmentColor;

void main() {
    vec4 world = M * vec4(vertexPosition, 1.0);
    vsPosition = world.xyz;
    gl_Position = P * V * vec4(world.xyz, 1.0);
    vsNormal = transpose(inverse(mat3(M))) * vertexNormals;
    fragmentColor = vertexColor;
}
)";

// The colour is ambient plus diffuse plus specular, each scaled by the vertex colour; the specular
// term is also scaled by LightPower. LightDirection points away from the light, so it is negated
// to point towards it.
const char* const modelFragmentSource = R"(#version 300 es
precision highp float;

in vec3 vsPosition;
in vec3 vsNormal;
in vec3 fragmentColor;

uniform vec3 CameraPosition;
uniform vec3 ambient_lighting;
uniform vec3 diffuse_lighting;
uniform vec3 specular_lighting;
uniform vec3 LightDirection;
uniform float LightPower;
uniform float Shininess;

out vec4 outColor;

void main() {
    vec3 N = normalize(vsNormal);
    vec3 L = normalize(-LightDirection);
    vec3 C = fragmentColor;

    vec3 ambient = ambient_lighting * C;
    // Both sides of the surface are lit: a back face takes the light from behind.
    float diff = gl_FrontFacing ? max(dot(N, L), 0.0) : max(dot(N, -L), 0.0);
    vec3 diffuse = diffuse_lighting * diff * C;

    vec3 D = normalize(CameraPosition - vsPosition);
    vec3 R = reflect(-L, N);
    float shine = pow(max(dot(D, R), 0.0), Shininess);
    vec3 specular = specular_lighting * shine * C * LightPower;

    outColor = vec4(ambient + diffuse + specular, 1.0);
}
)";

// Positions arrive already in clip space, so the key is drawn without any matrix.
const char* const keyVertexSource = R"(#version 300 es
precision highp float;

layout(location = 3) in vec3 vertexPosition_modelspace;
layout(location = 4) in vec3 vertexColours;

out vec3 vertexColour;

void main() {
    gl_Position = vec4(vertexPosition_modelspace, 1.0);
    vertexColour = vertexColours;
}
)";

const char* const keyFragmentSource = R"(#version 300 es
precision highp float;

in vec3 vertexColour;

out vec4 color;

void main() {
    color = vec4(vertexColour, 1.0);
}
)";

// Each vertex packs the screen position in xy and the glyph's texture coordinates in zw.
const char* const textVertexSource = R"(#version 300 es
precision highp float;

layout(location = 0) in vec4 vertex;

uniform mat4 projection;

out vec2 TexCoords;

void main() {
    gl_Position = projection * vec4(vertex.xy, 0.0, 1.0);
    TexCoords = vertex.zw;
}
)";

// The glyph texture's red channel is the coverage and becomes the alpha of the text colour.
const char* const textFragmentSource = R"(#version 300 es
precision highp float;

in vec2 TexCoords;

uniform sampler2D text;
uniform vec3 textCol;

out vec4 color;

void main() {
    float coverage = texture(text, TexCoords).r;
    color = vec4(textCol, 1.0) * vec4(1.0, 1.0, 1.0, coverage);
}
)";

const char* const pinVertexSource = R"(#version 300 es
precision highp float;

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec3 vertexColor;

uniform mat4 MVP;
uniform mat4 M;

out vec3 fragmentColor;
out vec3 worldPosition;

void main() {
    gl_Position = MVP * vec4(vertexPosition, 1.0);
    fragmentColor = vertexColor;
    worldPosition = (M * vec4(vertexPosition, 1.0)).xyz;
}
)";

// Every pin fragment takes the one colour set in colorOvrr.
const char* const pinFragmentSource = R"(#version 300 es
precision highp float;

uniform vec4 colorOvrr;

out vec4 color;

void main() {
    color = colorOvrr;
}
)";

} // namespace zelvar
