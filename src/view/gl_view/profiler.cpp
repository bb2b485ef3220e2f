/*
 * Samples the heights along the line between the two pins and draws them as a curve inside a frame
 * with labels, all in this window's context, while the pin methods run inside the 3D view's draw
 * with the view's context current. draw runs a fixed order: clear, stop if the GL entry points are
 * not ready or the window is not enabled, make the curve's program once, sample again when
 * profileCached is false, draw the curve, make the frame's objects and the text renderer when
 * frameReady is false, then draw the frame and labels. Moving the pins, changing the crop range or
 * loading a record clears profileCached. A new size clears frameReady, and releasing the GL
 * objects resets all three flags.
 */
#include "view/gl_view/profiler.h"

#include "platform/log_line.h"
#include "view/gl/shader_program.h"
#include "view/gl/shader_sources.h"
#include "view/gl_view/gl_entry_points.h"
#include "view/model/mesh_layout.h"
#include "view/profile/pin_geometry.h"
#include "view/profile/profile_figures.h"
#include "view/profile/profile_graph.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace {

constexpr GLuint positionAttribute = 0;
constexpr GLuint colourAttribute = 1;

const glm::vec4 red{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 blue{0.0f, 0.0f, 1.0f, 1.0f};
const glm::vec4 black{0.0f, 0.0f, 0.0f, 1.0f};
// Half alpha, so the pin line is drawn with blending on.
const glm::vec4 lineColour{0.0f, 0.0f, 1.0f, 0.5f};

// Two triangles over the square of +-1: the frame's bars and lines are this quad scaled.
constexpr std::array<float, 18> unitQuad = {-1, 1, 0, -1, -1, 0, 1,  1,  0,
                                            1,  1, 0, 1,  -1, 0, -1, -1, 0};

// The uniform is looked up by name on every call. GL ignores a name the program lacks, because it
// gives location -1.
void setMatrix(GLuint program, const char* name, const glm::mat4& matrix) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(matrix));
}

void setColour(GLuint program, glm::vec4 colour) {
    glUniform4fv(glGetUniformLocation(program, "colorOvrr"), 1, glm::value_ptr(colour));
}

void pointAttribute(GLuint location, const zelvar::GlBuffer& buffer) {
    glEnableVertexAttribArray(location);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
}

void upload(const zelvar::GlBuffer& buffer, const float* data, std::size_t floats) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats * sizeof(float)), data,
                 GL_STATIC_DRAW);
}

// The pin line and the profile both use the pin shader sources; they differ only in the two names
// passed.
GLuint flatColourProgram(const char* vertexName, const char* fragmentName) {
    return zelvar::compileShaderProgram(zelvar::pinVertexSource, zelvar::pinFragmentSource,
                                        vertexName, fragmentName);
}

} // namespace

// The base class's hide is called here, so nothing is released before any context exists.
Profiler::Profiler(int x, int y, int w, int h, const char* label, const resFile& shown)
    : Fl_Gl_Window(x, y, w, h, label), res(shown) {
    // Shown by the shell when the profile view is switched on.
    Fl_Gl_Window::hide();
}

Profiler::~Profiler() {
    releaseGlObjects();
}

void Profiler::hide() {
    releaseGlObjects();
    Fl_Gl_Window::hide();
}

void Profiler::releaseGlObjects() {
    // The objects belong to this window's context; a hidden window has none left to delete in.
    if (context() == nullptr || !shown()) {
        return;
    }
    // The resets delete GL objects in the current context. Without this call they would go to
    // whichever context was current, such as the view's.
    make_current();
    profileProgram.reset();
    profileVAO.reset();
    profileVertexVBO.reset();
    profileColourVBO.reset();
    frameVAO.reset();
    frameVertexVBO.reset();
    frameColourVBO.reset();
    textRenderer.release();
    // The next draw then makes the program, the frame's objects and the text renderer again, and
    // samples again.
    shaderPending = true;
    frameReady = false;
    profileCached = false;
}

void Profiler::resize(int x, int y, int width, int height) {
    // Only a change of size lays the labels out again. A move from (0,0) to (10,20) at the same
    // 400 x 200 keeps frameReady.
    if (width != w() || height != h()) {
        frameReady = false;
    }
    Fl_Gl_Window::resize(x, y, width, height);
}

