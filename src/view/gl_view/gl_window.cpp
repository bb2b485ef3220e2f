#include "view/gl_view/gl_window.h"

#include "platform/log_line.h"
#include "platform/memory.h"
#include "platform/stopwatch.h"
#include "view/camera/mouse_control.h"
#include "view/gl_view/display_sync.h"
#include "view/gl_view/gl_entry_points.h"
#include "view/gl_view/profiler.h"
#include "view/model/surface_band.h"
#include "view/overlay/overlay_layout.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace {

// glDrawElements takes a 32-bit index count.
constexpr int64_t maxDrawableCells = std::numeric_limits<GLsizei>::max() / zelvar::verticesPerCell;

// A moving frame aims at about this time: smooth enough to follow the mouse.
constexpr double movingFrameTargetMs = 40.0;
// The coarse frame shown first after a load aims at less: it stands for the result only until the
// full frame is shown, and the sooner it is there the better.
constexpr double coarseFrameTargetMs = 10.0;

// A full frame of fewer cells gives no rate for the next: its time is mostly the frame's own
// work (clearing, the key, the wait for the renderer), not its cells'.
constexpr int64_t rateFloorCells = 65536;

// The draw failure waiting to be told, and to whom.
struct PendingFailure {
    void (*report)(const std::string&, DrawFailure) = nullptr;
    std::string filePath;
    DrawFailure why = DrawFailure::tooLarge;
};
PendingFailure pendingFailure;

void clearToBlack() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

zelvar::MouseButton buttonOf(int fltkButton) {
    switch (fltkButton) {
    case FL_LEFT_MOUSE:
        return zelvar::MouseButton::Left;
    case FL_MIDDLE_MOUSE:
        return zelvar::MouseButton::Middle;
    case FL_RIGHT_MOUSE:
        return zelvar::MouseButton::Right;
    default:
        return zelvar::MouseButton::None;
    }
}

std::optional<zelvar::MouseEventKind> mouseKindOf(int event) {
    switch (event) {
    case FL_PUSH:
        return zelvar::MouseEventKind::Push;
    case FL_RELEASE:
        return zelvar::MouseEventKind::Release;
    case FL_DRAG:
        return zelvar::MouseEventKind::Drag;
    case FL_MOVE:
        return zelvar::MouseEventKind::Move;
    case FL_MOUSEWHEEL:
        return zelvar::MouseEventKind::Wheel;
    default:
        return std::nullopt;
    }
}

// The toolkit's state of the current mouse event.
zelvar::MouseEvent currentMouseEvent(zelvar::MouseEventKind kind) {
    zelvar::MouseEvent event;
    event.kind = kind;
    event.position = {static_cast<float>(Fl::event_x()), static_cast<float>(Fl::event_y())};
    event.button = buttonOf(Fl::event_button());
    event.leftHeld = (Fl::event_state() & FL_BUTTON1) != 0;
    event.rightHeld = (Fl::event_state() & FL_BUTTON3) != 0;
    event.wheelDy = static_cast<float>(Fl::event_dy());
    return event;
}

void reportKey() {
    logLine("Key Down");
    if (Fl::event_key() == FL_Up) {
        logLine("UP KEY PRESSED");
    } else if (Fl::event_key() == FL_Down) {
        logLine("DOWN KEY PRESSED");
    }
}

} // namespace

GLWindow::GLWindow(int x, int y, int w, int h, const char* label)
    : GLWindow(x, y, w, h, label, *new zelvar::ResultDocument) {
    ownDocument.reset(&document);
}

GLWindow::GLWindow(int x, int y, int w, int h, const char* label, zelvar::ResultDocument& shown)
    : Fl_Gl_Window(x, y, w, h, label), document(shown), res(shown.record()),
      filePath(shown.record().fileName), filteredHeights(shown.filter().grid),
      filterOn(shown.filter().on), filterNote(shown.filter().note),
      heatMap(shown.colouring().byHeight), zScale(shown.scale().value),
      defaultZScale(shown.scale().automatic), maxZScale(shown.scale().largest),
      manualScale(shown.scale().manual),
      // The base closed the view's own child list, so this joins the group that was open.
      profiler(new Profiler(150, 550, 1130, 250, "Profile Window", shown.record())),
      drawableCells(maxDrawableCells) {
    document.addObserver(*this);
}

