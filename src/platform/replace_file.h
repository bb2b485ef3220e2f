// Replacing a file with new contents (a copy of another file, bytes made in memory, or pieces
// made one after another) so that the old contents survive any failure: a full disk, the
// file-size limit, a write error, a crash half-way. Nothing the user had is lost.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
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

// Whether a symbolic link at the destination is followed to the file it points to, or refused.
enum class Links { followed, refused };

// The error of a destination that exists but is neither a regular file nor a folder (a FIFO, a
// device, a socket): opening it could wait for a reader, so it is never written.
std::error_code notARegularFile();

// The error of a symbolic link where links are refused: "Is a symbolic link".
std::error_code symbolicLinkRefused();

// The error of a file whose owner the new one could not be given: "Owned by another user".
std::error_code ownedByAnotherUser();

// Why `destination` cannot be replaced by a file, checked without opening it: a symbolic link
// where links are refused (symbolicLinkRefused()), "Is a directory" for a folder,
// notARegularFile() for a FIFO or device (also behind a followed link), the error of a file the
// user may not write ("Permission denied"), and, for a user other than root, ownedByAnotherUser()
// for a file of another user; nothing when it can be replaced or is absent.
std::error_code checkReplaceable(const std::string& destination, Links links = Links::followed);

// Copies every byte of `source` into a new temporary file in the folder of `destination`, flushes
// it to the disk and only then renames it over `destination` (the file a symbolic link there
// points to). On any failure the temporary file is removed and `destination` stays as it was,
// byte for byte, or stays absent; the error of the step that failed is returned. A destination
// refused by checkReplaceable is left alone. A replaced file keeps its owner, group and
// permissions (when they cannot be kept, it is not replaced); a new one gets the usual ones.
std::error_code replaceWithCopy(const std::string& source, const std::string& destination,
                                const WriteCalls& calls = systemWriteCalls());

// The same for `bytes` made in memory: `destination` holds them all afterwards, or stays as it
// was.
std::error_code replaceWithBytes(std::string_view bytes, const std::string& destination,
                                 const WriteCalls& calls = systemWriteCalls());

// Appends a piece of the new contents to the temporary file; the error of the write, if any.
using PieceWriter = std::function<std::error_code(std::string_view piece)>;
// Makes the new contents a piece at a time, each handed to the writer; the first error it meets
// (of the writer or its own) ends the replacement.
using PieceMaker = std::function<std::error_code(const PieceWriter& write)>;

// The same for contents made a piece at a time, so that no more of them is held in memory than
// a piece: `destination` holds all the pieces afterwards, or stays as it was. With `links`
// refused, a symbolic link at `destination` is refused, and one put there meanwhile is replaced
// itself, never the file it points to.
std::error_code replaceWithPieces(const std::string& destination, const PieceMaker& make,
                                  Links links, const WriteCalls& calls = systemWriteCalls());

} // namespace zelvar
