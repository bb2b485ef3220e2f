// Builds every program of the view in a real GL context (Xvfb, Mesa) and checks the interfaces
// the drawing code relies on, the failure path of a broken source and the two-sided lighting.
#include "tests/gui/bare_gl_window.h"
#include "view/gl/shader_program.h"
#include "view/gl/shader_sources.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The toolkit's font setup keeps fontconfig's caches until exit; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer reads this function's returned rule lines at start. This rule ignores leaks
    // whose stack passes through libfontconfig.
    return "leak:libfontconfig.so\n";
}

namespace zelvar {
namespace {

// One bare GL window serves the whole suite: it is opened once before the first test and released
// after the last. GL calls go to the current context, so each test makes the window's context
// current first.
class ShaderProgramTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { window_ = shelltest::openBareGlWindow(64, 64, "shader test"); }
    static void TearDownTestSuite() { window_.reset(); }
    void SetUp() override {
        // If the suite's window could not be opened, every test stops here.
        ASSERT_NE(window_, nullptr);
        window_->make_current();
    }

    // Starts at GL_FALSE, so a failed query reads as not linked. GL_LINK_STATUS is GL_TRUE only
    // after a successful link.
    static GLint linkStatus(GLuint program) {
        GLint status = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &status);
        return status;
    }

    // Static inline, so all tests of the suite share one window pointer without an out-of-class
    // definition.
    static inline std::unique_ptr<shelltest::BareGlWindow> window_;
};

struct ProgramCase {
    const char* vertexName;
    const char* fragmentName;
    const char* vertexSource;
    const char* fragmentSource;
    // Each attribute name is paired with the location glGetAttribLocation must return.
    std::vector<std::pair<const char*, GLint>> attributes;
    std::vector<const char*> uniforms; // those the program's output depends on
};

TEST_F(ShaderProgramTest, EveryPairLinksWithItsInterface) {
    const std::vector<ProgramCase> cases = {
        {"ModelVS",
         "ModelFS",
         modelVertexSource,
         modelFragmentSource,
         {{"vertexPosition", 0}, {"vertexColor", 1}, {"vertexNormals", 2}},
         {"M", "V", "P", "CameraPosition", "ambient_lighting", "diffuse_lighting",
          "specular_lighting", "LightDirection", "LightPower", "Shininess"}},
        {"KeyVS",
         "KeyFS",
         keyVertexSource,
         keyFragmentSource,
         {{"vertexPosition_modelspace", 3}, {"vertexColours", 4}},
         {}},
        {"TextVS",
         "TextFS",
         textVertexSource,
         textFragmentSource,
         {{"vertex", 0}},
         {"projection", "text", "textCol"}},
        {"PINVS",
         "PINFS",
         pinVertexSource,
         pinFragmentSource,
         {{"vertexPosition", 0}},
         {"MVP", "colorOvrr"}},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.vertexName);
        testing::internal::CaptureStdout();
        const GLuint program =
            compileShaderProgram(c.vertexSource, c.fragmentSource, c.vertexName, c.fragmentName);
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_NE(program, 0u);
        EXPECT_EQ(linkStatus(program), GL_TRUE) << log;
        // The log must be exactly these three lines. Any compiler or linker output would make the
        // strings differ.
        EXPECT_EQ(log, std::string("Compiling shader : ") + c.vertexName +
                           "\nCompiling shader : " + c.fragmentName + "\nLinking program\n");
        for (const auto& [name, location] : c.attributes) {
            EXPECT_EQ(glGetAttribLocation(program, name), location) << name;
        }
        for (const char* name : c.uniforms) {
            // A location of -1 means the uniform is absent or inactive in the linked program.
            EXPECT_NE(glGetUniformLocation(program, name), -1) << name;
        }
        glDeleteProgram(program);
    }
}

// Identical sources under two names must give two distinct program objects.
TEST_F(ShaderProgramTest, SamePairUnderTwoNamesGivesTwoPrograms) {
    testing::internal::CaptureStdout();
    const GLuint pin = compileShaderProgram(pinVertexSource, pinFragmentSource, "PINVS", "PINFS");
    const GLuint grid =
        compileShaderProgram(pinVertexSource, pinFragmentSource, "PIN/GRIDVS", "PIN/GRIDFS");
    testing::internal::GetCapturedStdout();
    EXPECT_NE(pin, 0u);
    EXPECT_NE(grid, 0u);
    EXPECT_NE(pin, grid);
    glDeleteProgram(pin);
    glDeleteProgram(grid);
}