void Profiler::loadRecord() {
    if (hasPins()) {
        // The old positions are passed through clampToGrid with the new record's width and height.
        redPin->setPosition(zelvar::clampToGrid(redPin->getPosition(), grid()));
        bluePin->setPosition(zelvar::clampToGrid(bluePin->getPosition(), grid()));
    }
    profileCached = false;
}

void Profiler::setBaseDirectory(std::string folder) {
    baseDir = std::move(folder);
}

void Profiler::copyViewMatrices(const glm::mat4& projection, const glm::mat4& view,
                                const glm::mat4& pan, const glm::mat4& rotation,
                                const glm::mat4& centring, const glm::mat4& pinViewProjection) {
    projectionMatrix = projection;
    viewMatrix = view;
    pinMVP = pinViewProjection;
    // Applied to a point, the centring acts first, then the rotation, then the pan.
    gridModelMatrix = pan * rotation * centring;
}

// Any earlier pins and world are replaced, so pickedPin is cleared to keep it from pointing at a
// destroyed pin. syncBodies needs both pins and the world, so it comes last.
void Profiler::loadPins() {
    logLine("loading pins....");
    const zelvar::PinSize size = zelvar::pinSizeFor(grid());
    const zelvar::PinPair start = zelvar::startPins(grid());
    lineHeight = size.lineHeight;
    redPin = std::make_unique<Pin>(start.red, red, size.halfExtents);
    bluePin = std::make_unique<Pin>(start.blue, blue, size.halfExtents);
    pickedPin = nullptr;
    world = std::make_unique<zelvar::PinPickingWorld>(size.halfExtents);
    world->setDebugDrawer(&debugDrawer);
    syncBodies();
    profileCached = false;
}

void Profiler::clearPins() {
    // Cleared first, so no pointer to a destroyed pin remains.
    pickedPin = nullptr;
    world.reset();
    bluePin.reset();
    redPin.reset();
}

// Needs the view's context current, because these objects were made in it.
void Profiler::releasePinGlObjects() {
    if (hasPins()) {
        redPin->releaseGlObjects();
        bluePin->releaseGlObjects();
    }
    pinProgram.reset();
}

void Profiler::drawPins() {
    if (!hasPins()) {
        return;
    }
    // Each pin's draw makes its own objects on first use. The line is then drawn with the blue
    // pin's cube, stretched by the line matrix, using pinProgram.
    redPin->draw(pinMVP);
    bluePin->draw(pinMVP);
    if (!pinProgram) {
        pinProgram = zelvar::GlProgram::adopt(flatColourProgram("PIN/GRIDVS", "PIN/GRIDFS"));
    }
    // The line's half alpha needs blending, and blending stays on after this method.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const glm::mat4 line =
        zelvar::pinLineMatrix(redPin->getPosition(), bluePin->getPosition(), lineHeight);
    bluePin->drawCube(pinProgram.id(), pinMVP * line, lineColour);
    // Disables the attributes that both pin draws and the line left enabled.
    glDisableVertexAttribArray(positionAttribute);
    glDisableVertexAttribArray(colourAttribute);
    glBindVertexArray(0);
}

void Profiler::syncBodies() {
    if (!hasPins()) {
        return;
    }
    // The world keeps its own unit; its debug lines would be drawn in it.
    const glm::mat4 fromPickingUnits =
        glm::scale(glm::mat4{1.0f}, glm::vec3{1.0f / zelvar::pickingUnitsPerViewUnit});
    debugDrawer.loadMatrices(viewMatrix * fromPickingUnits, projectionMatrix);
    // Uses the last frame's grid placement, so the bodies sit where the pins were drawn.
    world->syncBodies(zelvar::pinPlacement(gridModelMatrix, redPin->getPosition()),
                      zelvar::pinPlacement(gridModelMatrix, bluePin->getPosition()));
}

void Profiler::setCropRange(bool clamp, float min, float max) {
    // Compares the floats exactly; identical values skip both the new sampling and the redraw.
    if (range.clamp == clamp && range.min == min && range.max == max) {
        return;
    }
    range = {clamp, min, max};
    profileCached = false;
    redraw();
}

