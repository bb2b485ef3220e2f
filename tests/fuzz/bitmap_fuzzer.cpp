// Feeds arbitrary bytes to the bitmap reader, then colours a small grid from them as the surface
// model does: a grid of the image's own size (the colours come from the pixels) and one a column
// wider (the image does not match: grey). Besides the sanitizers, it checks that the record
// describes exactly the pixels it holds and that every colour is a colour.
#include "data/records/res_file.h"
#include "view/model/surface_model.h"

#include "tests/fuzz/fuzz_input.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

using fuzzing::input;
using fuzzing::require;

namespace {

// Larger images are read, but not turned into colours: that would only slow the run down.
constexpr int64_t largestColouredGrid = 64 * 64;

void checkPixels(const resFile& record, int bits) {
    if (bits != 8 && bits != 24) {
        require(record.bitmapBytes == 0); // refused, or a depth that gives no pixels
        return;
    }
    require(record.bitmapBits == bits);
    require(record.bitmapWidth > 0 && record.bitmapHeight > 0);
    require(record.bitmapBytes == int64_t{record.bitmapWidth} * record.bitmapHeight * (bits / 8));
    volatile int sum = 0; // touches every pixel byte, so ASan sees any overrun
    for (int64_t i = 0; i < record.bitmapBytes; ++i) {
        sum = sum + record.bitmapPixels[static_cast<std::size_t>(i)];
    }
}

resFile gridOf(int32_t width, int32_t height, const std::string& image) {
    resFile record;
    record.width = record.headerWidth = width;
    record.height = record.headerHeight = height;
    record.count = width * height;
    record.heights = std::make_shared<double[]>(static_cast<std::size_t>(record.count));
    record.loaded = true;
    record.chosenBitmap = image;
    return record;
}

void colourGrid(int32_t width, int32_t height) {
    SurfaceModel model;
    model.bitmapColours = true;
    model.res = gridOf(width, height, input().path());
    const auto floats = static_cast<std::size_t>(model.pointCount() * 3);
    std::vector<float> colours(floats, -1.0f);
    model.colours = colours.data();
    model.setBitmapColours();
    for (const float channel : colours) {
        require(std::isfinite(channel) && channel >= 0.0f && channel <= 1.0f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    input().write(data, size);
    resFile record;
    record.chosenBitmap = input().path();
    const int bits = record.readBitmap();
    checkPixels(record, bits);
    if (record.bitmapPixels &&
        int64_t{record.bitmapWidth} * record.bitmapHeight <= largestColouredGrid) {
        colourGrid(record.bitmapWidth, record.bitmapHeight);
        colourGrid(record.bitmapWidth + 1, record.bitmapHeight);
    }
    return 0;
}
