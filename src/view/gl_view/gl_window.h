// The 3D view: an OpenGL window that shows the open result as a lit, coloured mesh and lets the
// user rotate, pan and zoom it with the mouse. The camera maths and the mesh building live in
// their own libraries; this class ties them to the toolkit's events and to OpenGL.
#pragma once

// GLEW must come before any toolkit GL header.
#include <GL/glew.h>

#include <FL/Fl_Gl_Window.H>

#include "data/document/result_document.h"
#include "data/filter/fft_filter.h"
#include "data/records/res_file.h"
#include "platform/stopwatch.h"
#include "view/camera/camera_math.h"
#include "view/camera/surface_readout.h"
#include "view/gl/text_renderer.h"
#include "view/gl_view/axes_box.h"
#include "view/gl_view/colour_key.h"
#include "view/gl_view/surface_mesh.h"
#include "view/model/cell_indices.h"
#include "view/model/frame_slices.h"
#include "view/model/surface_model.h"
#include "view/overlay/overlay_layout.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Profiler;

// Why a result is not drawn: its mesh is too large, or the view has no GL context to draw in.
enum class DrawFailure { tooLarge, noContext };

// What the user is told of a result that cannot be drawn, naming its file as `fileName`.
std::string drawFailureText(std::string_view fileName, DrawFailure why = DrawFailure::tooLarge);

// The view draws the open result of a document, which it observes: what the shell changes there
// (the result, the filter, the scale, the crop, the colours) is drawn at the next draw.
class GLWindow : public Fl_Gl_Window, private zelvar::DocumentObserver {
  public:
    // A view of a document of its own.
    GLWindow(int x, int y, int w, int h, const char* label);
    // A view of `shown`, which must outlive it.
    GLWindow(int x, int y, int w, int h, const char* label, zelvar::ResultDocument& shown);
    ~GLWindow() override;
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    int handle(int event) override;
    void draw() override;
    // Releases the GL objects while the context that made them still exists.
    void hide() override;
    // Draws and swaps, then writes "Frame shown" once the X server shows a frame of the result
    // (none while no result is open). A full frame slower than frameSliceMs is drawn in slices
    // instead, the last of which swaps; a flush abandons any slices under way, unless it only
    // repaints what was uncovered.
    void flush() override;

    // Reads the file, unchecked, into the document as loadRecord does.
    void loadResFile(const char* path);
    // Makes a record the document's open result; the view takes it as it takes every open: the
    // new file's automatic scale, a camera reset and a rebuild at the next draw.
    void loadRecord(resFile record);
    void setBaseDirectory(std::string folder);

    // What the shell changes in the view itself; the rest it changes in the document. Each asks
    // for a redraw; the next draw applies it (rebuilding the model where the change needs it).
    //
    // Rebuilds the model from the record at the next draw.
    void rebuildModel();
    // The reset control: straight above the surface at zoom 1, with the automatic scale.
    void resetCameraToTop();
    void setShowAxes(bool on);
    void setShowKey(bool on);
    void setFillMode(bool filled);
    void setDetailedRendering(bool on);
    // The profile view: the pins in the view and the profile window below it. Opening places
    // new pins at the start of the grid's first column at the next draw. The shell sizes both
    // windows.
    void openProfile();
    void closeProfile();
    // The pins exchange places: the profile is read from the other end.
    void swapPins();
    // Whether a left drag of a pin moves both pins (a right drag always does).
    void setMoveBothPins(bool both);
    // The grid the view shows: the document's (ResultDocument::shownGrid).
    FilteredHeights shownGrid() const { return document.shownGrid(); }
    // A line the view shows for a few seconds, such as the name of a file just saved; "" ends it.
    void showNotice(std::string text);
    // The notes the next frame draws in the upper left corner: the filter's note while the view
    // shows the filtered grid ("" otherwise), then the notice.
    std::vector<std::string> shownNotes() const;
    // The grid point of the drawn surface under a position in the view, as the last frame
    // showed it; nothing off the surface or over a missing height.
    std::optional<zelvar::SurfaceReadout> readoutAt(int x, int y) const;

