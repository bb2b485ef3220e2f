/*
 * Opens files for reading through a non-blocking descriptor, so a FIFO or device never stalls the
 * caller. It creates files with an exclusive open, so no existing file is replaced, and lists
 * folders in the order numericLess gives. numericLess steps through both names and uses
 * significantDigits to compare digit runs by value, which lets listFolder sort numbered names.
 * Each descriptor opened here ends up owned by a FileHandle, which closes it with fclose; when
 * fdopen fails, the descriptor is closed directly instead.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <utility>

namespace zelvar {

namespace {

// Lets the unique_ptr in listFolder close the listing on every return path.
struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};

// A descriptor opened without blocking: opening a FIFO for reading would otherwise wait for a
// writer for ever.
int openWithoutWaiting(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The run of digits at the start of `text`, without its leading zeros.
std::string_view significantDigits(std::string_view text, std::size_t& length) {
    length = 0;
    while (length < text.size() && isDigit(text[length])) {
        ++length;
    }
    std::string_view digits = text.substr(0, length);
    while (digits.size() > 1 && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    return digits;
}

bool isFolderEntry(const std::string& folder, const dirent& entry) {
    // d_type is only a hint, and some file systems leave it DT_UNKNOWN; for that case and for
    // links, stat follows the link, so a link to a folder counts as a folder and a broken link
    // does not.
    if (entry.d_type == DT_DIR) {
        return true;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    struct stat status {};
    const std::string path = folder + "/" + entry.d_name;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

FileHandle openRegularFile(const std::string& path) {
    const int descriptor = openWithoutWaiting(path);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return nullptr;
    }
    // Reads of a regular file never block; clear the flag so the stream behaves as usual.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // On success the FILE owns the descriptor; on failure it is closed here and the handle
    // returned is null.
    std::FILE* file = fdopen(descriptor, "rb");
    if (file == nullptr) {
        close(descriptor);
    }
    return FileHandle(file);
}

bool canOpenForReading(const std::string& path) {
    const int descriptor = openWithoutWaiting(path);
    if (descriptor < 0) {
        return false;
    }
    close(descriptor);
    return true;
}

std::vector<FolderEntry> listFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    const std::unique_ptr<DIR, FolderCloser> listing(opendir(folder.c_str()));
    if (!listing) {
        return entries;
    }
    while (const dirent* entry = readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        entries.push_back({std::string(name), isFolderEntry(folder, *entry)});
    }
    // Names equal by number ("a01", "a1") keep a fixed order by their bytes.
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        // numericLess alone finds "a01" and "a1" equivalent; the byte comparison then puts "a01"
        // first, since '0' is below '1'.
        return numericLess(a.name, b.name) || (!numericLess(b.name, a.name) && a.name < b.name);
    });
    return entries;
}

std::string folderOf(std::string_view path) {
    // "/usr/x" cuts at 4 and gives "/usr"; "/x" cuts at 0 and gives "/"; "x" has no cut and gives
    // ".".
    const std::size_t cut = path.rfind('/');
    if (cut == std::string_view::npos) {
        return ".";
    }
    return cut == 0 ? "/" : std::string(path.substr(0, cut));
}

std::optional<NewFile> createNewFile(const std::string& folder,
                                     const std::function<std::string(int)>& nameFor, int attempts) {
    // An empty folder gives bare names, which open relative to the current folder.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::string path = prefix + nameFor(attempt);
        // O_EXCL makes the open fail with EEXIST for any existing name, so the loop moves on to
        // the next name; any other error ends the search with errno still set.
        const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                    S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
        if (descriptor < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return std::nullopt;
        }
        FileHandle file(fdopen(descriptor, "wb"));
        if (!file) {
            // The empty file just created is removed, so a failed call leaves nothing behind.
            close(descriptor);
            unlink(path.c_str());
            return std::nullopt;
        }
        return NewFile{std::move(path), std::move(file)};
    }
    // Every name was taken, so errno still holds EEXIST from the last open; with zero attempts,
    // errno is left untouched.
    return std::nullopt;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
    // Only the last end.size() characters are compared, so an empty `end` always matches.
    return text.size() >= end.size() &&
           std::ranges::equal(text.substr(text.size() - end.size()), end, [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::string withExtension(std::string_view name, std::string_view extension) {
    std::string named(name);
    if (!endsWithIgnoringCase(name, extension)) {
        named += extension;
    }
    return named;
}

bool numericLess(std::string_view a, std::string_view b) {
    while (!a.empty() && !b.empty()) {
        if (isDigit(a.front()) && isDigit(b.front())) {
            std::size_t lengthA = 0;
            std::size_t lengthB = 0;
            const std::string_view digitsA = significantDigits(a, lengthA);
            const std::string_view digitsB = significantDigits(b, lengthB);
            // With leading zeros gone, the longer run is the larger number; "img2" against "img10"
            // compares "2" with "10", and the sizes 1 < 2 decide it.
            if (digitsA.size() != digitsB.size()) {
                return digitsA.size() < digitsB.size();
            }
            // Runs of equal length compare by value when compared as text.
            if (digitsA != digitsB) {
                return digitsA < digitsB;
            }
            a.remove_prefix(lengthA);
            b.remove_prefix(lengthB);
            continue;
        }
        if (a.front() != b.front()) {
            // Compared as unsigned, so bytes above 127 sort after ASCII.
            return static_cast<unsigned char>(a.front()) < static_cast<unsigned char>(b.front());
        }
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    // A name that is a prefix of the other goes first; names equal except for leading zeros end
    // with both empty, so neither is less.
    return a.size() < b.size();
}

} // namespace zelvar
