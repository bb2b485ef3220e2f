/*
 * Checks the image side of resFile. findBitmaps sets folderPath to the results file's folder and
 * refills bitmapNames with the image names found there, in numeric order. readBitmap loads the
 * file named by chosenBitmap into bitmapPixels with its width, height, bit count and byte count,
 * and returns the bit count, or 0 when it refuses the file. A refused file leaves the earlier
 * pixels and sizes in place. The pixel buffer is shared, so a copied resFile keeps the old buffer
 * alive across the next read.
 */
#include "data/records/res_file.h"

#include "tests/support/bmp_writer.h"
#include "tests/support/hang_guard.h"
#include "tests/support/res_writer.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::BmpImage;
using testsupport::countingImage;
using testsupport::setHeaderField;

// --- folder scan ------------------------------------------------------------------------------

TEST(FindBitmaps, ListsTheImagesOfTheResultsFolderInNumericOrder) {
    testsupport::TempFolder folder;
    // The names mix images with other files, an upper-case extension, a name that is only "bmp",
    // and a results file.
    for (const char* name :
         {"img10.bmp", "img2.bmp", "notes.txt", "B.bmp", "X.BMP", "x.bmp.txt", "bmp", "a.res"}) {
        testsupport::writeBytes(folder.file(name), std::vector<uint8_t>{1});
    }
    // A folder named like an image must not be listed.
    std::filesystem::create_directory(folder.file("album.bmp"));
    // Expected in numeric order: img2 comes before img10 and B before both. x.bmp.txt is listed,
    // while X.BMP, the bare "bmp" and the album.bmp folder are not.
    const std::vector<std::string> images{"B.bmp", "img2.bmp", "img10.bmp", "x.bmp.txt"};
    const std::string dir = folder.path().string();

    struct Case {
        const char* name;
        std::string path;
        std::string folderPath;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"slashes", dir + "/a.res", dir, images},
        // On Linux a backslash is an ordinary character of a file name.
        {"backslash in the name", dir + "/a\\b.res", dir, images},
        {"missing folder", dir + "/missing/a.res", dir + "/missing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resFile record;
        // A name left from before checks that the list is replaced, not added to.
        record.bitmapNames = {"left from before.bmp"};
        record.findBitmaps(c.path);
        EXPECT_EQ(record.folderPath, c.folderPath);
        EXPECT_EQ(record.bitmapNames, c.names);
    }
}

TEST(FindBitmaps, ABareFileNameLiesInTheCurrentFolder) {
    testsupport::TempFolder folder;
    testsupport::writeBytes(folder.file("captured_white.bmp"), std::vector<uint8_t>{1});
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    resFile record;
    record.findBitmaps("a.res");
    // The working folder is restored before any check, so a failing check does not leave later
    // tests running in the temporary folder.
    std::filesystem::current_path(started);
    EXPECT_EQ(record.folderPath, ".");
    EXPECT_EQ(record.bitmapNames, std::vector<std::string>{"captured_white.bmp"});
}

// --- reading an image -------------------------------------------------------------------------

// What the reader must hold for an image written by the test writer: rows bottom first, packed,
// 24-bit pixels as blue, green, red.
std::vector<uint8_t> storedPixels(const BmpImage& image) {
    // Row bytes without padding: a 5-wide 24-bit image gives 15, which a file pads to 16.
    const auto rowBytes = static_cast<std::size_t>(testsupport::bmpRowBytes(image));
    std::vector<uint8_t> stored;
    // The image's last row is taken first, since a bitmap stores its rows from the bottom up.
    for (int32_t row = image.height - 1; row >= 0; --row) {
        const auto first = image.pixels.begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
        std::vector<uint8_t> bytes(first, first + static_cast<std::ptrdiff_t>(rowBytes));
        if (image.bitsPerPixel == 24) {
            // Swaps the first and third byte of each pixel, turning red, green, blue into blue,
            // green, red.
            for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
                std::swap(bytes[i], bytes[i + 2]);
            }
        }
        stored.insert(stored.end(), bytes.begin(), bytes.end());
    }
    return stored;
}

TEST(ReadBitmap, ReadsRowsBottomFirstWithoutTheirPadding) {
    BmpImage redPalette = countingImage(5, 3, 8);
    // Every palette entry is red, yet the read values must equal the stored bytes.
    redPalette.palette.assign(256, {255, 0, 0}); // ignored: 8-bit values are grey levels
    BmpImage notBm = countingImage(4, 2, 24);
    notBm.signature = {'X', 'Y'}; // warned about, read all the same
    struct Case {
        const char* name;
        BmpImage image;
        bool readsRows;
    };
    const Case cases[] = {
        {"8 bits, 5 wide, 3 bytes of padding", redPalette, true},
        {"24 bits, 5 wide, 1 byte of padding", countingImage(5, 3, 24), true},
        {"24 bits, 4 wide, no padding", countingImage(4, 2, 24), true},
        {"not starting with BM", notBm, true},
        {"32 bits", countingImage(3, 2, 32), false},
    };
    testsupport::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resFile record;
        record.chosenBitmap = testsupport::writeBmpFile(folder.file("image.bmp"), c.image);
        // The bit count comes back even for the 32-bit file, whose rows are not read.
        ASSERT_EQ(record.readBitmap(), c.image.bitsPerPixel);
        const std::vector<uint8_t> expected =
            c.readsRows ? storedPixels(c.image) : std::vector<uint8_t>{};
        // A file whose rows are not read leaves zero bytes and zero height.
        ASSERT_EQ(record.bitmapBytes, static_cast<int64_t>(expected.size()));
        EXPECT_EQ(record.bitmapHeight, c.readsRows ? c.image.height : 0);
        if (c.readsRows) {
            EXPECT_EQ(record.bitmapWidth, c.image.width);
            EXPECT_EQ(record.bitmapBits, c.image.bitsPerPixel);
            EXPECT_EQ(std::vector<uint8_t>(record.bitmapPixels.get(),
                                           record.bitmapPixels.get() + record.bitmapBytes),
                      expected);
        }
    }
}

