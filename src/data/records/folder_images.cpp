// The camera images of a result's folder: listing the folder's bitmaps and reading the chosen one.
#include "data/records/file_buffer.h"
#include "data/records/res_file.h"
#include "platform/log_line.h"

#include "platform/files.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t bitmapHeaderSize = 54; // file header (14) + information header (40)

template <typename T>
T bitmapValueAt(const std::array<uint8_t, bitmapHeaderSize>& header, std::size_t offset) {
    T value;
    std::memcpy(&value, header.data() + offset, sizeof value);
    return value;
}

// The header fields the reader uses; the others are only logged.
struct BitmapHeader {
    int64_t dataOffset = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
};

BitmapHeader logAndParse(const std::array<uint8_t, bitmapHeaderSize>& header) {
    if (header[0] != 'B' || header[1] != 'M') {
        logLine("File not Bitmap Format!");
    }
    const auto u32 = [&](std::size_t offset) { return bitmapValueAt<uint32_t>(header, offset); };
    const auto i32 = [&](std::size_t offset) { return bitmapValueAt<int32_t>(header, offset); };
    const auto u16 = [&](std::size_t offset) { return bitmapValueAt<uint16_t>(header, offset); };
    logLine("Filesize: ", u32(2));
    logLine("RESERVED: ", u32(6));
    logLine("Data Offset: ", u32(10));
    logLine("Info Header Size: ", u32(14));
    logLine("BM Width: ", i32(18));
    logLine("BM Height: ", i32(22));
    logLine("Planes: ", u16(26));
    logLine("BPP: ", u16(28));
    logLine("Compression: ", u32(30));
    logLine("Image Size: ", u32(34));
    logLine("H Res: ", i32(38));
    logLine("V RES: ", i32(42));
    logLine("Color Palette: ", u32(46));
    logLine("CI PAll: ", u32(50));
    return {u32(10), i32(18), i32(22), u16(28)};
}

// Packed bytes of one row; only 8- and 24-bit images are read.
int64_t rowBytesOf(const BitmapHeader& header) {
    return header.bits == 24 ? int64_t{header.width} * 3 : header.width;
}

// Whether `rows` rows of `rowBytes` bytes, `stride` bytes apart from `dataOffset`, lie inside a
// file of `fileSize` bytes. Divides instead of multiplying so huge header values cannot overflow.
// Both counts are positive, so every row read takes at least one byte of the file.
bool rowsFit(int64_t rows, int64_t rowBytes, int64_t stride, int64_t dataOffset, int64_t fileSize) {
    const int64_t roomAfterFirstRow = fileSize - dataOffset - rowBytes;
    return roomAfterFirstRow >= 0 && rows - 1 <= roomAfterFirstRow / stride;
}

int64_t sizeOf(std::FILE* file) {
    fseeko(file, 0, SEEK_END);
    return static_cast<int64_t>(ftello(file));
}

} // namespace

int resFile::readBitmap() {
    logLine("Chosen Bitmap: ", chosenBitmap);
    // Only a regular file: a FIFO or a device named like an image would block or never end.
    const zelvar::FileHandle file = zelvar::openRegularFile(chosenBitmap);
    std::array<uint8_t, bitmapHeaderSize> bytes{};
    if (!file || std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        logLine("ERROR: FILE CANNOT BE OPENED");
        return 0;
    }
    const BitmapHeader header = logAndParse(bytes);
    const int64_t rowBytes = rowBytesOf(header);
    const int64_t padding = (4 - rowBytes % 4) % 4;
    logLine("Pitch:", padding);
    logLine("STUFF:", 3);
    logLine("Both:", 3 * padding);

    if (header.bits != 8 && header.bits != 24) {
        logLine("Unsupported BPP for Bitmap");
        bitmapPixels.reset();
        bitmapBytes = bitmapWidth = bitmapHeight = bitmapBits = 0;
        return header.bits;
    }
    // An image without pixels has nothing to colour with, and one stored top row first
    // (negative height) is not read. Refusing them also keeps a zero-width image from making
    // the reader visit every one of its rows for nothing.
    if (header.width <= 0 || header.height <= 0) {
        logLine("ERROR: BITMAP HAS NO ROWS TO READ");
        return 0;
    }
    // Checked before anything is allocated, so a header that claims more rows than the file
    // holds can neither make the reader allocate for them nor leave part of the buffer unread.
    const int64_t rows = header.height;
    const int64_t stride = rowBytes + padding;
    if (!rowsFit(rows, rowBytes, stride, header.dataOffset, sizeOf(file.get()))) {
        logLine("ERROR: BITMAP FILE SHORTER THAN ITS PIXEL ROWS");
        return 0;
    }
    const int64_t size = rows * rowBytes;
    auto pixels = zelvar::allocateForFile<uint8_t>(size);
    if (!pixels) {
        logLine("ERROR: BITMAP TOO LARGE FOR MEMORY");
        return 0;
    }
    for (int64_t row = 0; row < rows; ++row) {
        uint8_t* destination = pixels.get() + row * rowBytes;
        const auto wanted = static_cast<std::size_t>(rowBytes);
        if (fseeko(file.get(), static_cast<off_t>(header.dataOffset + row * stride), SEEK_SET) !=
                0 ||
            std::fread(destination, 1, wanted, file.get()) != wanted) {
            logLine("ERROR: BITMAP PIXEL ROWS CANNOT BE READ");
            return 0;
        }
    }
    bitmapPixels = std::move(pixels);
    bitmapBytes = size;
    bitmapWidth = header.width;
    bitmapHeight = header.height;
    bitmapBits = header.bits;
    return header.bits;
}

void resFile::findBitmaps(std::string_view resultPath) {
    bitmapNames.clear();
    folderPath = zelvar::folderOf(resultPath);
    logLine("PATH TO FOLDER: ", folderPath);

    for (zelvar::FolderEntry& entry : zelvar::listFolder(folderPath)) {
        // A folder named like an image is none.
        if (entry.isFolder || entry.name.find(".bmp") == std::string::npos) {
            continue;
        }
        logLine("Found Filename: ", entry.name);
        bitmapNames.push_back(std::move(entry.name));
    }
}
