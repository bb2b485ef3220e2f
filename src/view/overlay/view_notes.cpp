/*
 * Lays out the note lines in the text space under the file name, all at one x and scale, each a
 * fixed step below the one placed before it.
 */
#include "view/overlay/view_notes.h"

namespace zelvar {

namespace {

// Below the file name (baseline 750), at its size.
constexpr glm::vec2 firstNoteOrigin{20.0f, 722.0f};
constexpr float noteStep = 24.0f;
constexpr float noteScale = 0.3f;

} // namespace

std::vector<PlacedText> noteLabels(const std::vector<std::string>& lines) {
    std::vector<PlacedText> placed;
    for (const std::string& line : lines) {
        if (line.empty()) {
            continue;
        }
        // Counting placed lines rather than input lines keeps skipped empty lines from leaving
        // gaps: "a", "", "b" puts "b" at y = 722 - 24 = 698.
        const float drop = noteStep * static_cast<float>(placed.size());
        placed.push_back({line, {firstNoteOrigin.x, firstNoteOrigin.y - drop}, noteScale});
    }
    return placed;
}

} // namespace zelvar