int GLWindow::movingViews = 0;
int GLWindow::slicingViews = 0;

GLWindow::~GLWindow() {
    document.removeObserver(*this);
    Fl::remove_timeout(endMotion, this);
    abandonSlices();
    setMoving(false);
    if (!notice.empty()) {
        showNotice(""); // ends the notice's timer, which would call a view that is gone
    }
    releaseGlObjects();
    if (profiler->parent() == nullptr) {
        delete profiler;
    }
}

void GLWindow::hide() {
    abandonSlices();
    releaseGlObjects();
    // A hidden view draws nothing that would take the block.
    surfaceMesh.finishPrefault();
    Fl_Gl_Window::hide();
}

void GLWindow::releaseGlObjects() {
    // The objects belong to this window's context; a hidden window has none left to delete in.
    if (context() == nullptr || !shown()) {
        return;
    }
    make_current();
    profiler->releasePinGlObjects();
    surfaceMesh.release();
    drawnKey.release();
    drawnAxes.release();
    textRenderer.release();
    keyBuffersPending = true;
    keyDirty = true;
    buffersPending = true;
    modelBound = false;
}

void GLWindow::setBaseDirectory(std::string folder) {
    baseDir = std::move(folder);
}

void GLWindow::loadResFile(const char* path) {
    resFile record;
    record.updateFile(path);
    document.take(std::move(record));
}

void GLWindow::loadRecord(resFile record) {
    document.take(std::move(record));
}

void GLWindow::documentChanged(zelvar::Change what) {
    using zelvar::Change;
    if (zelvar::any(what, Change::result)) {
        takeRecord();
    }
    if (zelvar::any(what, Change::crop)) {
        takeCrop();
    }
    if (zelvar::any(what, Change::colourRange)) {
        takeColourRange();
    }
    if (zelvar::any(what, Change::image)) {
        takeImageColouring();
    }
    if (zelvar::any(what, Change::colouring)) {
        takeHeightColouring();
    }
    if (zelvar::any(what, Change::filter)) {
        rebuildModel();
    }
    if (zelvar::any(what, Change::scale)) {
        redraw();
    }
}

void GLWindow::takeRecord() {
    logLine("Updating Res File...");
    // The new result's first frame is a full one.
    Fl::remove_timeout(endMotion, this);
    setMoving(false);
    abandonSlices();
    coarseFirst = true;
    fileLoaded = true;
    keyDirty = true;
    resetView = true;
    // Finished first, so that the last load's block is back in the heap before this one's is
    // taken.
    surfaceMesh.finishPrefault();
    loadStep = res.heights ? fittingStep(res.width, res.height) : 1;
    // The memory of the stores the new mesh needs is made resident on all cores from the load
    // on, while the window and its GL objects are made. A result shown coarse first takes the
    // cores for its coarse mesh; the full mesh's memory is made resident when that is built.
    if (res.heights && !shownCoarseFirst()) {
        surfaceMesh.prefaultStores(missingStoreBytes(
            zelvar::drawnGridOf(res.width, res.height, loadStep), detailedRendering));
    }

    logLine("Updating Profile Res File...");
    profiler->loadRecord();
    pinsLoaded = false;

    logLine("Updating Autoscaling...");
    const zelvar::Stopwatch statistics;
    updateAutoscaling();
    logLine("Statistics Time: ", statistics.milliseconds(), " milliseconds");
    document.takeAutomaticScale(surfaceModel.defaultAutoScale);
    if (loadStep > 1) {
        logLine("Mesh drawn at 1:", loadStep);
    }
    // The crop the open leaves (off) and a mesh of the new grid.
    takeCrop();
    rebuildModel();
}

void GLWindow::updateAutoscaling() {
    surfaceModel.res = res;
    // The new file's automatic scale is always computed, whatever the last file's setting.
    surfaceModel.manualScale = false;
    surfaceModel.computeStatistics();
}

void GLWindow::rebuildModel() {
    rebuildParts({});
}

