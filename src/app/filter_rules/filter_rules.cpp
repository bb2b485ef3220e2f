#include "app/filter_rules/filter_rules.h"

#include <charconv>
#include <cmath>

namespace zelvar {

float cutoffFromText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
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

} // namespace zelvar
