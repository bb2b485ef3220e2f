// How the filter dialogs read their fields. Free of toolkit widgets so the rules are tested
// headless.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace zelvar {

// A cut-off length typed in millimetres, read as a decimal number in the classic locale whatever
// locale the process runs in; an empty text, one that does not start with a number, and numbers
// that are not finite give 0.
float cutoffFromText(std::string_view text);

// The filter type of the first pass button set, in the order "High Pass", "Low Pass", "Band Pass":
// "hpf", "lpf" or "bpf"; nothing when none is set.
std::optional<std::string_view> filterTypeOf(const std::array<bool, 3>& passButtonsSet);

} // namespace zelvar