void GLWindow::rebuildParts(zelvar::StaleParts parts) {
    surfaceMesh.markStale(parts);
    partialRebuild = true;
    modelBound = false;
    redraw();
}

void GLWindow::takeImageColouring() {
    surfaceModel.bitmapColours = document.colouring().image;
    fileLoaded = fileLoaded || surfaceModel.bitmapColours;
    rebuildParts({false, true, false});
}

void GLWindow::takeHeightColouring() {
    showKey = heatMap;
    keyDirty = true;
    rebuildParts({false, true, false});
}

void GLWindow::resetCameraToTop() {
    zelvar::lookStraightDown(camera);
    keyDirty = true;
    rebuildParts({false, false, false});
    document.useAutomaticScale();
}

void GLWindow::takeCrop() {
    const zelvar::SwitchedRange& crop = document.crop();
    // The crop the surface is drawn with, asked for again, changes nothing.
    if (modelBound && crop.on == surfaceModel.crop && crop.low == surfaceModel.cropMin &&
        crop.high == surfaceModel.cropMax) {
        return;
    }
    surfaceModel.crop = crop.on;
    surfaceModel.cropMin = crop.low;
    surfaceModel.cropMax = crop.high;
    // The key's labels follow the cropped range.
    keyDirty = keyDirty || heatMap;
    rebuildModel();
}

void GLWindow::takeColourRange() {
    const zelvar::SwitchedRange& range = document.colourRange();
    surfaceModel.useGlobalRange = range.on;
    surfaceModel.globalMin = range.low;
    surfaceModel.globalMax = range.high;
    rebuildParts({false, true, false});
}

void GLWindow::setShowAxes(bool on) {
    showAxes = on;
    redraw();
}

void GLWindow::setShowKey(bool on) {
    showKey = on;
    redraw();
}

void GLWindow::setFillMode(bool filled) {
    fillMode = filled;
    redraw();
}

void GLWindow::setDetailedRendering(bool on) {
    detailedRendering = on;
    if (fileLoaded) {
        keyDirty = true;
        rebuildParts({false, false, true});
    }
}

void GLWindow::openProfile() {
    profilerShown = true;
    pinsLoaded = false;
    logLine("PROFILER ENABLED");
    profiler->show();
    redraw();
}

void GLWindow::closeProfile() {
    profilerShown = false;
    profiler->hide();
    redraw();
}

void GLWindow::swapPins() {
    profiler->swapPins();
    redraw();
}

void GLWindow::setMoveBothPins(bool both) {
    moveBothPins = both;
}

std::optional<zelvar::SurfaceReadout> GLWindow::readoutAt(int x, int y) const {
    const FilteredHeights grid = shownGrid();
    // Only over the mesh the last frame drew.
    if (!grid.heights || grid.width != surfaceMesh.columns() || grid.height != surfaceMesh.rows()) {
        return std::nullopt;
    }
    const SurfaceModel& model = surfaceModel;
    const zelvar::HeightField field{grid.heights.get(),
                                    grid.width,
                                    grid.height,
                                    camera.scaleMatrix[2][2],
                                    {model.crop, model.cropMin, model.cropMax}};
    return zelvar::readoutAt(camera, {static_cast<float>(x), static_cast<float>(y)}, viewport(),
                             field, res.pixelSizeX, res.pixelSizeY);
}

void GLWindow::tellReadout() {
    if (readoutChanged == nullptr) {
        return;
    }
    if (!pointerInView) {
        readoutChanged("");
        return;
    }
    const zelvar::HeightRange key = zelvar::keyLabelRange(surfaceModel, zMin, zMax);
    const zelvar::ReadoutDecimals decimals =
        zelvar::readoutDecimals(res.pixelSizeX, res.pixelSizeY, key.min, key.max);
    readoutChanged(zelvar::readoutText(readoutAt(pointerInView->x, pointerInView->y), decimals));
}

