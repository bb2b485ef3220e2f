/*
 * Text rules for the filter dialogs: reading a cut-off, choosing the type from the pass buttons,
 * and wording the note and the memory message.
 */
#include "app/filter_rules/filter_rules.h"

#include <charconv>
#include <cmath>

namespace zelvar {

float cutoffFromText(std::string_view text) {
    // from_chars accepts neither leading blanks nor '+', so both are skipped first.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing text such as "mm" is ignored, so " +1.5mm" gives 1.5; overflow, "inf", "nan" and no
    // number give 0.
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0f;
}

std::optional<std::string_view> filterTypeOf(const std::array<bool, 3>& passButtonsSet) {
    constexpr std::array<std::string_view, 3> types = {"hpf", "lpf", "bpf"};
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (passButtonsSet[i]) {
            return types[i];
        }
    }
    return std::nullopt;
}

namespace {

std::string millimetres(float length) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, length, std::chars_format::fixed, 2);
    return std::string(text, end.ptr) + " mm";
}

} // namespace

std::string filterNoteText(std::string_view type, float l1, float l2) {
    if (type == "bpf") {
        return "Band pass L1 " + millimetres(l1) + ", L2 " + millimetres(l2);
    }
    // Any type other than "bpf" or "hpf" reads as low pass.
    return (type == "hpf" ? "High pass " : "Low pass ") + millimetres(l1);
}

std::string filterMemoryText(int64_t bytesShort) {
    if (bytesShort <= 0) {
        return "There is not enough free memory to filter the surface.";
    }
    constexpr int64_t megabyte = int64_t{1} << 20;
    // Rounds up to whole megabytes: 1,048,577 bytes short reads 2 MB.
    const int64_t megabytes = bytesShort / megabyte + (bytesShort % megabyte != 0 ? 1 : 0);
    return "The filter needs " + std::to_string(megabytes) + " MB more memory than is free.";
}

} // namespace zelvar
