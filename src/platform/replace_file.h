// Replacing a file with new contents (a copy of another file, or bytes made in memory) so that
// the old contents survive any failure: a full disk, the file-size limit, a write error, a crash
// half-way. Nothing the user had is lost.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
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

// The error of a destination that exists but is neither a regular file nor a folder (a FIFO, a
// device, a socket): opening it could wait for a reader, so it is never written.
std::error_code notARegularFile();

// Why `destination` cannot be replaced by a file, checked without opening it: "Is a directory"
// for a folder, notARegularFile() for a FIFO or device (also behind a symbolic link); nothing
// when it is a regular file or absent.
std::error_code checkReplaceable(const std::string& destination);

// Copies every byte of `source` into a new temporary file in the folder of `destination`, flushes
// it to the disk and only then renames it over `destination` (the file a symbolic link there
// points to). On any failure the temporary file is removed and `destination` stays as it was,
// byte for byte, or stays absent; the error of the step that failed is returned. A destination
// refused by checkReplaceable is left alone. A replaced file keeps its permissions; a new one
// gets the usual ones.
std::error_code replaceWithCopy(const std::string& source, const std::string& destination,
                                const WriteCalls& calls = systemWriteCalls());

// The same for `bytes` made in memory: `destination` holds them all afterwards, or stays as it
// was.
std::error_code replaceWithBytes(std::string_view bytes, const std::string& destination,
                                 const WriteCalls& calls = systemWriteCalls());

} // namespace zelvar
