// The surface's mesh in GL buffers: its vertices, colours and normals, the indices of its cells
// and the coarser cells drawn while the surface moves, with the program that draws them. It knows
// what its buffers hold (the grid, the index layouts, the size of each store), so a rebuild
// rewrites only what went stale and a store of the right size is reused.
#pragma once

// GLEW must come before any other GL header.
#include <GL/glew.h>

#include "platform/heap_prefault.h"
#include "view/camera/camera_math.h"
#include "view/gl/gl_objects.h"
#include "view/model/cell_indices.h"
#include "view/model/frame_slices.h"
#include "view/model/mesh_layout.h"
#include "view/model/surface_model.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace zelvar {

// The drawn grid of a width x height result.
struct DrawnGrid {
    int64_t step = 1;
    int64_t columns = 0;
    int64_t rows = 0;
    int64_t points() const { return columns * rows; }
    int64_t cells() const { return cellCount(columns, rows); }
};

// The grid of every step-th row and column of a columns x rows result.
DrawnGrid drawnGridOf(int64_t columns, int64_t rows, int64_t step);

// The parts of the mesh in the buffers that no longer match the view's settings.
struct StaleParts {
    bool positions = true;
    bool colours = true;
    bool normals = true;
};

// What a rebuild writes: the drawn grid of a columns x rows result, with or without normals, its
// indices in blocks that reach at most indexSpan points.
struct MeshRequest {
    DrawnGrid grid;
    int32_t columns = 0;
    int32_t rows = 0;
    int64_t fullStep = 1; // the step of the full mesh: grid.step unless the mesh is coarse
    bool withNormals = false;
    int64_t indexSpan = shortIndexSpan;
};

class SurfaceMesh {
  public:
    // Which index buffer a frame draws: every cell, or the coarser cells of a moving frame.
    enum class Cells { full, moving };
    // Writes the stale positions and colours of the mesh into the mapped stores (null where a
    // part is not written).
    using Fill = std::function<void(float* vertices, float* colours, MeshParts parts)>;

    // Makes the GL objects and the program in the current context; the buffers hold nothing yet.
    void create();
    // Deletes them in the current context, which made them.
    void release();

    // The result grid the mesh in the buffers was made of (0 x 0 when none); the draw count
    // comes from it, not from the record, which a load may already have replaced.
    int32_t columns() const { return sourceColumns; }
    int32_t rows() const { return sourceRows; }
    // The drawn grid in the buffers.
    const DrawnGrid& drawnGrid() const { return grid; }
    // The step of the full mesh last given its stores, kept after a failed rebuild.
    int64_t fullStep() const { return storedFullStep; }

    // Marks parts stale; the next write rewrites them.
    void markStale(StaleParts parts);
    // Marks every part stale.
    void markAllStale() { stale = {}; }
    // The buffers hold no mesh to draw.
    void clear();

    // Bytes the stores of a mesh of this grid need beyond those the buffers hold now, with the
    // driver's work memory for the first mesh's draw. The driver frees a replaced store at once
    // unless the mesh was the last thing it drew (the key and the axes are drawn after it), so
    // their memory is counted as given back.
    int64_t missingStoreBytes(const DrawnGrid& drawn, bool withNormals, int64_t indexSpan) const;
    // Starts making `bytes` of heap resident for the stores about to be made, when the driver
    // takes them from the heap.
    void prefaultStores(int64_t bytes);
    // Ends the block being made resident, giving it back to the heap.
    void finishPrefault() { storeMemory.finish(); }

    // Gives the buffers the stores of the requested mesh and writes its stale parts: `fill` the
    // positions and colours, the mesh itself the normals and the cells' indices. False when the
    // driver has no memory for it; nothing in the buffers is trusted then.
    bool write(const MeshRequest& request, const Fill& fill);
    // Makes the moving index buffer hold the cells joining every step-th drawn point; false
    // when it cannot.
    bool prepareMovingCells(int64_t step, int64_t indexSpan);

    // Uses the program with the camera's matrices, lit by the vertex normals when detailed.
    void useProgram(const CameraState& camera, bool detailed) const;
    // Binds the arrays and the index buffer of `cells`; returns how it holds them.
    const IndexLayout& bind(Cells cells) const;
    // Draws every bound cell, or those of the cell rows `rows`.
    void draw(const IndexLayout& layout) const;
    void draw(const IndexLayout& layout, RowSpan rows) const;
    static void unbind();

    // For the benchmark that draws the same mesh without indices.
    const GlBuffer& vertexBuffer() const { return vertices; }
    const GlBuffer& colourBuffer() const { return colours; }
    const GlBuffer& normalBuffer() const { return normals; }
    const GlProgram& program() const { return shader; }

  private:
    // A buffer's store: its size, which a rebuild of the same size reuses.
    struct Store {
        int64_t bytes = -1;
    };

    GlVertexArray vertexArray;
    GlBuffer vertices;
    GlBuffer colours;
    GlBuffer normals;     // holds the vertex normals when hasNormals
    GlBuffer indices;     // six indices per drawn cell
    GlBuffer movingCells; // the coarser cells drawn while the surface moves
    GlProgram shader;

    int32_t sourceColumns = 0;
    int32_t sourceRows = 0;
    bool hasNormals = false;
    DrawnGrid grid;
    int64_t storedFullStep = 1;
    int64_t indexedColumns = 0; // the drawn grid `indices` holds the cells of
    int64_t indexedRows = 0;
    IndexLayout fullLayout; // how `indices` holds them
    int64_t movingStep = 0; // movingCells' cells join every movingStep-th drawn point
    IndexLayout movingLayout;
    StaleParts stale;
    Store vertexStore;
    Store colourStore;
    Store normalStore;
    Store indexStore;
    Store movingStore;
    // A full mesh was given its stores in this context: the driver's work memory for drawing it
    // is in the heap since.
    bool fullMeshStored = false;
    // The driver allocates buffer stores from the heap. Known once the mesh has a context;
    // assumed before, as the first load comes before the window's context is made.
    bool storesInHeap = true;
    // The memory of the stores a new mesh needs, made resident on all cores ahead of them: the
    // driver's clearing of a new store then writes memory that is resident already.
    HeapPrefault storeMemory;

    void prepareStoreMemory(int64_t missing);
    void drawBlocks(const IndexLayout& layout, const std::vector<IndexBlock>& blocks) const;
};

} // namespace zelvar
