/*
 * Checks a result file in the same order the reader refuses it and describes the first fault as a
 * sentence for a user. The grid size and number type come from the header values the record holds
 * from its last read. The file's length is taken anew with stat, so the text matches the file as
 * it is now. An empty string means no fault was found.
 */
#include "data/records/invalid_reason.h"

#include "data/records/res_layout.h"

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace {

// Bytes of one sample of the number type, or 0 for a type the reader does not know.
int64_t sampleBytes(int32_t numType) {
    if (numType == resLayout::numTypeDouble) {
        return 8;
    }
    if (numType == resLayout::numTypeInt16) {
        return 2;
    }
    return 0;
}

// Only reached once sampleBytes has accepted the type, so anything that is not the double type
// here is the 16-bit one.
std::string sampleName(int32_t numType) {
    return numType == resLayout::numTypeDouble ? "64-bit" : "16-bit";
}

} // namespace

std::string invalidReason(const resFile& record) {
    struct stat status {};
    // A failed stat and a path that is a directory or device give the same answer.
    if (stat(record.fileName.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return "It is not a regular file.";
    }
    const auto length = static_cast<int64_t>(status.st_size);
    const auto header = static_cast<int64_t>(resLayout::headerSize);
    if (length < header) {
        return "It is shorter than its header (" + std::to_string(length) + " of " +
               std::to_string(header) + " bytes).";
    }
    const std::string grid =
        std::to_string(record.headerWidth) + " x " + std::to_string(record.headerHeight);
    if (record.headerWidth < 0 || record.headerHeight < 0) {
        return "Its header states a negative grid size (" + grid + ").";
    }
    const int64_t bytes = sampleBytes(record.numType);
    if (bytes == 0) {
        return "The number type of its header (" + std::to_string(record.numType) + ") is unknown.";
    }
    // Example: a 100 x 50 grid of 16-bit samples needs 100 * 50 * 2 = 10000 bytes after the
    // header.
    const int64_t needed = int64_t{record.headerWidth} * record.headerHeight * bytes;
    if (length - header < needed) {
        return "Its grid of " + grid + " " + sampleName(record.numType) + " samples needs " +
               std::to_string(needed) + " bytes after the header; the file has " +
               std::to_string(length - header) + ".";
    }
    return "";
}
