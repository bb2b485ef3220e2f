// The in-memory form of one `.res` result file and its reader.
#pragma once

#include "data/records/measurement_config.h"
#include "data/records/measurement_result.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GridSize {
    int32_t width = 0;
    int32_t height = 0;
};

// The grid that the header of the result file at `path` states, read without its samples, so it
// is cheap for any size; nothing when the reader would refuse the file as invalid before reading
// samples: no regular file, shorter than its header, a negative size, or more samples than the
// file holds even at 16 bits each.
std::optional<GridSize> statedGrid(const std::string& path);

// Header values, evaluation results and height grid of one result file, plus the data of the
// folder images. The grid and the image pixels are shared: a copy refers to the same grid, and a
// later read into the original gives the original a new grid while the copy keeps the old one.
class resFile {
  public:
    int32_t count = 0;       // width * height samples in `heights`
    int32_t width = 0;       // columns of `heights`; 0 while the record holds no grid
    int32_t height = 0;      // rows of `heights`; 0 while the record holds no grid
    int32_t surfaceType = 0; // SurfaceType code
    int32_t headerVersion = 0;
    int32_t algorithm = 0;    // AlgoType code; only headers of version 4 and later set it
    int32_t headerWidth = 0;  // as the header states it, even when refused
    int32_t headerHeight = 0; // as the header states it, even when refused
    int32_t numType = 0;      // -7: 64-bit float samples, -2: signed 16-bit samples
    char timestamp[16] = {};  // YYYYMMDDhhmmss
    char partName[64] = {};
    char dataType[16] = {};
    std::string fileName;
    int64_t fileSize = 0; // file position reached after the samples
    bool loaded = false;  // the last read accepted the file's grid and filled `heights`
    // The last read found a grid that the file holds but that is too large to keep: more
    // samples than `count` can number, or more than the memory the process can still get.
    bool gridTooLarge = false;
    std::shared_ptr<double[]> heights; // row-major, row 0 first, micrometres
    double pixelSizeX = 0.0;           // mm per column
    double pixelSizeY = 0.0;           // mm per row
    double conversionFactor = 0.0;     // applied to 16-bit samples
    float zMin = 0.0F;
    float zMax = 0.0F;
    float headerValue = 0.0F; // kept and copied; nothing interprets it
    // Rows of the image read last, bottom row first, packed without padding. The four fields
    // below always describe what the buffer holds, so no consumer reads past it.
    std::shared_ptr<uint8_t[]> bitmapPixels;
    int64_t bitmapBytes = 0;  // bytes in `bitmapPixels`
    int32_t bitmapWidth = 0;  // pixels per row
    int32_t bitmapHeight = 0; // rows in `bitmapPixels`
    int32_t bitmapBits = 0;   // 8 (grey levels) or 24 (blue, green, red); 0 when no pixels
    std::vector<std::string> bitmapNames;
    std::string folderPath;
    std::string chosenBitmap;
    MeasurementConfig measurement_config{};
    MeasurementResult results{};
    int32_t headerSize = 0; // file position after the header; 256 once a whole header was read

    resFile() = default;
    explicit resFile(std::string_view name);
    // Moving copies, so a moved-from record still holds its grid like any other copy.
    resFile(const resFile&) = default;
    resFile& operator=(const resFile&) = default;
    ~resFile() = default;

    // Remembers the name and reads that file into the record.
    void updateFile(std::string_view name);
    // Reads the file named by `fileName`. A file that cannot be opened, whose header is
    // incomplete, or whose grid size is negative or exceeds what the file holds, and a grid that
    // is too large to keep (`gridTooLarge`), leave the record without a grid (`loaded` false).
    void readResFile();
    // Whether the file ended right after its grid (trailing bytes allowed): of 64-bit samples
    // for number type -7, else of 64-bit or 16-bit samples; always false when the last read did
    // not accept the grid.
    bool sizeMatches() const;
    void setZRange(float lowest, float highest);

    // Reads the bitmap at `chosenBitmap` and returns the bits per pixel its header states, or 0
    // when it is refused (missing, no regular file, shorter than its header or than the pixel
    // rows the header declares, a width or height of 0 or below, which includes images stored
    // top row first); the pixels then stay as they were. Only 8- and 24-bit images give pixels;
    // other depths leave the buffer empty. The work done is bounded by the file's size.
    int readBitmap();
    // Sets `folderPath` to the folder of `resultPath` (up to its last '/'; "." for a bare name)
    // and lists its files whose names contain ".bmp" into `bitmapNames`, in numeric order.
    void findBitmaps(std::string_view resultPath);

  private:
    void readHeader(const uint8_t* header);
    // False, with no grid, when memory cannot hold the samples.
    bool readGrid(std::FILE* file, int64_t samples);
    // Reads up to `samples` 16-bit samples into `heights`, scaled; returns how many were read.
    std::size_t readScaledInt16(std::FILE* file, std::size_t samples);
};
