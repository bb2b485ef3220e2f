// The folders of one fuzz run under its root: seeds/ for the seed writers, corpus/ for the inputs
// the fuzzer adds and artifacts/ for what it finds.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

namespace fuzzsupport {

// The main of a seed writer called with the fuzzing folder: empties (or makes) the three
// folders, lets `writeSeeds` fill the seeds folder and reports how many seeds it wrote.
int seedWriterMain(int argc, char** argv,
                   const std::function<std::size_t(const std::filesystem::path&)>& writeSeeds);

} // namespace fuzzsupport
