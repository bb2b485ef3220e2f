#include "view/gl_window.h"

#include "data/log_line.h"
#include "view/display_sync.h"
#include "view/mouse_control.h"
#include "view/shader_program.h"
#include "view/shader_sources.h"
#include "view/surface_band.h"
#include "view/vertex_normals.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <cstddef>
#include <iostream>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace {

// The GL entry points are loaded once per process, on the view's first show.
int glewPending = 1;
bool glewReady = false;

constexpr int64_t verticesPerCell = 6;
// glDrawArrays takes a 32-bit vertex count.
constexpr int64_t maxDrawableCells = std::numeric_limits<GLsizei>::max() / verticesPerCell;

// Attribute locations of the model program.
constexpr GLuint positionAttribute = 0;
constexpr GLuint colourAttribute = 1;
constexpr GLuint normalAttribute = 2;

using Clock = std::chrono::steady_clock;

long long millisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

void initialiseGlew(GLWindow& view) {
    glewPending = 0;
    view.make_current();
    logLine("Initializing GLEW");
    const GLenum result = glewInit();
    if (result != GLEW_OK) {
        Fl::warning("glewInit() failed returning %u", result);
        return;
    }
    glewReady = true;
}

void clearToBlack() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Null when the memory is not available.
template <typename T> std::unique_ptr<T[]> tryAllocate(int64_t count) {
    try {
        return std::make_unique_for_overwrite<T[]>(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void upload(GLuint buffer, const float* data, int64_t floats) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats * sizeof(float)), data,
                 GL_DYNAMIC_DRAW);
}

void pointAttribute(GLuint location, GLuint buffer) {
    glEnableVertexAttribArray(location);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glVertexAttribPointer(location, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
}

void setMatrix(GLuint program, const char* name, const glm::mat4& matrix) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(matrix));
}

void setVector(GLuint program, const char* name, glm::vec3 value) {
    glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(value));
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
    : Fl_Gl_Window(x, y, w, h, label) {}

void GLWindow::setBaseDirectory(std::string folder) {
    baseDir = std::move(folder);
}

void GLWindow::loadResFile(const char* path) {
    fileLoaded = true;
    filePath = path;
    manualScale = false;
    resetView = true;

    logLine("Updating Res File...");
    res.updateFile(filePath);

    logLine("Updating Autoscaling...");
    updateAutoscaling();
    zScale = surfaceModel.autoScale;
    defaultZScale = surfaceModel.defaultAutoScale;
    maxZScale = 2.0f * defaultZScale;
}

void GLWindow::updateAutoscaling() {
    surfaceModel.res = res;
    // The new file's automatic scale is always computed, whatever the last file's setting.
    surfaceModel.manualScale = false;
    surfaceModel.computeStatistics();
}

