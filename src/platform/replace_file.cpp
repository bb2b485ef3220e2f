#include "platform/replace_file.h"

#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

namespace zelvar {

namespace {

namespace fs = std::filesystem;

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// The errors of the replacement that have no error number of the system.
enum class Refusal { notARegularFile = 1, symbolicLink, otherOwner };

class ReplaceCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "replace"; }
    std::string message(int code) const override {
        switch (static_cast<Refusal>(code)) {
        case Refusal::symbolicLink:
            return "Is a symbolic link";
        case Refusal::otherOwner:
            return "Owned by another user";
        case Refusal::notARegularFile:
            break;
        }
        return "Not a regular file";
    }
};

std::error_code refusal(Refusal reason) {
    static const ReplaceCategory category;
    return {static_cast<int>(reason), category};
}

// What fills the temporary file, given its descriptor.
using Filler = std::function<std::error_code(int descriptor)>;

// Closes a descriptor when it goes out of scope, unless it was closed and checked before.
class Descriptor {
  public:
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd; }
    // Some file systems report a failed write only when the file is closed.
    std::error_code close() {
        const int closing = fd;
        fd = -1;
        return ::close(closing) == 0 ? std::error_code{} : lastError();
    }

  private:
    int fd;
};

// The file that the copy replaces: the target of a followed symbolic link, or the path itself.
fs::path replacedFile(const std::string& destination, Links links) {
    std::error_code error;
    if (links == Links::followed && fs::is_symlink(destination, error)) {
        const fs::path target = fs::canonical(destination, error);
        if (!error) {
            return target;
        }
    }
    return destination;
}

// A new file beside `target`, hidden and named after it, created with the usual permissions.
int createTemporary(const fs::path& target, std::string& path) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "." + std::string.
        std::string name = ".";
        name += target.filename().string();
        name += '.';
        name += std::to_string(random());
        name += ".part";
        path = (folder / name).string();
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    errno = EEXIST;
    return -1;
}

std::error_code writeAll(const WriteCalls& calls, int descriptor, const char* bytes,
                         std::size_t count) {
    while (count > 0) {
        const ssize_t written = calls.write(descriptor, bytes, count);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        if (written == 0) {
            return std::make_error_code(std::errc::no_space_on_device);
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return {};
}

std::error_code copyBytes(std::FILE* from, const WriteCalls& calls, int to) {
    std::vector<char> buffer(std::size_t{1} << 20);
    while (true) {
        const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), from);
        if (const std::error_code error = writeAll(calls, to, buffer.data(), read)) {
            return error;
        }
        if (read < buffer.size()) {
            return std::ferror(from) != 0 ? std::make_error_code(std::errc::io_error)
                                          : std::error_code{};
        }
    }
}

// Gives the new file the owner, group and permissions of the one it replaces. The owner first:
// changing it clears the set-user-ID and set-group-ID bits.
std::error_code keepOwnerAndMode(int temporary, const struct stat& replaced) {
    struct stat made {};
    if (::fstat(temporary, &made) != 0) {
        return lastError();
    }
    if ((made.st_uid != replaced.st_uid || made.st_gid != replaced.st_gid) &&
        ::fchown(temporary, replaced.st_uid, replaced.st_gid) != 0) {
        return lastError();
    }
    if (::fchmod(temporary, replaced.st_mode & 07777) != 0) {
        return lastError();
    }
    return {};
}

// Writes the new contents into the open temporary file and moves it into place.
std::error_code fillAndMove(const Filler& fill, Descriptor& temporary,
                            const std::string& temporaryPath, const fs::path& target,
                            const WriteCalls& calls) {
    struct stat replaced {};
    if (::stat(target.c_str(), &replaced) == 0) {
        if (const std::error_code error = keepOwnerAndMode(temporary.get(), replaced)) {
            return error;
        }
    }
    if (const std::error_code error = fill(temporary.get())) {
        return error;
    }
    if (calls.fsync(temporary.get()) != 0) {
        return lastError();
    }
    if (const std::error_code error = temporary.close()) {
        return error;
    }
    if (calls.rename(temporaryPath.c_str(), target.c_str()) != 0) {
        return lastError();
    }
    return {};
}

// Makes the rename itself last: the folder's entry is flushed too. The copy is in place whatever
// this gives.
void flushFolder(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const Descriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.get() >= 0) {
        ::fsync(descriptor.get());
    }
}

// Replaces `destination` with what `fill` writes, whole or not at all.
std::error_code replaceWith(const std::string& destination, const Filler& fill, Links links,
                            const WriteCalls& calls) {
    if (const std::error_code refused = checkReplaceable(destination, links)) {
        return refused;
    }
    const fs::path target = replacedFile(destination, links);
    std::string temporaryPath;
    Descriptor temporary(createTemporary(target, temporaryPath));
    if (temporary.get() < 0) {
        return lastError();
    }
    const std::error_code error = fillAndMove(fill, temporary, temporaryPath, target, calls);
    if (error) {
        ::unlink(temporaryPath.c_str());
        return error;
    }
    flushFolder(target);
    return {};
}

} // namespace

WriteCalls systemWriteCalls() {
    return {::write, ::fsync, ::rename};
}

std::error_code notARegularFile() {
    return refusal(Refusal::notARegularFile);
}

std::error_code symbolicLinkRefused() {
    return refusal(Refusal::symbolicLink);
}

std::error_code ownedByAnotherUser() {
    return refusal(Refusal::otherOwner);
}

std::error_code checkReplaceable(const std::string& destination, Links links) {
    struct stat status {};
    if (links == Links::refused && ::lstat(destination.c_str(), &status) == 0 &&
        S_ISLNK(status.st_mode)) {
        return symbolicLinkRefused();
    }
    if (::stat(destination.c_str(), &status) != 0) {
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        return S_ISDIR(status.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                       : notARegularFile();
    }
    // Renaming needs only the folder's permission; the file's own is what writing it needs.
    if (::faccessat(AT_FDCWD, destination.c_str(), W_OK, AT_EACCESS) != 0) {
        return lastError();
    }
    // The new file could not be given the old one's owner.
    const uid_t user = ::geteuid();
    if (user != 0 && status.st_uid != user) {
        return ownedByAnotherUser();
    }
    return {};
}

std::error_code replaceWithCopy(const std::string& source, const std::string& destination,
                                const WriteCalls& calls) {
    errno = 0;
    const FileHandle from = openRegularFile(source);
    if (!from) {
        // A file that opens but is no regular file leaves no error number.
        return errno != 0 ? lastError() : std::make_error_code(std::errc::invalid_argument);
    }
    return replaceWith(
        destination, [&](int descriptor) { return copyBytes(from.get(), calls, descriptor); },
        Links::followed, calls);
}

std::error_code replaceWithBytes(std::string_view bytes, const std::string& destination,
                                 const WriteCalls& calls) {
    return replaceWithPieces(
        destination, [&](const PieceWriter& write) { return write(bytes); }, Links::followed,
        calls);
}

std::error_code replaceWithPieces(const std::string& destination, const PieceMaker& make,
                                  Links links, const WriteCalls& calls) {
    return replaceWith(
        destination,
        [&](int descriptor) {
            return make([&](std::string_view piece) {
                return writeAll(calls, descriptor, piece.data(), piece.size());
            });
        },
        links, calls);
}

} // namespace zelvar
