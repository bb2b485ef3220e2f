// Replacing a file with a copy of another so that the old contents survive any failure: a full
// disk, a write error, a crash half-way. Nothing the user had is lost.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <system_error>

namespace zelvar {

// The system calls that write the copy, replaceable so that tests can make them fail.
struct WriteCalls {
    ssize_t (*write)(int descriptor, const void* bytes, std::size_t count);
    int (*fsync)(int descriptor);
    int (*rename)(const char* from, const char* to);
};

// The system's own calls.
WriteCalls systemWriteCalls();

// Copies every byte of `source` into a new temporary file in the folder of `destination`, flushes
// it to the disk and only then renames it over `destination` (the file a symbolic link there
// points to). On any failure the temporary file is removed and `destination` stays as it was,
// byte for byte, or stays absent; the error of the step that failed is returned. A replaced file
// keeps its permissions; a new one gets the usual ones.
std::error_code replaceWithCopy(const std::string& source, const std::string& destination,
                                const WriteCalls& calls = systemWriteCalls());

} // namespace zelvar
