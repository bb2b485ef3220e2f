// gtest first: the X11 headers, which some toolkit headers pull in, define None and Status.
#include <gtest/gtest.h>

#include "tests/gui/view_picture.h"

#include "tests/gui/settle.h"
#include "tests/support/res_writer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <cmath>

namespace viewtest {

namespace {

// Turns one sRGB-encoded channel in 0..1 into linear light: a straight segment up to 0.04045, a
// 2.4 power curve above it; 0.5 gives ((0.5 + 0.055) / 1.055)^2.4, about 0.214.
float decodeSrgb(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

} // namespace

std::filesystem::path writeGrid(const std::filesystem::path& path, int columns, int rows,
                                const HeightOf& heightOf) {
    // Heights go in row by row with the column varying fastest, so the height of (c, r) sits at
    // index r * columns + c.
    std::vector<double> heights;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            heights.push_back(heightOf(c, r));
        }
    }
    return testsupport::writeResFile(path, testsupport::doubleGridFile(columns, rows, heights));
}

void openInView(GLWindow& view, const std::filesystem::path& path) {
    // Whatever loading prints is captured here and thrown away by the GetCapturedStdout call at
    // the end.
    testing::internal::CaptureStdout();
    view.loadResFile(path.c_str());
    view.modelBound = false;
    view.redraw();
    shelltest::settle();
    testing::internal::GetCapturedStdout();
}

// There is no bounds check, so p must lie at least one pixel inside every edge, or at() reads
// outside the row or the vector.
glm::vec3 Picture::around(glm::ivec2 p) const {
    glm::vec3 sum{0.0f};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            sum += at(p.x + dx, p.y + dy);
        }
    }
    return sum / 9.0f;
}

long Picture::countUnlike(glm::vec3 colour, float tolerance) const {
    return std::count_if(pixels.begin(), pixels.end(),
                         [&](glm::vec3 p) { return !closeTo(p, colour, tolerance); });
}

// Walks this picture's pixels by index, so other must have at least as many; each pair is compared
// with closeTo's default tolerance of 0.03.
long Picture::countDiffering(const Picture& other) const {
    long differing = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        differing += closeTo(pixels[i], other.pixels[i]) ? 0 : 1;
    }
    return differing;
}

Picture readBack(int width, int height) {
    // Waits until all queued drawing has finished before the buffer is read.
    glFinish();
    Picture picture{width, height, {}};
    std::vector<unsigned char> bytes(static_cast<size_t>(picture.width * picture.height * 3));
    // Packs rows tightly, so each row takes exactly width * 3 bytes, as the buffer was sized; with
    // the default alignment of 4, a width of 101 gives 303-byte rows padded to 304.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
    // GL_LINEAR is the starting value, so the bytes are only decoded when the query reports
    // GL_SRGB.
    GLint encoding = GL_LINEAR;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT,
                                          GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        glm::vec3 p{bytes[i], bytes[i + 1], bytes[i + 2]};
        // Scales the bytes to 0..1, so 255 becomes 1.0 and 128 becomes about 0.502.
        p /= 255.0f;
        if (encoding == GL_SRGB) {
            p = {decodeSrgb(p.r), decodeSrgb(p.g), decodeSrgb(p.b)};
        }
        picture.pixels.push_back(p);
    }
    return picture;
}

// Each channel is checked on its own, inclusive of the tolerance; a single channel beyond it makes
// the colours unlike.
bool closeTo(glm::vec3 a, glm::vec3 b, float tolerance) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3{tolerance}));
}

// Fills in the event fields the toolkit's handlers read, as the X handler would, then dispatches
// the event to the window; the return value is what Fl::handle reports.
int sendMouse(Fl_Window& window, int event, int x, int y, int button, int state, int dy) {
    Fl::e_x = x;
    Fl::e_y = y;
    // Root coordinates are the window's screen position plus the window-relative point.
    Fl::e_x_root = window.x_root() + x;
    Fl::e_y_root = window.y_root() + y;
    Fl::e_keysym = FL_Button + button;
    Fl::e_state = state;
    Fl::e_dy = dy;
    return Fl::handle(event, &window);
}

} // namespace viewtest