    // Height scale of the image colouring: the surface lies nearly flat beneath the picture.
    static constexpr float flatScale = zelvar::ResultDocument::flatScale;

  private:
    // Declared before the reads below, which refer to the document.
    std::unique_ptr<zelvar::ResultDocument> ownDocument; // that of a view made without one

  public:
    // The document shown; the shell changes the result, the filter, the scale, the crop and the
    // colours there.
    zelvar::ResultDocument& document;
    // Reads of the document.
    const resFile& res;
    const std::string& filePath;
    const FilteredHeights& filteredHeights;
    const bool& filterOn;
    const std::string& filterNote;
    const bool& heatMap; // colour by height; else the folder image or grey
    // Heights are drawn multiplied by zScale * 2.7e-5. Every load sets the scales.
    const float& zScale;
    const float& defaultZScale;
    const float& maxZScale;
    const bool& manualScale; // the scale was set by hand; rebuilds keep zScale

    // Camera and mouse state; every field starts defined, so events before the first draw are
    // safe.
    zelvar::CameraState camera;
    std::string baseDir; // folder of the executable, root of the resource paths

    // Where the axis labels were drawn last, in window pixels from the lower-left corner.
    std::vector<zelvar::PixelBox> placedAxisLabels;
    float zMax = 0.0f; // heat-map range of the last rebuild, after cropping
    float zMin = 0.0f;
    bool modelBound = false;        // clearing it makes the next draw rebuild and upload the mesh
    bool keyDirty = true;           // the colour key's geometry must be rebuilt
    bool showKey = true;            // draw the colour key, its labels and the file name
    bool fileLoaded = false;        // until a file is loaded the view is black
    bool resetView = true;          // a load asks the next rebuild to reset the camera
    bool fillMode = true;           // filled triangles; false draws the vertices as points
    bool keyBuffersPending = true;  // the colour key's GL objects are still to be made
    bool buffersPending = true;     // the mesh's and the axes' GL objects are still to be made
    bool detailedRendering = false; // shade the surface by its vertex normals
    bool hasCapturedBitmap = false; // the open result's folder holds the camera image
    bool showAxes = true;
    bool resetViewEnabled = true; // second condition of the camera reset
    bool auxFlag = false;         // flipped by two shell toggles; nothing reads it

    // The profile window below the view. A child of the group open when the view was built (the
    // main window), which then owns it; the view owns a profile window made without a parent.
    Profiler* profiler = nullptr;
    bool pinsLoaded = false;    // the pins and their picking world exist for the open file
    bool profilerShown = false; // the profile view is on: pins drawn and pickable
    bool moveBothPins = false;  // a left drag of a pin moves both pins

    TextRenderer textRenderer;
    SurfaceModel surfaceModel;
    FFTFilter filter; // the band filter the shell's filter action runs
    std::string notice;