int GLWindow::handle(int event) {
    if (event == FL_SHOW && shown()) {
        zelvar::loadGlEntryPoints(*this);
    }
    if (event == FL_MOVE || event == FL_ENTER || event == FL_DRAG) {
        pointerInView = glm::ivec2{Fl::event_x(), Fl::event_y()};
    } else if (event == FL_LEAVE) {
        pointerInView.reset();
    }
    if (event == FL_MOVE || event == FL_ENTER || event == FL_LEAVE) {
        tellReadout();
    }
    if (const auto kind = mouseKindOf(event)) {
        if (*kind == zelvar::MouseEventKind::Wheel) {
            logLine("SCALE: ", camera.zoom);
        }
        zelvar::MouseEvent mouseEvent = currentMouseEvent(*kind);
        // The bodies stand where the pins were drawn by the last frame.
        if (*kind == zelvar::MouseEventKind::Push && profilerShown && pinsLoaded) {
            const zelvar::MouseRay ray = zelvar::pressRay(camera, mouseEvent.position, viewport());
            mouseEvent.pinHit = profiler->pickPin(glm::vec3{ray.start}, ray.dir);
        }
        const zelvar::MouseOutcome outcome =
            zelvar::handleMouse(camera, mouseEvent, viewport(), {profilerShown, moveBothPins});
        if (outcome.pinDrag) {
            profiler->dragPins(outcome.pinDrag->delta, outcome.pinDrag->bothPins);
        }
        if (outcome.redrawProfile) {
            profiler->redraw();
        }
        if (outcome.redrawView) {
            const bool cameraMoved =
                *kind == zelvar::MouseEventKind::Drag || *kind == zelvar::MouseEventKind::Wheel;
            if (cameraMoved && !outcome.pinDrag) {
                startMotion();
            }
            redraw();
        }
        if (outcome.consumed) {
            return 1;
        }
        if (*kind == zelvar::MouseEventKind::Wheel) {
            // Reported as handled, or the toolkit offers the same event to the view again and
            // one wheel notch makes two zoom steps.
            Fl_Gl_Window::handle(event);
            return 1;
        }
    } else if (event == FL_KEYDOWN) {
        reportKey();
    }
    return Fl_Gl_Window::handle(event);
}

void GLWindow::startMotion() {
    if (slowestFullFrameMs() <= static_cast<double>(movingFrameThresholdMs) && !moving) {
        return;
    }
    setMoving(true);
    Fl::remove_timeout(endMotion, this);
    Fl::add_timeout(motionIdleSeconds, endMotion, this);
}

void GLWindow::setMoving(bool on) {
    if (on != moving) {
        movingViews += on ? 1 : -1;
        moving = on;
    }
}

void GLWindow::endMotion(void* view) {
    auto* window = static_cast<GLWindow*>(view);
    window->setMoving(false);
    logLine("Motion ended");
    window->redraw();
}

void GLWindow::draw() {
    // A view whose first show got no context loads them once a later draw has one.
    zelvar::loadGlEntryPoints(*this);
    // Without the GL entry points only the core calls of the library itself are safe.
    surfaceDrawn = fileLoaded && zelvar::glEntryPointsReady();
    if (!surfaceDrawn) {
        if (context() == nullptr) {
            // No context: the view draws nothing, and a result it cannot show is told once.
            if (fileLoaded && noContextTold != filePath) {
                noContextTold = filePath;
                failToDraw(DrawFailure::noContext);
            }
            return;
        }
        clearToBlack();
        return;
    }
    const zelvar::Stopwatch start;
    prepareModel();
    glPolygonMode(GL_FRONT_AND_BACK, fillMode ? GL_FILL : GL_POINT);
    frameClock = {};
    drawModel();
    if (showAxes) {
        drawAxes();
    }
    logLine("Drawing Time: ", start.milliseconds(), " milliseconds");
    drawOverlay();
}

void GLWindow::prepareModel() {
    const zelvar::Stopwatch start;
    // The toolkit makes the context anew only after hide(), which released every object and set
    // buffersPending, so the objects below always belong to the current context.
    if (buffersPending) {
        logLine("GENERATING BUFFERS......");
        generateBuffers();
        logLine("Buffer Generation Time: ", start.milliseconds(), " milliseconds");
        buffersPending = false;
        modelBound = false;
        initAxisShader();
        uploadAxisCube();
    }
    if (!modelBound) {
        logLine("Binding Model Data...");
        bindModelData();
        logLine("Model Binding Time: ", start.milliseconds(), " milliseconds");
        if (modelRebuilt != nullptr) {
            modelRebuilt();
        }
    }
}

