// What the fuzz targets share: the input as a file the readers open by name, and a check that
// ends the run with a finding when an invariant breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// An anonymous in-memory file, opened by name through /proc, so the readers run their real file
// code and nothing is left on disk. One per target, reused for every input.
class InputFile {
  public:
    InputFile();
    // Replaces the file's contents with the input.
    void write(const uint8_t* data, std::size_t size) const;
    const std::string& path() const { return name; }

  private:
    int descriptor;
    std::string name;
};

// The target's input file, made on its first use.
const InputFile& input();

// Aborts, which libFuzzer reports as a crash with the input that caused it.
void require(bool condition);

// The readers' and the model's progress lines would only slow the run down.
void silenceStandardOutput();

} // namespace fuzzing
