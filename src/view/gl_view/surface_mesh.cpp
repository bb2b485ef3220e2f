#include "view/gl_view/surface_mesh.h"

#include "platform/log_line.h"
#include "platform/stopwatch.h"
#include "view/gl/shader_program.h"
#include "view/gl/shader_sources.h"
#include "view/gl_view/gl_draw.h"
#include "view/gl_view/store_memory.h"
#include "view/model/vertex_normals.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace zelvar {

namespace {

// Attribute locations of the model program.
constexpr GLuint positionAttribute = 0;
constexpr GLuint colourAttribute = 1;
constexpr GLuint normalAttribute = 2;

// Gives the buffer a store of `bytes` unless it has one of that size already: a rebuild of the
// same grid writes the memory the last one wrote, which is mapped already. False when the
// driver has no memory for it.
bool ensureStore(const GlBuffer& buffer, int64_t& storeBytes, int64_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    if (storeBytes == bytes) {
        return true;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_DRAW);
    const bool made = glGetError() == GL_NO_ERROR;
    storeBytes = made ? bytes : -1;
    return made;
}

// The buffer's store for writing, or null. The model writes the mesh straight into it, so no
// copy of the mesh is made in our own memory.
template <typename T = float>
T* mapBuffer(const GlBuffer& buffer, int64_t bytes, GLbitfield access) {
    if (bytes == 0) {
        return nullptr;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    return static_cast<T*>(
        glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), access));
}

bool unmap(const GlBuffer& buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    return glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE;
}

} // namespace

DrawnGrid drawnGridOf(int64_t columns, int64_t rows, int64_t step) {
    return {step, sampledPoints(columns, step), sampledPoints(rows, step)};
}

void SurfaceMesh::create() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    storesInHeap = renderer != nullptr && storesInProcessHeap(renderer);
    vertexArray = GlVertexArray::create();
    vertices = GlBuffer::create();
    colours = GlBuffer::create();
    normals = GlBuffer::create();
    indices = GlBuffer::create();
    movingCells = GlBuffer::create();
    vertexStore = colourStore = normalStore = indexStore = movingStore = {};
    fullMeshStored = false;
    stale = {};
    shader = GlProgram::adopt(
        compileShaderProgram(modelVertexSource, modelFragmentSource, "ModelVS", "ModelFS"));
}

void SurfaceMesh::release() {
    resetAll(vertexArray, vertices, colours, normals, indices, movingCells, shader);
    vertexStore = colourStore = normalStore = indexStore = movingStore = {};
    fullMeshStored = false;
}

void SurfaceMesh::markStale(StaleParts parts) {
    stale.positions = stale.positions || parts.positions;
    stale.colours = stale.colours || parts.colours;
    stale.normals = stale.normals || parts.normals;
}

void SurfaceMesh::clear() {
    sourceColumns = 0;
    sourceRows = 0;
    grid = {};
    hasNormals = false;
    stale = {};
}

int64_t SurfaceMesh::missingStoreBytes(const DrawnGrid& drawn, bool withNormals,
                                       int64_t indexSpan) const {
    // Room for what the driver adds to each store it allocates.
    constexpr int64_t storeOverhead = 64 * 1024;
    // The driver's work memory (drawWorkBytes): fresh, the first draw of a full mesh (a coarse
    // one needs little) would fault it in on one thread; the heap keeps it after that draw, and a
    // small mesh needs no more than its stores.
    const int64_t bytes = meshBufferBytes(drawn.points());
    const std::pair<const Store*, int64_t> stores[] = {
        {&vertexStore, bytes},
        {&colourStore, bytes},
        {&normalStore, withNormals ? bytes : 0},
        {&indexStore, indexBytesOf(drawn.columns, drawn.rows, 1, indexSpan)}};
    int64_t wanted = 0;
    int64_t given = 0;
    for (const auto& [store, want] : stores) {
        if (store->bytes != want) {
            wanted += want > 0 ? want + storeOverhead : 0;
            given += std::max<int64_t>(store->bytes, 0);
        }
    }
    if (!fullMeshStored) {
        wanted += std::min(drawWorkBytes, wanted);
    }
    return std::max<int64_t>(wanted - given, 0);
}

void SurfaceMesh::prefaultStores(int64_t bytes) {
    if (storesInHeap) {
        storeMemory = HeapPrefault(bytes);
    }
}