void GLWindow::drawOverlay() {
    const zelvar::Stopwatch keyStart;
    if (keyBuffersPending) {
        generateKeyBuffers();
        keyBuffersPending = false;
    }
    if (showKey) {
        if (keyDirty) {
            buildKey();
            keyDirty = false;
        }
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        drawKey();
        drawKeyLabels();
    }
    logLine("Drawing Time for HM Key: ", keyStart.milliseconds(), " milliseconds");
    drawNotes();
    if (profilerShown) {
        drawProfilePins();
    }
}

// The pins and the line between them over the surface, and their picking bodies under them.
void GLWindow::drawProfilePins() {
    if (!pinsLoaded) {
        logLine("Do pins exist: ", profiler->hasPins() ? 1 : 0);
        if (profiler->hasPins()) {
            logLine("Clearing Profiler");
            profiler->clearPins();
        }
        logLine("Loading new Pins");
        profiler->loadPins();
        profiler->setBaseDirectory(baseDir);
        profiler->enabled = true;
        profiler->redraw();
        pinsLoaded = true;
    }
    // The graph shows the drawn (cropped) range while cropping, else the grid's own.
    const SurfaceModel& model = surfaceModel;
    if (model.crop) {
        profiler->setCropRange(true, model.zMin, model.zMax);
    } else {
        profiler->setCropRange(false, model.trueMin, model.trueMax);
    }
    profiler->drawPins();
    profiler->syncBodies();
}

void GLWindow::flush() {
    // A flush that nothing asked for comes from the toolkit's capture of the view
    // (fl_read_image of a window holding it), which reads the back buffer at once: it gets the
    // whole picture in one call.
    if (damage() == 0) {
        abandonSlices();
        drawWholeFrame();
        return;
    }
    // Uncovering the view changes nothing in the frame under way: its last slice shows it whole.
    if (slices && !pictureChanged()) {
        return;
    }
    // Whatever else asked for this frame changed the picture the slices under way were drawing.
    abandonSlices();
    if (fileLoaded && !moving && shown()) {
        make_current();
        if (zelvar::glEntryPointsReady()) {
            if (drawCoarseFirst()) {
                return;
            }
            prepareModel();
            if (startSlices()) {
                return;
            }
        }
    }
    drawWholeFrame();
}

double GLWindow::fullFrameMs() const {
    return res.heights
               ? drawRate.msFor(zelvar::drawnGridOf(res.width, res.height, loadStep).cells())
               : 0.0;
}

double GLWindow::slowestFullFrameMs() const {
    return std::max(static_cast<double>(lastFullFrameMs), fullFrameMs());
}

bool GLWindow::shownCoarseFirst() const {
    return fullFrameMs() > frameSliceMs;
}

bool GLWindow::drawCoarseFirst() {
    if (!std::exchange(coarseFirst, false) || modelBound || !shownCoarseFirst()) {
        return false;
    }
    coarseFactor = zelvar::coarserStep(fullFrameMs(), coarseFrameTargetMs);
    prepareModel();
    coarseFactor = 1;
    if (surfaceMesh.drawnGrid().cells() == 0) {
        return false; // the build failed and said so; the full one is not tried again
    }
    logLine("Coarse frame at 1:", surfaceMesh.drawnGrid().step);
    drawWholeFrame();
    // The full mesh is built once the loop has handled what came meanwhile.
    modelBound = false;
    setSlicing(true);
    Fl::add_idle(buildFullMesh, this);
    return true;
}

void GLWindow::buildFullMesh(void* view) {
    Fl::remove_idle(buildFullMesh, view);
    static_cast<GLWindow*>(view)->redraw();
}

void GLWindow::drawWholeFrame() {
    Fl_Gl_Window::flush();
    glFinish();
    // The rate is that of the full mesh: not of a moving or coarse frame.
    if (fileLoaded && lastDrawnStep == meshStep()) {
        lastFullFrameMs = frameClock.milliseconds();
        const int64_t cells = surfaceMesh.drawnGrid().cells();
        if (cells >= rateFloorCells) {
            drawRate = {};
            drawRate.add(cells, frameClock.fractionalMilliseconds());
        }
    }
    frameShown();
}

