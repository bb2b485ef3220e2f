// What the 3D view draws of the open result: the triangle mesh of the height grid, a colour per
// vertex, a normal per triangle, the height statistics behind the automatic height scale and the
// height range of the heat map. Free of GL and toolkit code, so it is tested headless.
#pragma once

#include "data/records/res_file.h"
#include "view/model/mesh_layout.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <span>

// Mesh layout, for a grid of W columns and H rows drawn at every step-th row and column (the last
// ones always drawn): one vertex per drawn point, row-major, three floats from
// (drawn row * drawn columns + drawn column) * 3 of the vertex and colour arrays, each vertex
// (column / 1000, row / 1000, height) of its grid point, the height at a step above 1 that of
// the point's block farthest from the block's mean (blockExtreme, surface_band.h). The cells'
// indices into them come from writeCellIndices (cell_indices.h). The model writes these slots and
// no other; the arrays belong to the caller and must hold at least pointCount() points.
// What a rebuild writes: a change of colouring leaves the positions as they are (the heat map
// then reads the heights from them).
struct MeshParts {
    bool positions = true;
    bool colours = true;
};

class SurfaceModel {
  public:
    static constexpr int vertexWorkers = 7;

    bool manualScale = false; // the user set the scale: autoScale is kept
    bool heatMap = false;     // colour by height
    resFile res;              // shares the grid with the view's record
    float* vertices = nullptr;
    float* colours = nullptr;
    const double* filteredHeights = nullptr; // used instead of res's grid while useFiltered
    bool crop = false;                       // clamp heights into [cropMin, cropMax]
    bool useFiltered = false;
    int64_t step = 1;            // every step-th row and column of the grid is kept
    bool bitmapColours = false;  // with heatMap off: colour from the chosen folder image
    bool useGlobalRange = false; // heat map over [globalMin, globalMax] instead of [zMin, zMax]
    float mean = 0.0f;
    float variance = 0.0f; // population variance
    float autoScale = 0.0f;
    float defaultAutoScale = 0.0f;
    float stdDev = 0.0f;
    float zMax = 0.0f; // highest height after the crop clamp
    float zMin = 0.0f;
    float cropMax = 0.0f;
    float cropMin = 0.0f;
    float trueMax = 0.0f; // highest raw height
    float trueMin = 0.0f;
    float globalMin = 0.0f;
    float globalMax = 0.0f;

    SurfaceModel() = default;
    // Constructs and runs setModelValues.
    SurfaceModel(float* vertexArray, float* colourArray, resFile record, float scale, bool manual,
                 bool colourByHeight);

    // Drawn points of the grid the model builds from, 0 without a grid.
    int64_t pointCount() const;
    int64_t drawnColumns() const;
    int64_t drawnRows() const;

    // Stores the arrays, the record, the scale and the flags, then runs updateModel.
    void setModelValues(float* vertexArray, float* colourArray, resFile record, float scale,
                        bool manual, bool colourByHeight, MeshParts parts = {});
    // The statistics, the automatic scale unless manualScale, then the parts of the geometry.
    void updateModel(MeshParts parts = {});
    // The statistics and the automatic scale unless manualScale; no geometry, no log lines.
    void computeStatistics();
    float getAutoScale() const { return autoScale; }

    // The vertices, then the colours: heat map, folder image or grey. The view always builds the
    // vertices with vertexWorkers threads; fewer are for comparing the cost.
    void buildGeometry(bool filtered, MeshParts parts = {}, int workers = vertexWorkers);
    // Vertices and extremes, built by `workers` threads over bands of rows; stores the extremes
    // and the displayed range in res.
    void buildVertices(bool filtered, int workers = vertexWorkers);
    // One pass on the calling thread; only the vertex build is spread over workers.
    void setHeatMapColours(std::span<const glm::vec3> stops);
    // Colours from the image at res.chosenBitmap; grey when it cannot be read or does not
    // match the grid in width, height and depth (8 or 24 bits).
    void setBitmapColours();
    void setGreyColours();
    // The colour key: stops.size() - 1 quads stacked downwards, 18 floats each in both arrays,
    // from keyPosition.y + keyHeight / 2 to keyPosition.y - keyHeight / 2, shading from one
    // stop to the next; keyWidth wide, centred on keyPosition.x, at z = 0.
    static void buildKeyGeometry(std::span<const glm::vec3> stops, float* keyVertices,
                                 float* keyColours, float keyHeight, float keyWidth,
                                 glm::vec2 keyPosition);

    // Statistics over res's grid (never the filtered heights); heights the view cannot draw are
    // left out. The sums are taken in double over fixed parts of the grid, added in one order, so
    // that a grid of millions of heights far from zero keeps its mean and the result is the same
    // on every machine; the values are then stored as floats, a variance beyond the float range
    // as the largest float (the deviation then comes from the exact value).
    void setMean();
    void setVariance();
    void setSD();
    // Scale at which one standard deviation spans 5 % of the grid's width in view units. A grid
    // without relief (flat, empty, or too little spread for a finite value) gets flatGridScale.
    void setAutoScale();
    static constexpr float flatGridScale = 1.0f;

    // Builds from the filtered heights and keeps using them.
    void useFilteredHeights();
    // Clamps the height of every drawn vertex into [cropMin, cropMax].
    void clampToCrop(float* vertexArray) const;
    // Writes up to the first ten values as " BUFFER " index "   === " value lines.
    static void printBuffer(std::span<const double> values);

  private:
    // W and H of the grid; 0 when the record holds no grid.
    int64_t columns() const;
    int64_t rows() const;
    const double* sourceHeights(bool filtered) const;
    // The "True Min: " to "cropMax: " lines of the extremes last built.
    void logExtremes() const;
    // The mean of term(height) over the drawable heights of res's grid, 0 without any.
    template <typename Term> double gridAverage(Term term) const;
    // The statistics in double: the variance then holds a value beyond the float range.
    double wideMean = 0.0;
    double wideVariance = 0.0;
    // The grid whose statistics are held: a rebuild of the same grid does not compute them again.
    std::weak_ptr<double[]> statisticsGrid;
    bool statisticsHeld() const;
};