TEST_F(ShaderProgramTest, BrokenSourceIsReportedAndStillGivesAProgram) {
    // The shader assigns to an undeclared name, so compiling fails.
    const char* broken = "#version 300 es\nprecision highp float;\nvoid main() { oops = 1; }\n";
    testing::internal::CaptureStdout();
    const GLuint program = compileShaderProgram(broken, keyFragmentSource, "BrokenVS", "KeyFS");
    const std::string log = testing::internal::GetCapturedStdout();
    // A failed compile still yields a nonzero program id; only its link status shows the failure.
    EXPECT_NE(program, 0u);
    EXPECT_EQ(linkStatus(program), GL_FALSE);
    EXPECT_NE(log.find("Compiling shader : BrokenVS\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Shader BrokenVS did not compile"), std::string::npos) << log;
    EXPECT_NE(log.find("did not link"), std::string::npos) << log;
    // The compiler's own message sits between the name line and the next shader.
    EXPECT_LT(log.find("BrokenVS\n") + 9, log.find("Compiling shader : KeyFS")) << log;
    glDeleteProgram(program);
}

// Draws one full-window quad with the model program and returns the centre pixel's red value.
// A clockwise quad is seen from its back; its normal then points away from the viewer.
int drawLitQuad(GLuint program, bool backFacing) {
    // The normal's z is +1 for the front quad and -1 for the back one.
    const float n = backFacing ? -1.0f : 1.0f;
    // Two triangles cover clip space [-1, 1]², counter-clockwise: (-1,-1), (1,-1), (1,1) and
    // (-1,-1), (1,1), (-1,1).
    std::array<float, 18> positions = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, -1, 0, 1, 1, 0, -1, 1, 0};
    if (backFacing) {
        // Swap the second and third vertex of each triangle.
        for (int t = 0; t < 2; ++t) {
            for (int k = 0; k < 3; ++k) {
                // Swapping vertices 2 and 3 reverses the winding. The first triangle becomes
                // (-1,-1), (1,1), (1,-1), which is clockwise.
                std::swap(positions[t * 9 + 3 + k], positions[t * 9 + 6 + k]);
            }
        }
    }
    std::array<float, 18> colours;
    std::array<float, 18> normals;
    // All six vertices get grey 0.5 and the normal (0, 0, n).
    for (int v = 0; v < 6; ++v) {
        for (int k = 0; k < 3; ++k) {
            colours[v * 3 + k] = 0.5f;
            normals[v * 3 + k] = k == 2 ? n : 0.0f;
        }
    }
    GLuint buffers[3];
    glGenBuffers(3, buffers);
    const std::array<const std::array<float, 18>*, 3> data = {&positions, &colours, &normals};
    // Buffer i feeds attribute i, matching the model program's locations 0, 1 and 2 that the first
    // test checks.
    for (GLuint i = 0; i < 3; ++i) {
        glBindBuffer(GL_ARRAY_BUFFER, buffers[i]);
        glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 18, data[i]->data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    }

    glUseProgram(program);
    // With identity M, V and P, the positions are already clip coordinates.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const char* m : {"M", "V", "P"}) {
        glUniformMatrix4fv(glGetUniformLocation(program, m), 1, GL_FALSE, identity);
    }
    glUniform3f(glGetUniformLocation(program, "CameraPosition"), 0, 0, 3);
    glUniform3f(glGetUniformLocation(program, "ambient_lighting"), 0.3f, 0.3f, 0.3f);
    glUniform3f(glGetUniformLocation(program, "diffuse_lighting"), 0.5f, 0.5f, 0.5f);
    // No highlight: only the ambient and diffuse terms are compared.
    glUniform3f(glGetUniformLocation(program, "specular_lighting"), 0, 0, 0);
    // The light points along -z, straight at the front quad whose normal is +z.
    glUniform3f(glGetUniformLocation(program, "LightDirection"), 0, 0, -1);
    glUniform1f(glGetUniformLocation(program, "LightPower"), 0.5f);
    glUniform1f(glGetUniformLocation(program, "Shininess"), 32.0f);

    glViewport(0, 0, 64, 64);
    // Culling is off so the clockwise quad is drawn at all. Depth testing is off so both quads
    // draw on the cleared frame alone.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // glFinish lets the draw complete before the centre pixel (32, 32) of the 64 × 64 window is
    // read.
    glFinish();
    std::array<unsigned char, 4> pixel{};
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());

    // The attributes and buffers are released so the second call starts from the same state.
    for (GLuint i = 0; i < 3; ++i) {
        glDisableVertexAttribArray(i);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(3, buffers);
    // Red channel, 0 to 255.
    return pixel[0];
}

TEST_F(ShaderProgramTest, BackFaceIsLitAsBrightlyAsTheFrontFace) {
    testing::internal::CaptureStdout();
    const GLuint program =
        compileShaderProgram(modelVertexSource, modelFragmentSource, "ModelVS", "ModelFS");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(linkStatus(program), GL_TRUE);

    // Each call sets its own buffers and uniforms, so the two draws differ only in winding and
    // normal.
    const int front = drawLitQuad(program, false);
    const int back = drawLitQuad(program, true);
    // Colour 0.5 under ambient 0.3 and full diffuse 0.5 gives 0.4; ambient alone would be 0.15.
    EXPECT_NEAR(front, 0.4 * 255, 3);
    EXPECT_NEAR(back, front, 2);
    glDeleteProgram(program);
}

} // namespace
} // namespace zelvar
