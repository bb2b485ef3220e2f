#include "bench/six_vertex_frame.h"

#include "view/gl_view/gl_draw.h"
#include "view/gl_view/gl_window.h"
#include "view/model/cell_indices.h"

#include <cstdint>
#include <vector>

namespace zelvar {

namespace {

template <typename T> std::vector<T> readBuffer(const GlBuffer& buffer, int64_t count) {
    std::vector<T> values(static_cast<std::size_t>(count));
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(T)),
                       values.data());
    return values;
}

// The vertices of `points` in the order the indices name them.
void uploadExpanded(const GlBuffer& source, int64_t points, const std::vector<uint32_t>& indices,
                    const GlBuffer& target) {
    const std::vector<float> values = readBuffer<float>(source, points * floatsPerVertex);
    std::vector<float> expanded;
    expanded.reserve(indices.size() * floatsPerVertex);
    for (const uint32_t index : indices) {
        const auto* vertex = values.data() + index * floatsPerVertex;
        expanded.insert(expanded.end(), vertex, vertex + floatsPerVertex);
    }
    glBindBuffer(GL_ARRAY_BUFFER, target.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(expanded.size() * sizeof(float)),
                 expanded.data(), GL_STATIC_DRAW);
}

} // namespace

SixVertexFrame::SixVertexFrame(GLWindow& window)
    : view(window), vertexArray(GlVertexArray::create()), positions(GlBuffer::create()),
      colours(GlBuffer::create()), normals(GlBuffer::create()),
      withNormals(window.detailedRendering) {
    const int64_t columns = view.res.width;
    const int64_t rows = view.res.height;
    const int64_t step = view.meshStep();
    const int64_t drawnColumns = sampledPoints(columns, step);
    const int64_t drawnRows = sampledPoints(rows, step);
    const int64_t points = drawnColumns * drawnRows;
    const int64_t indexCount = cellCount(drawnColumns, drawnRows) * verticesPerCell;
    // The cells' corners from the layout itself, not from the view's index buffer, so that a
    // fault in how the view lays out its indices shows in the picture.
    std::vector<uint32_t> indices(static_cast<std::size_t>(indexCount));
    writeCellIndices(indices.data(), drawnColumns, drawnRows, 1);
    uploadExpanded(view.drawnMesh().vertexBuffer(), points, indices, positions);
    uploadExpanded(view.drawnMesh().colourBuffer(), points, indices, colours);
    if (withNormals) {
        uploadExpanded(view.drawnMesh().normalBuffer(), points, indices, normals);
    }
    vertexCount = static_cast<GLsizei>(indexCount);
}

void SixVertexFrame::draw() {
    // The view's last frame left its clear colour and depth state; the program keeps its
    // uniforms.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(view.drawnMesh().program().id());
    glBindVertexArray(vertexArray.id());
    pointAttribute(0, positions.id());
    pointAttribute(1, colours.id());
    if (withNormals) {
        pointAttribute(2, normals.id());
    } else {
        glDisableVertexAttribArray(2);
        glVertexAttrib3f(2, 0.0f, 0.0f, 1.0f);
    }
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    glBindVertexArray(0);
}

} // namespace zelvar
