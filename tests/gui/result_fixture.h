// Results opened in the running shell as `main` opens a file named on the command line, and what
// the view then shows.
#pragma once

#include "tests/support/res_writer.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace shelltest::results {

inline constexpr int gridWidth = 320;
inline constexpr int gridHeight = 240;

// A grid that rises from left to right (0.2 µm per column), so the heat map spreads over all its
// colours.
testsupport::ResFileContent slopeFile(int32_t headerVersion = 4);
std::filesystem::path writeSlope(const std::filesystem::path& path, int32_t headerVersion = 4);

// A 24-bit image of the grid's size in one colour.
void writeImage(const std::filesystem::path& path, uint8_t r, uint8_t g, uint8_t b);

// From the call on, every modal window that opens is closed as a click on its close box would;
// the stop returns the labels of the closed windows' widgets.
void closeModalWindows();
std::vector<std::string> stopClosingModalWindows();

// Opens the file as `main` does, closing whatever modal window the open shows; returns the
// labels of that window (empty when none was shown) and what the open wrote to standard output.
struct OpenOutcome {
    std::vector<std::string> messageLabels;
    std::string printed;
};
OpenOutcome openFile(const std::filesystem::path& path);

// Shares of the pixels of the view area left of the colour key, read from the main window over it.
struct Shares {
    double camera; // the magenta of the tests' camera image
    double heat;   // green to orange heat-map colours
    double grey;   // the uniform grey, brightened by the sRGB framebuffer
};
Shares viewShares();

// The surface covers a few percent of the view; colours it does not show are all but absent.
void expectShown(double share, bool shown);

} // namespace shelltest::results
