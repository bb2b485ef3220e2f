// The text renderer in a real GL context (Xvfb, Mesa): the objects it makes and keeps across a
// second init, the pixels its texts cover, and a renderer without its font.
#include "tests/gui/bare_gl_window.h"
#include "view/gl/gl_objects.h"
#include "view/gl/text_renderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

// The toolkit's font setup keeps fontconfig's caches until exit; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

using zelvar::GlKind;
using zelvar::liveGlObjects;

constexpr int width = 200;
constexpr int height = 100;

std::vector<int64_t> liveObjects() {
    return {liveGlObjects(GlKind::Texture), liveGlObjects(GlKind::VertexArray),
            liveGlObjects(GlKind::Buffer), liveGlObjects(GlKind::Program)};
}

class TextRendererTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        window = shelltest::openBareGlWindow(width, height, "text test");
    }
    static void TearDownTestSuite() { window.reset(); }
    void SetUp() override {
        ASSERT_NE(window, nullptr);
        window->make_current();
        glViewport(0, 0, width, height);
    }

    // Initialises the renderer for the test window's size with the program folder given.
    static std::string init(TextRenderer& renderer, const std::string& folder) {
        testing::internal::CaptureStdout();
        renderer.init(static_cast<float>(width), static_cast<float>(height), folder);
        return testing::internal::GetCapturedStdout();
    }

    // Dark pixels after drawing the text in black on white.
    static long darkPixelsOf(TextRenderer& renderer, const std::string& text, bool inScene) {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.drawText(text, 10.0f, 30.0f, 1.0f, glm::vec3{0.0f}, inScene);
        glFinish();
        std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 3));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        long dark = 0;
        for (size_t i = 0; i < pixels.size(); i += 3) {
            dark += pixels[i] < 100 && pixels[i + 1] < 100 && pixels[i + 2] < 100 ? 1 : 0;
        }
        return dark;
    }

    static inline std::unique_ptr<shelltest::BareGlWindow> window;
};

std::map<unsigned char, uint32_t> texturesOf(const TextRenderer& renderer) {
    std::map<unsigned char, uint32_t> textures;
    for (const auto& [code, glyph] : renderer.glyphs) {
        textures[code] = glyph.textureId;
    }
    return textures;
}

TEST_F(TextRendererTest, ASecondInitKeepsEverythingAndMakesNothingNew) {
    const std::vector<int64_t> before = liveObjects();
    {
        TextRenderer renderer;
        EXPECT_EQ(init(renderer, ZELVAR_RESOURCE_ROOT).find("FreeType"), std::string::npos);
        const std::vector<int64_t> made = liveObjects();
        EXPECT_EQ(made, (std::vector<int64_t>{before[0] + 230, before[1] + 1, before[2] + 1,
                                              before[3] + 1}));
        const auto textures = texturesOf(renderer);
        const GLuint vao = renderer.textVAO.id();

        // Reopened at another size, as the profile window is: the glyphs and quad stay, the
        // projection follows the size.
        testing::internal::CaptureStdout();
        renderer.init(400.0f, 50.0f, ZELVAR_RESOURCE_ROOT);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(liveObjects(), made);
        EXPECT_EQ(texturesOf(renderer), textures);
        EXPECT_EQ(renderer.textVAO.id(), vao);
        EXPECT_EQ(renderer.orthoProjection, glm::ortho(0.0f, 400.0f, 0.0f, 50.0f, -1.0f, 1.0f));

        // Closing deletes the program; the next init builds only that again.
        renderer.deleteProgram();
        EXPECT_EQ(liveGlObjects(GlKind::Program), before[3]);
        EXPECT_EQ(darkPixelsOf(renderer, "H", false), 0);
        init(renderer, ZELVAR_RESOURCE_ROOT);
        EXPECT_EQ(liveObjects(), made);
        EXPECT_GT(darkPixelsOf(renderer, "H", false), 50);

        // A second window's renderer has objects of its own.
        TextRenderer other;
        init(other, ZELVAR_RESOURCE_ROOT);
        EXPECT_EQ(liveGlObjects(GlKind::Texture), before[0] + 2 * 230);
        other.release();
        EXPECT_EQ(liveObjects(), made);
        renderer.release();
        EXPECT_EQ(liveObjects(), before);
        EXPECT_TRUE(renderer.glyphs.empty());
        // Released, it starts afresh.
        init(renderer, ZELVAR_RESOURCE_ROOT);
        EXPECT_EQ(liveObjects(), made);
    }
    // The owners delete what is left.
    EXPECT_EQ(liveObjects(), before);
}

TEST_F(TextRendererTest, DrawsTheGlyphsOfTheBytesThatHaveThem) {
    TextRenderer renderer;
    init(renderer, ZELVAR_RESOURCE_ROOT);
    // In the scene's projection, the same placement seen from the front and mirrored, from
    // behind: a text seen from behind is culled.
    const glm::mat4 screen = renderer.orthoProjection;
    const glm::mat4 mirrored =
        glm::scale(glm::mat4{1.0f}, glm::vec3{-1.0f, 1.0f, 1.0f}) * renderer.orthoProjection;
    struct Case {
        std::string text;
        glm::mat4 scene;
        bool inScene;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"Hg", screen, false, true},        {"\xB5", screen, false, true},
        {"\xE6\xFF", screen, false, false}, {"  ", screen, false, false},
        {"Hg", screen, true, true},         {"Hg", mirrored, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + (c.inScene ? " in the scene" : ""));
        renderer.worldMVP = c.scene;
        EXPECT_EQ(darkPixelsOf(renderer, c.text, c.inScene) > 50, c.drawn);
    }
    // Two glyphs cover more than one; a byte without a glyph adds nothing, nor moves the next.
    EXPECT_GT(darkPixelsOf(renderer, "HH", false), darkPixelsOf(renderer, "H", false) + 50);
    EXPECT_EQ(darkPixelsOf(renderer, "\xE6H", false), darkPixelsOf(renderer, "H", false));
}

TEST_F(TextRendererTest, WithoutTheFontTextsDrawNothingUntilAnInitFindsIt) {
    const std::vector<int64_t> before = liveObjects();
    TextRenderer renderer;
    EXPECT_NE(init(renderer, "/nonexistent").find("\nError: FreeType failed to load font\n"),
              std::string::npos);
    EXPECT_TRUE(renderer.glyphs.empty());
    EXPECT_EQ(liveGlObjects(GlKind::Texture), before[0]);
    EXPECT_EQ(darkPixelsOf(renderer, "Hg", false), 0);
    init(renderer, ZELVAR_RESOURCE_ROOT);
    EXPECT_EQ(renderer.glyphs.size(), 230u);
    EXPECT_GT(darkPixelsOf(renderer, "Hg", false), 50);
}

} // namespace