    // Called (from the event loop, after the draw that found it) with the open result's path
    // when it cannot be drawn: more cells than a draw call takes at every step, or no memory for
    // its buffers, or none for the GL context. The shell tells the user (drawFailureText); unset,
    // only standard error hears of it.
    void (*reportDrawFailure)(const std::string& filePath, DrawFailure why) = nullptr;
    // The most cells a mesh may have: a draw call takes a 32-bit index count.
    int64_t drawableCells;
    // A grid whose full mesh does not fit in the memory left (or has more cells than
    // drawableCells) is drawn at every k-th row and column, at most this many points.
    int64_t pointBudget = zelvar::drawnPointBudget;
    // Points a block of 16-bit indices reaches; a grid too wide for it is drawn from 32-bit ones.
    int64_t indexSpan = zelvar::shortIndexSpan;
    // While the user turns, pans or zooms and a full frame takes longer than this (the last one
    // did, or one of the open result would at its rate), the moving frames draw a coarser mesh;
    // the full one comes back once the motion has stopped.
    long long movingFrameThresholdMs = 100;
    // The motion has stopped when no turn, pan or zoom came for this long.
    double motionIdleSeconds = 0.15;
    // A full frame expected to take longer than this is drawn into the back buffer in slices of
    // whole cell rows, each aiming at sliceTargetMs of the renderer's work, with the event loop
    // running between them; the buffers are swapped once the last slice is drawn. Meanwhile the
    // screen keeps the last frame. After a load, a coarse mesh of the result (each point
    // carrying its block's extreme height) is built and shown first, and the full mesh is built
    // after it.
    double frameSliceMs = 100.0;
    double sliceTargetMs = 30.0;
    // Whether a full frame is under way: its coarse picture shown and its mesh still to be
    // built, or its slices being drawn.
    bool slicesUnderWay() const { return slicing; }
    // Whether some view has a full frame under way: the program is not idle.
    static bool anySlicing() { return slicingViews > 0; }

    // The step the grid is drawn at (1: every point), and of the cells the last frame drew, a
    // multiple of it while the surface moves or its coarse mesh is shown first.
    int64_t meshStep() const { return surfaceMesh.fullStep(); }
    // Whether some view is between a motion and the full frame after it: the program is not idle.
    static bool anyMoving() { return movingViews > 0; }
    int64_t drawnStep() const { return lastDrawnStep; }
    // The mesh in the GL buffers.
    const zelvar::SurfaceMesh& drawnMesh() const { return surfaceMesh; }

    // Called with readoutText(readoutAt(...)) whenever the pointer moves over the view or the
    // surface moves under it, and with "" when it leaves it.
    void (*readoutChanged)(const std::string& text) = nullptr;

    // Called inside each draw that rebuilt the model, once the model's height extremes are those
    // of the surface drawn; the shell shows them in the crop fields.
    void (*modelRebuilt)() = nullptr;

    void generateBuffers();
    void bindModelData();
    // Makes the GL objects and the mesh the next frame draws, where they are missing or stale.
    void prepareModel();
    void drawModel();
    void updateAutoscaling();

    // The colour key with its value labels and the file name (ColourKey), and the axes with
    // their labels (AxesBox).
    void generateKeyBuffers();
    void buildKey();
    void drawKey();
    void drawKeyLabels();
    void initAxisShader();
    void uploadAxisCube();
    void drawAxes();
    void drawAxisLabels();
    void drawNotes();

  private:
    void documentChanged(zelvar::Change what) override;
    // What every open of the document asks of the view.
    void takeRecord();
    // The document's crop, colour range and colouring given to the model.
    void takeCrop();
    void takeColourRange();
    void takeImageColouring();
    void takeHeightColouring();
    zelvar::Viewport viewport() const { return {w(), h()}; }
    zelvar::SurfaceMesh surfaceMesh;
    zelvar::ColourKey drawnKey;
    zelvar::AxesBox drawnAxes;
    // What the axes span: the grid in the buffers and the heat-map range of the last rebuild.
    zelvar::AxesSpan axesSpan() const;
    int64_t lastDrawnStep = 1;
    bool partialRebuild = false; // the next rebuild writes only the stale parts
    // Motion: set by a turn, pan or zoom while full frames are slow, cleared a short idle after
    // the last such event.
    bool moving = false;
    static int movingViews;
    void setMoving(bool on);
    long long lastFullFrameMs = 0;
    zelvar::Stopwatch frameClock; // from the start of the mesh's draw to the frame's end
    // Where the pointer is over the view, in window coordinates; empty once it has left.
    std::optional<glm::ivec2> pointerInView;
    // The last draw showed the open result, not the black of an empty view.
    bool surfaceDrawn = false;