bool GLWindow::startSlices() {
    const zelvar::DrawnGrid& grid = surfaceMesh.drawnGrid();
    const int64_t cellRows = grid.rows - 1;
    if (!zelvar::drawnInSlices(grid.cells(), drawRate, frameSliceMs) || cellRows < 1) {
        return false;
    }
    surfaceDrawn = true;
    // The camera of the frame is the one at its flush, as for a frame drawn at once: a turn
    // follows the mouse only in the frames drawn while the button is down.
    zelvar::computeFrame(camera, viewport(), surfaceMesh.columns(), surfaceMesh.rows(), zScale);
    slices.emplace(cellRows, grid.columns - 1, sliceRate.measured() ? sliceRate : drawRate,
                   sliceTargetMs);
    setSlicing(true);
    slicedFrameClock = {};
    // Still there when the last frame's slices ended just before.
    if (!Fl::has_idle(drawNextSlice, this)) {
        Fl::add_idle(drawNextSlice, this);
    }
    return true;
}

void GLWindow::drawNextSlice(void* view) {
    auto* window = static_cast<GLWindow*>(view);
    if (!window->shown()) {
        window->abandonSlices();
        return;
    }
    // Called once more after the last slice, so that the loop goes round again (and sees that
    // the frame is shown) before it sleeps.
    if (!window->slices) {
        Fl::remove_idle(drawNextSlice, view);
        return;
    }
    // A window whose picture changed starts its frame again at its flush, which is due.
    if (window->pictureChanged()) {
        return;
    }
    window->make_current();
    const zelvar::RowSpan rows = window->slices->next();
    const zelvar::Stopwatch clock;
    // The renderer goes on with a slice while the loop turns and the next is made, but falls no
    // further behind: its lag would land on some later slice all at once. A slice waits for the
    // one two before it, and that wait is part of its time.
    if (window->sliceFences.size() == 2) {
        glClientWaitSync(window->sliceFences.front(), GL_SYNC_FLUSH_COMMANDS_BIT,
                         std::numeric_limits<GLuint64>::max());
        glDeleteSync(window->sliceFences.front());
        window->sliceFences.pop_front();
    }
    window->drawSlice(rows);
    window->sliceFences.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    glFlush();
    window->slices->drawn(rows, clock.fractionalMilliseconds());
    if (!window->slices->underWay()) {
        window->finishSlices();
    }
}

void GLWindow::drawSlice(zelvar::RowSpan rows) {
    const bool first = rows.first == 0;
    if (first) {
        logLine("Drawing Triangles...");
    }
    glPolygonMode(GL_FRONT_AND_BACK, fillMode ? GL_FILL : GL_POINT);
    const FrameCells cells = beginModelDraw(first);
    surfaceMesh.draw(*cells.layout, rows);
    endModelDraw(cells.frame);
}

void GLWindow::finishSlices() {
    if (showAxes) {
        drawAxes();
    }
    logLine("Drawing Time: ", slicedFrameClock.milliseconds(), " milliseconds");
    logLine("Frame drawn in ", slices->slices(), " slices");
    drawOverlay();
    swap_buffers();
    glFinish();
    dropSliceFences();
    lastFullFrameMs = slicedFrameClock.milliseconds();
    drawRate = {};
    drawRate.add(surfaceMesh.drawnGrid().cells(), slicedFrameClock.fractionalMilliseconds());
    sliceRate = slices->rate();
    slices.reset();
    setSlicing(false);
    frameShown();
}

void GLWindow::abandonSlices() {
    Fl::remove_idle(buildFullMesh, this);
    Fl::remove_idle(drawNextSlice, this);
    if (slices) {
        slices->abandon();
        slices.reset();
    }
    if (!sliceFences.empty()) {
        // The fences belong to this window's context; a hidden window has none left.
        if (context() != nullptr && shown()) {
            make_current();
            dropSliceFences();
        }
        sliceFences.clear();
    }
    setSlicing(false);
}