TEST(ReadBitmap, RefusedFilesLeaveThePixelsAsTheyWere) {
    // Each refusal must come at once: a zero-width image with a huge height once made the reader
    // visit every row for nothing (for most of an hour). The guard only ends such a hang.
    const testsupport::HangGuard guard(300);
    // Each case is a copy of this image's good bytes with one change. Offsets 18, 22 and 10 are
    // the width, the height and the pixel start of the bitmap header.
    const BmpImage image = countingImage(5, 3, 24);
    const std::vector<uint8_t> good = testsupport::bmpFileBytes(image);
    const auto changed = [&](const std::function<void(std::vector<uint8_t>&)>& change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"shorter than its header", changed([](auto& b) { b.resize(30); })},
        {"ends inside its last row", changed([](auto& b) { b.resize(b.size() - 2); })},
        {"claims more rows", changed([](auto& b) { setHeaderField(b, 22, 1000); })},
        {"claims a huge width", changed([](auto& b) { setHeaderField(b, 18, 0x7fffffff); })},
        {"negative width", changed([](auto& b) { setHeaderField(b, 18, -5); })},
        {"zero width, huge height", changed([](auto& b) {
             setHeaderField(b, 18, 0);
             setHeaderField(b, 22, 0x7fffffff);
         })},
        {"zero height", changed([](auto& b) { setHeaderField(b, 22, 0); })},
        {"top row first (negative height)", changed([](auto& b) { setHeaderField(b, 22, -3); })},
        {"pixels beyond the end", changed([](auto& b) { setHeaderField(b, 10, 5000); })},
        {"empty file", {}},
    };
    testsupport::TempFolder folder;
    // A 2×2 8-bit image of 4 bytes is read first, so each refusal must leave the same buffer, 4
    // bytes and 8 bits.
    const std::string previousImage =
        testsupport::writeBmpFile(folder.file("previous.bmp"), countingImage(2, 2, 8));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resFile record;
        record.chosenBitmap = previousImage;
        ASSERT_EQ(record.readBitmap(), 8);
        const uint8_t* before = record.bitmapPixels.get();
        testsupport::writeBytes(folder.file("bad.bmp"), c.bytes);
        record.chosenBitmap = folder.file("bad.bmp").string();
        EXPECT_EQ(record.readBitmap(), 0);
        EXPECT_EQ(record.bitmapPixels.get(), before);
        EXPECT_EQ(record.bitmapBytes, 4);
        EXPECT_EQ(record.bitmapBits, 8);
    }
    // A FIFO named like an image would block a plain open until a writer came.
    ASSERT_EQ(mkfifo(folder.file("fifo.bmp").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.file("folder.bmp"));
    // A missing file, a FIFO and a folder are each refused by a fresh record, which keeps no
    // pixels at all.
    for (const char* name : {"missing.bmp", "fifo.bmp", "folder.bmp"}) {
        SCOPED_TRACE(name);
        resFile record;
        record.chosenBitmap = folder.file(name).string();
        EXPECT_EQ(record.readBitmap(), 0);
        EXPECT_EQ(record.bitmapPixels, nullptr);
    }
}

TEST(ReadBitmap, EachReadReleasesThePreviousPixelsUnlessACopyHoldsThem) {
    testsupport::TempFolder folder;
    resFile record;
    record.chosenBitmap =
        testsupport::writeBmpFile(folder.file("image.bmp"), countingImage(4, 2, 24));
    ASSERT_EQ(record.readBitmap(), 24);
    // The weak pointer only watches the first buffer; once the next read replaces it, nothing owns
    // it any more.
    const std::weak_ptr<uint8_t[]> first = record.bitmapPixels;
    ASSERT_EQ(record.readBitmap(), 24);
    EXPECT_TRUE(first.expired());

    // The copy shares the buffer, so the next read cannot free it, and the copy still reports the
    // 4 × 2 × 3 = 24 bytes.
    const resFile copy = record;
    const std::weak_ptr<uint8_t[]> shared = record.bitmapPixels;
    ASSERT_EQ(record.readBitmap(), 24);
    EXPECT_FALSE(shared.expired());
    EXPECT_EQ(copy.bitmapPixels, shared.lock());
    EXPECT_EQ(copy.bitmapBytes, 24);
}

} // namespace