bool Profiler::pickPin(glm::vec3 origin, glm::vec3 direction) {
    if (!world) {
        return false;
    }
    const std::optional<zelvar::PinId> hit = world->pickPin(origin, direction);
    if (!hit) {
        return false;
    }
    pickedPin = *hit == zelvar::PinId::Red ? redPin.get() : bluePin.get();
    return true;
}

void Profiler::dragPins(glm::vec3 move, bool both) {
    // Without both, a pin must be picked. With both and none picked, the pin passed below is Red,
    // because the null pointer is not the blue pin.
    if (!hasPins() || (!both && pickedPin == nullptr)) {
        return;
    }
    const zelvar::PinId picked =
        pickedPin == bluePin.get() ? zelvar::PinId::Blue : zelvar::PinId::Red;
    const zelvar::PinPair moved = zelvar::dragPins({redPin->getPosition(), bluePin->getPosition()},
                                                   picked, move, both, grid());
    redPin->setPosition(moved.red);
    bluePin->setPosition(moved.blue);
    profileCached = false;
}

void Profiler::swapPins() {
    if (hasPins()) {
        const glm::vec3 redPosition = redPin->getPosition();
        redPin->setPosition(bluePin->getPosition());
        bluePin->setPosition(redPosition);
    }
    // The cache is cleared even without pins, so the next draw samples again.
    profileCached = false;
    redraw();
}

void Profiler::flush() {
    Fl_Gl_Window::flush();
    // Blocks until GL has finished every command issued for the frame.
    glFinish();
}

void Profiler::draw() {
    if (!zelvar::glEntryPointsReady()) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Until the view has built pins, the window stays cleared.
    if (!enabled) {
        return;
    }
    if (shaderPending) {
        initProfileShader();
        shaderPending = false;
    }
    if (!profileCached) {
        sampleProfile();
    }
    drawProfile();
    if (!frameReady) {
        initFrame();
    }
    drawFrame();
}

void Profiler::initProfileShader() {
    profileVAO = zelvar::GlVertexArray::create();
    profileVertexVBO = zelvar::GlBuffer::create();
    profileColourVBO = zelvar::GlBuffer::create();
    profileProgram = zelvar::GlProgram::adopt(flatColourProgram("PIN/PROFILEVS", "PIN/PROFILEFS"));
}

zelvar::ProfileSamples Profiler::currentSamples() const {
    zelvar::PinPair pins;
    if (hasPins()) {
        pins = {redPin->getPosition(), bluePin->getPosition()};
    }
    // Without pins the PinPair stays value-initialised.
    return zelvar::sampleProfile({res.heights.get(), grid()}, pins, range);
}

void Profiler::sampleProfile() {
    const zelvar::ProfileSamples samples = currentSamples();
    sampleCount = samples.count;
    localMin = samples.localMin;
    localMax = samples.localMax;
    anyHeight = samples.anyHeight;
    pinDistance = samples.distance;
    curveRuns = zelvar::drawableRuns(samples.points);
    figures = zelvar::primaryFigures(samples.points);
    uploadProfile(samples.points);
}

void Profiler::uploadProfile(const std::vector<float>& points) {
    glBindVertexArray(profileVAO.id());
    // The colour buffer gets the positions again, because the program takes one colour from
    // colorOvrr.
    upload(profileVertexVBO, points.data(), points.size());
    upload(profileColourVBO, points.data(), points.size());
    glBindVertexArray(0);
    // Marked cached only after the upload, so a draw with no upload samples again.
    profileCached = true;
}

void Profiler::initFrame() {
    // The quad's objects survive a resize. Only the text renderer is set up again, with the new
    // size in window units.
    if (!frameVAO) {
        frameVAO = zelvar::GlVertexArray::create();
        frameVertexVBO = zelvar::GlBuffer::create();
        frameColourVBO = zelvar::GlBuffer::create();
        glBindVertexArray(frameVAO.id());
        upload(frameVertexVBO, unitQuad.data(), unitQuad.size());
        upload(frameColourVBO, unitQuad.data(), unitQuad.size());
        glBindVertexArray(0);
    }
    textRenderer.init(static_cast<float>(w()), static_cast<float>(h()), baseDir);
    frameReady = true;
}