    void releaseGlObjects();
    // Tells readoutChanged what lies under the pointer, or "" when it is off the view.
    void tellReadout();
    void drawProfilePins();
    // The step a grid is drawn at: 1 when its full mesh fits in the memory left (meshStep,
    // mesh_layout.h). Chosen by each load, while the new grid is the only one in memory.
    int64_t fittingStep(int32_t columns, int32_t rows) const;
    int64_t loadStep = 1; // the step the last load chose
    // Marks the parts a change needs rewritten and redraws; the next draw rewrites them.
    void rebuildParts(zelvar::StaleParts parts);
    bool writeMesh(int32_t columns, int32_t rows);
    // The cells this frame draws: the coarse ones while moving.
    zelvar::SurfaceMesh::Cells frameCells();
    // This frame's cells, bound, and the frame's placement of the grid.
    struct FrameCells {
        const zelvar::IndexLayout* layout = nullptr;
        zelvar::FrameTransforms frame;
    };
    // Sets up the model's program and arrays for this frame's cells, clearing the buffer first
    // when asked.
    FrameCells beginModelDraw(bool clear);
    void endModelDraw(const zelvar::FrameTransforms& frame);
    // The key, the notes and the pins, drawn over the finished surface.
    void drawOverlay();
    // A frame in one call: the toolkit's flush (draw, swap), then what follows every frame.
    void drawWholeFrame();
    void frameShown();

    // The full frame under way in slices, and when it started.
    std::optional<zelvar::SlicePlan> slices;
    bool slicing = false; // slicesUnderWay()
    static int slicingViews;
    void setSlicing(bool on);
    zelvar::Stopwatch slicedFrameClock;
    // The time per cell of the last full frame, whole: whether the next is drawn in slices.
    zelvar::DrawRate drawRate;
    // The time per cell of the last frame's slices, which sizes the next frame's first slice.
    zelvar::DrawRate sliceRate;
    // Set by a load: the first frame shows a coarse mesh when the full frame is slow.
    bool coarseFirst = false;
    // The next mesh built is of every coarseFactor-th point of the drawn grid.
    int64_t coarseFactor = 1;
    // The time a full frame of the open result takes at the rate of the last full frame, and the
    // longer of that and the last full frame's own time (which may be another result's).
    double fullFrameMs() const;
    double slowestFullFrameMs() const;
    // Whether the open result's full frame is slow: its first frame shows a coarse mesh.
    bool shownCoarseFirst() const;
    // Builds and draws the coarse mesh of a result just loaded, whose full frame is slow, and
    // asks for the full mesh after it; false when the full mesh is drawn at once.
    bool drawCoarseFirst();
    // The full mesh and each slice come from the toolkit's idle calls: one in each turn of the
    // event loop, after it has handled the events that came meanwhile, without waiting. (A
    // timeout added late by the one before it would be due at once and run before the events.)
    static void buildFullMesh(void* view);
    // Whether a redraw was asked for since the last flush: more than a part uncovered.
    bool pictureChanged() const { return (damage() & ~FL_DAMAGE_EXPOSE) != 0; }
    // Starts the slices of a full frame when it is expected to take longer than frameSliceMs.
    bool startSlices();
    static void drawNextSlice(void* view);
    void drawSlice(zelvar::RowSpan rows);
    void finishSlices();
    void abandonSlices();
    // The fences of the last slices drawn, the older first.
    std::deque<GLsync> sliceFences;
    void dropSliceFences();
    void startMotion();
    static void endMotion(void* view);
    // Bytes the stores of a mesh of this grid need beyond those the buffers hold now
    // (SurfaceMesh::missingStoreBytes); none for a mesh of more cells than a draw takes.
    int64_t missingStoreBytes(const zelvar::DrawnGrid& grid, bool withNormals) const;
    void failToDraw(DrawFailure why = DrawFailure::tooLarge);
    // The result whose failure to get a context was told last: told once, not at every redraw.
    std::string noContextTold;
};