void GLWindow::dropSliceFences() {
    for (const GLsync fence : sliceFences) {
        glDeleteSync(fence);
    }
    sliceFences.clear();
}

void GLWindow::setSlicing(bool on) {
    if (on != slicing) {
        slicingViews += on ? 1 : -1;
        slicing = on;
    }
}

void GLWindow::frameShown() {
    // A turn, pan or zoom moved the surface under a pointer that stood still.
    if (pointerInView) {
        tellReadout();
    }
    zelvar::syncWithDisplay();
    // Only a frame with a result means what the line says to whoever waits for it.
    if (surfaceDrawn) {
        logLine("Frame shown");
    }
}

void GLWindow::generateBuffers() {
    surfaceMesh.create();
    drawnKey.createProgram();
    textRenderer.init(zelvar::textSpace.x, zelvar::textSpace.y, baseDir);
}

void GLWindow::generateKeyBuffers() {
    drawnKey.createBuffers();
}

void GLWindow::buildKey() {
    drawnKey.build();
}

void GLWindow::drawKey() {
    drawnKey.draw();
}

void GLWindow::drawKeyLabels() {
    // The values follow the current range at every redraw, so a rebuilt model relabels the key
    // without rebuilding it.
    zelvar::ColourKey::drawLabels(textRenderer, zelvar::keyLabelRange(surfaceModel, zMin, zMax),
                                  filePath, meshStep());
}

void GLWindow::initAxisShader() {
    drawnAxes.create();
}

void GLWindow::uploadAxisCube() {
    drawnAxes.upload();
}

zelvar::AxesSpan GLWindow::axesSpan() const {
    return {surfaceMesh.columns(), surfaceMesh.rows(), res.pixelSizeX, res.pixelSizeY, zMin, zMax};
}

// The axes span the grid in the buffers, which the frame's centring is made for.
void GLWindow::drawAxes() {
    // Filled even while the mesh is drawn as points.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    drawAxisLabels();
    drawnAxes.draw(camera, axesSpan());
}

void GLWindow::drawAxisLabels() {
    placedAxisLabels = zelvar::AxesBox::drawLabels(textRenderer, camera, axesSpan(), pixel_w(),
                                                   pixel_h(), showKey);
}

int64_t GLWindow::fittingStep(int32_t columns, int32_t rows) const {
    const int64_t left = zelvar::availableMemoryBytes();
    const auto fits = [&](int64_t step) {
        const zelvar::DrawnGrid grid = zelvar::drawnGridOf(columns, rows, step);
        return grid.cells() <= drawableCells && missingStoreBytes(grid, detailedRendering) <= left;
    };
    return zelvar::meshStep(columns, rows, fits, pointBudget);
}

void GLWindow::bindModelData() {
    // The reset a load asks for is carried out once, by the first rebuild after it; later
    // rebuilds (a picked image, a crop, a colouring change) keep the user's camera.
    if (resetView && resetViewEnabled) {
        zelvar::resetCamera(camera, res.width);
        resetView = false;
    }
    const int32_t columns = res.heights ? res.width : 0;
    const int32_t rows = res.heights ? res.height : 0;
    // A rebuild asked for by clearing modelBound alone rewrites everything.
    if (!partialRebuild) {
        surfaceMesh.markAllStale();
    }
    partialRebuild = false;
    if (zelvar::drawnGridOf(columns, rows, loadStep).cells() > drawableCells ||
        !writeMesh(columns, rows)) {
        surfaceMesh.clear();
        failToDraw();
        modelBound = true;
        return;
    }
    document.takeAutomaticScale(surfaceModel.defaultAutoScale);
    zMax = surfaceModel.zMax;
    zMin = surfaceModel.zMin;
    modelBound = true;
}

std::string drawFailureText(std::string_view fileName, DrawFailure why) {
    if (why == DrawFailure::noContext) {
        return "The surface of " + std::string(fileName) +
               " cannot be drawn: no OpenGL view could be made.";
    }
    return "The surface of " + std::string(fileName) + " is too large to draw.";
}

