// File and folder access of the readers: opening files for reading without ever blocking, and
// listing a folder in the order a person reads numbered names.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvar {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens a regular file for binary reading; null for anything else (missing, unreadable, a
// folder, a FIFO, a device). The open never waits for a writer, so a FIFO is refused at once.
FileHandle openRegularFile(const std::string& path);

// Whether `path` can be opened for reading at all, checked without waiting on a FIFO or device.
bool canOpenForReading(const std::string& path);

// A file made by createNewFile: where it is and the file, open for binary writing.
struct NewFile {
    std::string path;
    FileHandle file;
};

// Creates a file that did not exist before in `folder`, under the first free one of the names
// nameFor(0), nameFor(1), ... (at most `attempts` of them); an existing file is never opened, so
// nothing is replaced, also when another process writes the same names. Nothing when no name is
// free or the folder takes no new file; errno then says why.
std::optional<NewFile> createNewFile(const std::string& folder,
                                     const std::function<std::string(int)>& nameFor, int attempts);

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};

// The entries of a folder ("." and ".." left out) in numeric order; empty when it cannot be
// read. Symbolic links count as what they point to.
std::vector<FolderEntry> listFolder(const std::string& folder);

// The folder of a file path: everything before its last '/', "." for a bare file name (which
// lies in the current folder) and "/" for a file of the root. A backslash is an ordinary
// character of a Linux file name.
std::string folderOf(std::string_view path);

// Whether `text` ends in `end` in any letter case.
bool endsWithIgnoringCase(std::string_view text, std::string_view end);

// The name with `extension` (".pdf") appended, unless it already ends in it in any letter case.
std::string withExtension(std::string_view name, std::string_view extension);

// Orders names as a person reads numbered files: runs of digits compare by their value
// ("img2" before "img10"), everything else byte by byte. True when `a` goes before `b`.
bool numericLess(std::string_view a, std::string_view b);

} // namespace zelvar
