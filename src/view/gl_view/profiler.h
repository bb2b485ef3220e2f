// The profile window: a GL window below the 3D view that owns the two profile pins and their
// picking world, samples the heights along the line from the red pin to the blue pin and draws
// them as a red curve in a frame with height labels, the line's length and the curve's extremes.
//
// Two contexts are involved. The pins, their programs and the pin line are made and drawn in the
// 3D view's context, inside the view's draw (loadPins, drawPins, syncBodies, clearPins), and the
// view releases them (releasePinGlObjects). The curve, the frame, their program and the text
// renderer live in this window's own context and are released by hide() and the destructor.
#pragma once

// GLEW must come before any toolkit GL header.
#include <GL/glew.h>

#include <FL/Fl_Gl_Window.H>

#include "data/records/res_file.h"
#include "view/gl/gl_objects.h"
#include "view/gl/text_renderer.h"
#include "view/gl_view/bullet_debug_drawer.h"
#include "view/gl_view/pin.h"
#include "view/profile/pin_picking.h"
#include "view/profile/profile_figures.h"
#include "view/profile/profile_graph.h"
#include "view/profile/profile_sampler.h"
#include "view/profile/profile_texts.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Profiler : public Fl_Gl_Window {
  public:
    // The profile of `shown`, the open result's record, which must outlive the window.
    Profiler(int x, int y, int w, int h, const char* label, const resFile& shown);
    ~Profiler() override;
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

    void draw() override;
    // Draws and swaps, and waits until GL has finished the frame.
    void flush() override;
    // Releases this window's GL objects while its context still exists.
    void hide() override;
    // The labels are placed in window units: a new size lays them out again.
    void resize(int x, int y, int w, int h) override;

    // Another result is open. Pins left from another grid are brought onto this one at once;
    // the view builds new pins at its next draw.
    void loadRecord();
    void setBaseDirectory(std::string folder);

    // Called by the view's draw, with the view's context current.
    //
    // P, V, the pan, rotation and centring of the frame and the pins' P x V x placement.
    void copyViewMatrices(const glm::mat4& projection, const glm::mat4& view, const glm::mat4& pan,
                          const glm::mat4& rotation, const glm::mat4& centring,
                          const glm::mat4& pinViewProjection);
    // New pins at the start of the grid's first column, and their picking world.
    void loadPins();
    void drawPins();
    // Puts the picking bodies where the pins were drawn by this frame.
    void syncBodies();
    // Destroys the pins and their picking world.
    void clearPins();
    // With the view's context current: the pins' GL objects go; the next drawPins makes them.
    void releasePinGlObjects();
    bool hasPins() const { return redPin != nullptr; }

    // The graph's height range; with `clamp` the samples are limited to it. A change samples
    // the profile again.
    void setCropRange(bool clamp, float min, float max);

    // The view's event handling; no GL calls.
    //
    // Remembers the pin under the press ray; false when the ray misses both.
    bool pickPin(glm::vec3 origin, glm::vec3 direction);
    // Moves the picked pin, or both, by a model-space step, within the grid.
    void dragPins(glm::vec3 move, bool both);

    // The shell's swap button: the curve is then sampled from the other end.
    void swapPins();

    // The samples the curve draws for the pins as they are now, as the export's CSV text.
    std::string profileCsv() const;

    // The texts the window draws for the profile as last sampled: the graph's own, then those
    // fitted beside them; and the glyphs they are laid out with.
    std::vector<zelvar::PlacedText> texts() const;
    const zelvar::GlyphMap& glyphs() const { return textRenderer.glyphs; }

    // The graph as last sampled.
    int32_t sampleCount = 0;
    float localMax = 0.0f;
    float localMin = 0.0f;
    bool anyHeight = false;   // whether any sample has a height for the extremes
    float pinDistance = 0.0f; // view units
    zelvar::PrimaryFigures figures;

    bool enabled = false;       // the view has built pins; until then the window stays blank
    bool profileCached = false; // the samples of the current pins are uploaded
    bool frameReady = false;    // the frame's objects and the text renderer are made
    bool shaderPending = true;  // the curve's program and objects are still to be made

    std::unique_ptr<Pin> redPin;
    std::unique_ptr<Pin> bluePin;
    Pin* pickedPin = nullptr;

  private:
    void releaseGlObjects();
    zelvar::GridSize grid() const { return {res.width, res.height}; }
    void initProfileShader();
    zelvar::ProfileSamples currentSamples() const;
    void sampleProfile();
    void uploadProfile(const std::vector<float>& points);
    void initFrame();
    void drawProfile();
    void drawFrame();
    void drawLabels();

    // The view's context.
    zelvar::GlProgram pinProgram;
    float lineHeight = 0.05f;

    // This window's context.
    zelvar::GlProgram profileProgram;
    zelvar::GlVertexArray profileVAO;
    zelvar::GlBuffer profileVertexVBO;
    zelvar::GlBuffer profileColourVBO;
    zelvar::GlVertexArray frameVAO;
    zelvar::GlBuffer frameVertexVBO;
    zelvar::GlBuffer frameColourVBO;
    TextRenderer textRenderer;

    std::string baseDir;
    glm::mat4 projectionMatrix{1.0f};
    glm::mat4 viewMatrix{1.0f};
    glm::mat4 pinMVP{1.0f};
    glm::mat4 gridModelMatrix{1.0f}; // pan x rotation x centring of the view's last frame

    std::unique_ptr<zelvar::PinPickingWorld> world;
    BulletDebugDrawer_DeprecatedOpenGL debugDrawer;

    zelvar::ProfileRange range;
    std::vector<zelvar::SampleRun> curveRuns; // the uploaded samples that have a height
    const resFile& res;
};