int GLWindow::handle(int event) {
    if (glewPending != 0 && event == FL_SHOW && shown()) {
        initialiseGlew(*this);
    }
    if (const auto kind = mouseKindOf(event)) {
        if (*kind == zelvar::MouseEventKind::Wheel) {
            logLine("SCALE: ", camera.zoom);
        }
        const zelvar::MouseOutcome outcome =
            zelvar::handleMouse(camera, currentMouseEvent(*kind), viewport(), {});
        if (outcome.redrawView) {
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

void GLWindow::draw() {
    // Without the GL entry points only the core calls of the library itself are safe.
    if (!fileLoaded || !glewReady) {
        clearToBlack();
        return;
    }
    const Clock::time_point start = Clock::now();
    if (!context_valid()) {
        recoverFromNewContext();
    }
    if (buffersPending) {
        logLine("GENERATING BUFFERS......");
        generateBuffers();
        logLine("Buffer Generation Time: ", millisecondsSince(start), " milliseconds");
        buffersPending = false;
    }
    if (!modelBound) {
        logLine("Binding Model Data...");
        bindModelData();
        logLine("Model Binding Time: ", millisecondsSince(start), " milliseconds");
    }
    glPolygonMode(GL_FRONT_AND_BACK, fillMode ? GL_FILL : GL_POINT);
    drawModel();
    logLine("Drawing Time: ", millisecondsSince(start), " milliseconds");
}

void GLWindow::flush() {
    Fl_Gl_Window::flush();
    glFinish();
    zelvar::syncWithDisplay();
    logLine("Frame shown");
}

void GLWindow::generateBuffers() {
    glGenVertexArrays(1, &modelVAO);
    glGenBuffers(1, &modelVertexVBO);
    glGenBuffers(1, &modelColourVBO);
    glGenBuffers(1, &modelNormalVBO);
    modelProgram = zelvar::compileShaderProgram(zelvar::modelVertexSource,
                                                zelvar::modelFragmentSource, "ModelVS", "ModelFS");
}

int64_t GLWindow::meshVertexCount() const {
    return zelvar::cellCount(meshColumns, meshRows) * verticesPerCell;
}

void GLWindow::recoverFromNewContext() {
    // The toolkit makes a new context when the window is shown again after being hidden (as a
    // full-screen switch does without a window manager): the old GL objects are not in it.
    if (!buffersPending) {
        buffersPending = true;
        modelBound = false;
        keepCamera = true;
    }
    context_valid(1);
}

void GLWindow::bindModelData() {
    // Rebuilding the same mesh for a new context keeps the user's camera.
    if (resetView && resetViewEnabled && !keepCamera) {
        zelvar::resetCamera(camera, res.width);
    }
    keepCamera = false;
    meshColumns = 0;
    meshRows = 0;
    meshHasNormals = false;
    const int32_t columns = res.heights ? res.width : 0;
    const int32_t rows = res.heights ? res.height : 0;
    const int64_t cells = zelvar::cellCount(columns, rows);
    if (cells > maxDrawableCells || !uploadMesh(columns, rows)) {
        // The view stays usable: it shows no mesh rather than fail on every redraw.
        std::cerr << "The surface of " << filePath << " is too large to draw" << std::endl;
        modelBound = true;
        return;
    }
    if (cells > 0) {
        meshColumns = columns;
        meshRows = rows;
    }
    zScale = surfaceModel.autoScale;
    defaultZScale = surfaceModel.defaultAutoScale;
    maxZScale = 2.0f * defaultZScale;
    zMax = surfaceModel.zMax;
    zMin = surfaceModel.zMin;
    modelBound = true;
}

// Each temporary array is freed as soon as it has been uploaded or used, and the normal array is
// made only once the positions and colours are uploaded, which keeps the peak memory down.
bool GLWindow::uploadMesh(int32_t columns, int32_t rows) {
    const int64_t cells = zelvar::cellCount(columns, rows);
    const int64_t floats = cells * zelvar::floatsPerCell;
    const bool withNormals = detailedRendering;
    std::unique_ptr<float[]> vertices = tryAllocate<float>(floats);
    std::unique_ptr<float[]> colours = tryAllocate<float>(floats);
    std::unique_ptr<glm::vec3[]> faceNormals =
        withNormals ? tryAllocate<glm::vec3>(cells * zelvar::normalsPerCell) : nullptr;
    if (!vertices || !colours || (withNormals && !faceNormals)) {
        return false;
    }

    logLine("Setting Model Values...");
    const Clock::time_point start = Clock::now();
    surfaceModel.setModelValues(vertices.get(), colours.get(), faceNormals.get(), res, zScale,
                                manualScale, heatMap, withNormals);
    // The arrays are freed below; the model must not write into them.
    surfaceModel.vertices = nullptr;
    surfaceModel.colours = nullptr;
    surfaceModel.faceNormals = nullptr;
    logLine("Finished setting Values...");
    logLine("Model Setting calculation time -- ", millisecondsSince(start), " milliseconds");

    logLine("Binding Vertex Array... ");
    glBindVertexArray(modelVAO);
    logLine("Binding Model VBO Buffer");
    upload(modelVertexVBO, vertices.get(), floats);
    vertices.reset();
    logLine("Binding Model Color Buffer");
    upload(modelColourVBO, colours.get(), floats);
    colours.reset();
    const bool uploaded = uploadVertexNormals(std::move(faceNormals), columns, rows);
    glBindVertexArray(0);
    return uploaded;
}

// Without face normals (detailed rendering off) nothing is computed or uploaded; drawModel then
// gives every vertex the flat grid's normal.
bool GLWindow::uploadVertexNormals(std::unique_ptr<glm::vec3[]> faceNormals, int32_t columns,
                                   int32_t rows) {
    const int64_t floats = zelvar::cellCount(columns, rows) * zelvar::floatsPerCell;
    logLine("Setting Vertex Normals...");
    const Clock::time_point start = Clock::now();
    std::unique_ptr<float[]> normals;
    if (faceNormals) {
        normals = tryAllocate<float>(floats);
        if (!normals) {
            return false;
        }
        const VertexNormals vertexNormals(columns, rows, faceNormals.get(), normals.get());
        faceNormals.reset();
    }
    logLine("Vertex Normal calculation time -- ", millisecondsSince(start), " milliseconds");
    if (normals) {
        logLine("Binding Model Normal Buffer");
        upload(modelNormalVBO, normals.get(), floats);
        meshHasNormals = true;
    }
    return true;
}

void GLWindow::drawModel() {
    glClearColor(0.65f, 0.86f, 1.0f, 0.0f); // light sky blue
    glPointSize(2.0f);
    glViewport(0, 0, pixel_w(), pixel_h());
    glEnable(GL_MULTISAMPLE);
    glEnable(GL_FRAMEBUFFER_SRGB);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glUseProgram(modelProgram);
    zelvar::computeFrame(camera, viewport(), meshColumns, meshRows, zScale);
    setMatrix(modelProgram, "M", camera.modelMatrix);
    setMatrix(modelProgram, "V", camera.viewMatrix);
    setMatrix(modelProgram, "P", camera.projectionMatrix);
    // Detailed rendering shades the surface by its normals; otherwise full ambient light shows
    // every fragment at least in its own colour.
    setVector(modelProgram, "ambient_lighting", glm::vec3{detailedRendering ? 0.3f : 1.0f});
    setVector(modelProgram, "diffuse_lighting", glm::vec3{detailedRendering ? 0.5f : 1.0f});
    setVector(modelProgram, "specular_lighting", glm::vec3{1.0f});
    setVector(modelProgram, "LightDirection", glm::vec3{0.0f, 0.0f, -1.0f});
    setVector(modelProgram, "CameraPosition", camera.eye);
    glUniform1f(glGetUniformLocation(modelProgram, "LightPower"), 0.5f);
    glUniform1f(glGetUniformLocation(modelProgram, "Shininess"), 32.0f);

    glBindVertexArray(modelVAO);
    pointAttribute(positionAttribute, modelVertexVBO);
    pointAttribute(colourAttribute, modelColourVBO);
    if (meshHasNormals) {
        pointAttribute(normalAttribute, modelNormalVBO);
    } else {
        // Every vertex takes the normal of the flat grid.
        glDisableVertexAttribArray(normalAttribute);
        glVertexAttrib3f(normalAttribute, 0.0f, 0.0f, 1.0f);
    }

    logLine("Drawing Triangles...");
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(meshVertexCount()));
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
}