void SurfaceMesh::prepareStoreMemory(int64_t missing) {
    if (!storesInHeap) {
        // A block prefaulted before the driver was known is of no use to it.
        storeMemory.giveBack();
        return;
    }
    // A rebuild that needs more store memory (the normals switched on) prefaults here.
    if (storeMemory.bytes() < missing) {
        storeMemory.finish();
        storeMemory = HeapPrefault(missing);
    }
    storeMemory.finish();
}

// The model writes positions and colours straight into the mapped buffers, and the vertex
// normals are computed from the mapped positions, so the mesh needs no memory of our own. Only
// the parts that changed are written; a store made anew is written whole.
bool SurfaceMesh::write(const MeshRequest& request, const Fill& fill) {
    const DrawnGrid& drawn = request.grid;
    const int64_t bytes = meshBufferBytes(drawn.points());
    IndexLayout layout = indexLayout(drawn.columns, drawn.rows, 1, request.indexSpan);
    const int64_t indexBytes = layout.bytes();
    const bool withNormals = request.withNormals;
    const Stopwatch storeStart;
    // The coarse mesh's small stores need not wait for the full mesh's memory.
    if (drawn.step == request.fullStep) {
        prepareStoreMemory(missingStoreBytes(drawn, withNormals, request.indexSpan));
        fullMeshStored = true;
    }
    if (!withNormals) {
        // The normals of an earlier detailed mesh are not drawn; their memory goes back.
        ensureStore(normals, normalStore.bytes, 0);
    }
    if (vertexStore.bytes != bytes || colourStore.bytes != bytes || grid.step != drawn.step ||
        grid.columns != drawn.columns) {
        stale = {};
    }
    stale.normals = stale.normals || stale.positions || normalStore.bytes != bytes;
    const bool writeIndices = indexStore.bytes != indexBytes || indexedColumns != drawn.columns ||
                              indexedRows != drawn.rows || fullLayout != layout;
    if (!ensureStore(vertices, vertexStore.bytes, bytes) ||
        !ensureStore(colours, colourStore.bytes, bytes) ||
        !ensureStore(indices, indexStore.bytes, indexBytes) ||
        (withNormals && !ensureStore(normals, normalStore.bytes, bytes))) {
        return false;
    }
    grid = drawn;
    storedFullStep = request.fullStep;
    movingStep = 0; // the coarse cells are made again when next needed
    // The positions are read for the heat map and the normals.
    auto* vertexData =
        mapBuffer(vertices, bytes, GL_MAP_READ_BIT | (stale.positions ? GL_MAP_WRITE_BIT : 0));
    auto* colourData = stale.colours ? mapBuffer(colours, bytes, GL_MAP_WRITE_BIT) : nullptr;
    auto* normalData =
        withNormals && stale.normals ? mapBuffer(normals, bytes, GL_MAP_WRITE_BIT) : nullptr;
    auto* indexData =
        writeIndices ? mapBuffer<std::byte>(indices, indexBytes, GL_MAP_WRITE_BIT) : nullptr;
    const bool mapped = drawn.points() == 0 || (vertexData && (colourData || !stale.colours) &&
                                                (normalData || !withNormals || !stale.normals) &&
                                                (indexData || !writeIndices || indexBytes == 0));
    logLine("Buffer Store Time: ", storeStart.milliseconds(), " milliseconds");

    if (mapped) {
        fill(vertexData, colourData, {stale.positions, stale.colours});
        logLine("Setting Vertex Normals...");
        const Stopwatch normalStart;
        if (normalData) {
            const VertexNormals vertexNormals(static_cast<int32_t>(drawn.columns),
                                              static_cast<int32_t>(drawn.rows), vertexData,
                                              normalData);
        }
        logLine("Vertex Normal calculation time -- ", normalStart.milliseconds(), " milliseconds");
        if (indexData) {
            writeCellIndices(indexData, layout, drawn.columns, drawn.rows, 1);
        }
        // The stores were written in place; unmapping them below hands them to GL.
        logLine("Binding Vertex Array... ");
        logLine("Binding Model VBO Buffer");
        logLine("Binding Model Color Buffer");
        logLine("Binding Model Normal Buffer");
    }
    // Every buffer that was mapped is unmapped, whatever failed.
    bool unmapped = true;
    const std::pair<const void*, const GlBuffer*> maps[] = {{vertexData, &vertices},
                                                            {colourData, &colours},
                                                            {normalData, &normals},
                                                            {indexData, &indices}};
    for (const auto& [pointer, buffer] : maps) {
        if (pointer) {
            unmapped = unmap(*buffer) && unmapped;
        }
    }
    const bool written = mapped && unmapped;
    hasNormals = withNormals && written;
    if (!written) {
        vertexStore = {}; // nothing in the buffers can be trusted: the next rebuild writes all
        fullMeshStored = false;
        indexedColumns = indexedRows = 0;
        fullLayout = {};
        return false;
    }
    stale = {false, false, false};
    if (writeIndices) {
        indexedColumns = drawn.columns;
        indexedRows = drawn.rows;
        fullLayout = std::move(layout);
    }
    const bool drawable = grid.cells() > 0;
    sourceColumns = drawable ? request.columns : 0;
    sourceRows = drawable ? request.rows : 0;
    return true;
}