void GLWindow::failToDraw(DrawFailure why) {
    // The view stays usable: it shows no mesh rather than fail on every redraw.
    std::cerr << drawFailureText(filePath, why) << std::endl;
    if (reportDrawFailure == nullptr) {
        return;
    }
    // Told once the draw is over: a message box inside a draw would run the event loop there.
    pendingFailure = {reportDrawFailure, filePath, why};
    Fl::add_timeout(
        0.0, [](void*) { pendingFailure.report(pendingFailure.filePath, pendingFailure.why); });
}

int64_t GLWindow::missingStoreBytes(const zelvar::DrawnGrid& grid, bool withNormals) const {
    if (grid.cells() > drawableCells) {
        return 0;
    }
    return surfaceMesh.missingStoreBytes(grid, withNormals, indexSpan);
}

bool GLWindow::writeMesh(int32_t columns, int32_t rows) {
    const zelvar::DrawnGrid grid = zelvar::drawnGridOf(columns, rows, loadStep * coarseFactor);
    const zelvar::MeshRequest request{grid, columns, rows, loadStep, detailedRendering, indexSpan};
    return surfaceMesh.write(request, [&](float* vertices, float* colours, MeshParts parts) {
        surfaceModel.useFiltered =
            shownGrid().heights == filteredHeights.heights && filteredHeights.heights != nullptr;
        surfaceModel.filteredHeights =
            surfaceModel.useFiltered ? filteredHeights.heights.get() : nullptr;
        surfaceModel.step = grid.step;
        logLine("Setting Model Values...");
        const zelvar::Stopwatch start;
        surfaceModel.setModelValues(vertices, colours, res, zScale, manualScale, heatMap, parts);
        // The mappings end once the mesh is written, and the next Apply may free the filtered
        // grid; the model must not touch them later.
        surfaceModel.vertices = nullptr;
        surfaceModel.colours = nullptr;
        surfaceModel.filteredHeights = nullptr;
        logLine("Finished setting Values...");
        logLine("Model Setting calculation time -- ", start.milliseconds(), " milliseconds");
    });
}

zelvar::SurfaceMesh::Cells GLWindow::frameCells() {
    const zelvar::DrawnGrid& grid = surfaceMesh.drawnGrid();
    lastDrawnStep = grid.step;
    if (!moving || grid.cells() == 0) {
        return zelvar::SurfaceMesh::Cells::full;
    }
    const int64_t step = zelvar::coarserStep(slowestFullFrameMs(), movingFrameTargetMs);
    if (!surfaceMesh.prepareMovingCells(step, indexSpan)) {
        return zelvar::SurfaceMesh::Cells::full;
    }
    lastDrawnStep = grid.step * step;
    logLine("Moving frame at 1:", lastDrawnStep);
    return zelvar::SurfaceMesh::Cells::moving;
}

void GLWindow::drawModel() {
    const FrameCells cells = beginModelDraw(true);
    logLine("Drawing Triangles...");
    surfaceMesh.draw(*cells.layout);
    endModelDraw(cells.frame);
}

GLWindow::FrameCells GLWindow::beginModelDraw(bool clear) {
    glClearColor(0.65f, 0.86f, 1.0f, 0.0f); // light sky blue
    glPointSize(2.0f);
    glViewport(0, 0, pixel_w(), pixel_h());
    glEnable(GL_MULTISAMPLE);
    glEnable(GL_FRAMEBUFFER_SRGB);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    if (clear) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const zelvar::FrameTransforms frame =
        zelvar::computeFrame(camera, viewport(), surfaceMesh.columns(), surfaceMesh.rows(), zScale);
    surfaceMesh.useProgram(camera, detailedRendering);
    // Chosen before the arrays are bound: writing the coarse cells binds buffers of its own.
    const zelvar::SurfaceMesh::Cells cells = frameCells();
    return {&surfaceMesh.bind(cells), frame};
}

void GLWindow::endModelDraw(const zelvar::FrameTransforms& frame) {
    zelvar::SurfaceMesh::unbind();
    // The pins and their picking bodies take the frame's camera and the grid's placement.
    profiler->copyViewMatrices(camera.projectionMatrix, camera.viewMatrix, frame.pan,
                               camera.rotationMatrix, frame.centring, camera.pinMVP);
    glDisable(GL_CULL_FACE);
}
