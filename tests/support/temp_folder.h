// A uniquely named folder under the system's temporary directory, removed with all its contents
// when the object goes out of scope.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return root; }
    // path() / name; the file itself is not created.
    std::filesystem::path file(std::string_view name) const { return root / name; }
    // The names of the entries in the folder, sorted.
    std::vector<std::string> names() const;

  private:
    std::filesystem::path root;
};

} // namespace testsupport