bool SurfaceMesh::prepareMovingCells(int64_t step, int64_t indexSpan) {
    if (movingStep == step) {
        return movingStep != 0;
    }
    IndexLayout layout = indexLayout(grid.columns, grid.rows, step, indexSpan);
    movingStep = 0;
    if (!ensureStore(movingCells, movingStore.bytes, layout.bytes())) {
        return false;
    }
    auto* data = mapBuffer<std::byte>(movingCells, layout.bytes(), GL_MAP_WRITE_BIT);
    if (data) {
        writeCellIndices(data, layout, grid.columns, grid.rows, step);
        if (unmap(movingCells)) {
            movingStep = step;
            movingLayout = std::move(layout);
        }
    }
    return movingStep != 0;
}

void SurfaceMesh::useProgram(const CameraState& camera, bool detailed) const {
    const GLuint program = shader.id();
    glUseProgram(program);
    setMatrix(program, "M", camera.modelMatrix);
    setMatrix(program, "V", camera.viewMatrix);
    setMatrix(program, "P", camera.projectionMatrix);
    // Detailed rendering shades the surface by its normals; otherwise full ambient light shows
    // every fragment at least in its own colour.
    setVector(program, "ambient_lighting", glm::vec3{detailed ? 0.3f : 1.0f});
    setVector(program, "diffuse_lighting", glm::vec3{detailed ? 0.5f : 1.0f});
    setVector(program, "specular_lighting", glm::vec3{1.0f});
    setVector(program, "LightDirection", glm::vec3{0.0f, 0.0f, -1.0f});
    setVector(program, "CameraPosition", camera.eye);
    glUniform1f(glGetUniformLocation(program, "LightPower"), 0.5f);
    glUniform1f(glGetUniformLocation(program, "Shininess"), 32.0f);
}

const IndexLayout& SurfaceMesh::bind(Cells cells) const {
    glBindVertexArray(vertexArray.id());
    pointAttribute(positionAttribute, vertices.id());
    pointAttribute(colourAttribute, colours.id());
    if (hasNormals) {
        pointAttribute(normalAttribute, normals.id());
    } else {
        // Every vertex takes the normal of the flat grid.
        glDisableVertexAttribArray(normalAttribute);
        glVertexAttrib3f(normalAttribute, 0.0f, 0.0f, 1.0f);
    }
    const bool moving = cells == Cells::moving;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, moving ? movingCells.id() : indices.id());
    return moving ? movingLayout : fullLayout;
}

void SurfaceMesh::draw(const IndexLayout& layout) const {
    drawBlocks(layout, layout.blocks);
}

void SurfaceMesh::draw(const IndexLayout& layout, RowSpan rows) const {
    drawBlocks(layout, rowDraws(layout, grid.columns - 1, rows));
}

void SurfaceMesh::drawBlocks(const IndexLayout& layout,
                             const std::vector<IndexBlock>& blocks) const {
    const GLenum type = layout.size == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    if (blocks.empty()) {
        // Still one draw, of nothing: without any draw in the first frame the software renderer
        // writes the clear colour without its sRGB encoding.
        glDrawElements(GL_TRIANGLES, 0, type, nullptr);
    }
    for (const IndexBlock& block : blocks) {
        // The offset of the block's first index in the bound buffer.
        const auto* first =
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(block.first * layout.size));
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(block.count), type, first,
                                 static_cast<GLint>(block.base));
    }
}

void SurfaceMesh::unbind() {
    glBindVertexArray(0);
}

} // namespace zelvar
