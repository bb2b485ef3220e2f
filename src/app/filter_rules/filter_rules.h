// How the filter dialogs read their fields. Free of toolkit widgets so the rules are tested
// headless.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvar {

// A cut-off length typed in millimetres, read as a decimal number in the classic locale whatever
// locale the process runs in; an empty text, one that does not start with a number, and numbers
// that are not finite give 0.
float cutoffFromText(std::string_view text);

// The filter type of the first pass button set, in the order "High Pass", "Low Pass", "Band Pass":
// "hpf", "lpf" or "bpf"; nothing when none is set.
std::optional<std::string_view> filterTypeOf(const std::array<bool, 3>& passButtonsSet);

// What the view says while the filter of `type` ("hpf", "lpf", "bpf") is on, with its cut-offs
// in millimetres and two decimals: "High pass 0.80 mm", "Band pass L1 0.05 mm, L2 0.20 mm".
std::string filterNoteText(std::string_view type, float l1, float l2);

// For the user when the filter is `bytesShort` bytes short of memory (0: by an unknown amount),
// in whole megabytes rounded up.
std::string filterMemoryText(int64_t bytesShort);

} // namespace zelvar
