// The 3D view: an OpenGL window that shows the open result as a lit, coloured mesh and lets the
// user rotate, pan and zoom it with the mouse. The camera maths and the mesh building live in
// their own libraries; this class ties them to the toolkit's events and to OpenGL.
#pragma once

// GLEW must come before any toolkit GL header.
#include <GL/glew.h>

#include <FL/Fl_Gl_Window.H>

#include "data/res_file.h"
#include "view/camera_math.h"
#include "view/surface_model.h"

#include <cstdint>
#include <memory>
#include <string>

class GLWindow : public Fl_Gl_Window {
  public:
    GLWindow(int x, int y, int w, int h, const char* label);
    ~GLWindow() override = default;
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    int handle(int event) override;
    void draw() override;
    // Draws and swaps, then writes "Frame shown" once the X server shows the frame.
    void flush() override;

    // Reads the file into the view's record and computes its automatic height scale. The
    // callers then clear modelBound and redraw; the next draw shows the file from the default
    // camera.
    void loadResFile(const char* path);
    void setBaseDirectory(std::string folder);

    // Camera and mouse state; every field starts defined, so events before the first draw are
    // safe. The shell's reset control writes its orientation, zoom and pan.
    zelvar::CameraState camera;
    std::string baseDir; // folder of the executable, root of the resource paths

    // Heights are drawn multiplied by zScale * 2.7e-5. Every load sets the scales.
    float zScale = 1.0f;
    float zMax = 0.0f; // heat-map range of the last rebuild, after cropping
    float zMin = 0.0f;
    float defaultZScale = 1.0f;
    float maxZScale = 2.0f;
    bool manualScale = false;       // the scale was set by hand; rebuilds keep zScale
    bool modelBound = false;        // clearing it makes the next draw rebuild and upload the mesh
    bool fileLoaded = false;        // until a file is loaded the view is black
    bool heatMap = true;            // colour by height; else the folder image or grey
    bool resetView = true;          // the next rebuild resets the camera
    bool fillMode = true;           // filled triangles; false draws the vertices as points
    bool buffersPending = true;     // the mesh's GL objects are still to be made
    bool detailedRendering = false; // shade the surface by its vertex normals
    bool hasCapturedBitmap = false; // the open result's folder holds the camera image
    bool showAxes = true;
    bool resetViewEnabled = true; // second condition of the camera reset
    std::string filePath;

    GLuint modelVAO = 0;
    GLuint modelVertexVBO = 0;
    GLuint modelColourVBO = 0;
    GLuint modelNormalVBO = 0;
    GLuint modelProgram = 0;

    resFile res;
    SurfaceModel surfaceModel;

    void generateBuffers();
    void bindModelData();
    void drawModel();
    void updateAutoscaling();

  private:
    zelvar::Viewport viewport() const { return {w(), h()}; }
    // Grid extent of the mesh in the buffers; the draw count comes from it, not from the record,
    // which a load may already have replaced.
    int32_t meshColumns = 0;
    int32_t meshRows = 0;
    // modelNormalVBO holds the vertex normals of the mesh in the buffers.
    bool meshHasNormals = false;
    // The next rebuild only restores the mesh in a new context; it keeps the camera.
    bool keepCamera = false;
    void recoverFromNewContext();
    int64_t meshVertexCount() const;
    bool uploadMesh(int32_t columns, int32_t rows);
    bool uploadVertexNormals(std::unique_ptr<glm::vec3[]> faceNormals, int32_t columns,
                             int32_t rows);
};