void Profiler::drawProfile() {
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    // The viewport uses the pixel size, while the labels are laid out in window units w() and h().
    glViewport(0, 0, pixel_w(), pixel_h());
    // Cleared again so the white clear colour applies; the first clear in draw used the colour set
    // before.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_MULTISAMPLE);
    glEnable(GL_FRAMEBUFFER_SRGB);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const GLuint program = profileProgram.id();
    glUseProgram(program);
    const float graphRange = zelvar::graphRange(range.min, range.max);
    setMatrix(program, "MVP", zelvar::curveMatrix(sampleCount, graphRange));
    setMatrix(program, "M", zelvar::curveScale(sampleCount, graphRange));
    glBindVertexArray(profileVAO.id());
    pointAttribute(positionAttribute, profileVertexVBO);
    pointAttribute(colourAttribute, profileColourVBO);
    setColour(program, red);
    glLineWidth(2.0f);
    glPointSize(2.0f);
    // One strip per run of samples with a height, so a gap with no height breaks the curve instead
    // of bridging it.
    for (const zelvar::SampleRun& run : curveRuns) {
        glDrawArrays(GL_LINE_STRIP, run.first, run.count);
    }
    glDisableVertexAttribArray(positionAttribute);
    glDisableVertexAttribArray(colourAttribute);
    glBindVertexArray(0);
}

void Profiler::drawFrame() {
    const GLuint program = profileProgram.id();
    glUseProgram(program);
    glBindVertexArray(frameVAO.id());
    pointAttribute(positionAttribute, frameVertexVBO);
    pointAttribute(colourAttribute, frameColourVBO);

    setMatrix(program, "M", zelvar::barScale());
    // A red bar and a blue bar, each the six vertices of the unit quad placed by its own matrix.
    for (const auto& [matrix, colour] :
         {std::pair{zelvar::redBarMatrix(), red}, std::pair{zelvar::blueBarMatrix(), blue}}) {
        setMatrix(program, "MVP", matrix);
        setColour(program, colour);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }

    setMatrix(program, "M", zelvar::lineScale());
    setColour(program, black);
    glLineWidth(1.0f);
    for (int j = 0; j < zelvar::heightLineCount; ++j) {
        setMatrix(program, "MVP", zelvar::heightLineMatrix(j));
        // As lines, the quad's six vertices pair up into three segments: its left edge, a
        // zero-length one at (1,1) and its bottom edge.
        glDrawArrays(GL_LINES, 0, 6);
    }
    setMatrix(program, "M", zelvar::tickScale());
    // Each tick sits at its fraction of the line's length: with a 50 mm line, a tick at 10 lands
    // at 0.2.
    const double length = zelvar::toMillimetres(sampleCount, res.pixelSizeX);
    for (const zelvar::AxisTick& tick : zelvar::distanceTicks(sampleCount, res.pixelSizeX)) {
        setMatrix(program, "MVP", zelvar::distanceTickMatrix(tick.value / length));
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glDisableVertexAttribArray(positionAttribute);
    glDisableVertexAttribArray(colourAttribute);
    glBindVertexArray(0);
    drawLabels();
}

void Profiler::drawLabels() {
    const glm::vec3 textColour{0.0f};
    for (const zelvar::PlacedText& text : texts()) {
        textRenderer.drawText(text.text, text.origin.x, text.origin.y, text.scale, textColour,
                              false);
    }
}

std::vector<zelvar::PlacedText> Profiler::texts() const {
    const zelvar::ProfileReadings readings{sampleCount, res.pixelSizeX, range.min, range.max,
                                           localMin,    localMax,       anyHeight, figures};
    const glm::vec2 window{static_cast<float>(w()), static_cast<float>(h())};
    std::vector<zelvar::PlacedText> placed = zelvar::graphTexts(readings, window);
    // The fitted texts follow the graph's own texts, laid out with the renderer's glyphs.
    std::ranges::move(zelvar::fittedTexts(readings, window, textRenderer.glyphs),
                      std::back_inserter(placed));
    return placed;
}

std::string Profiler::profileCsv() const {
    // Samples the pins as they are now, not the last uploaded samples.
    return zelvar::profileCsv(currentSamples().points, res.pixelSizeX);
}
