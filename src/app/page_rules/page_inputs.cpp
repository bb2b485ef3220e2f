/*
 * Checks the database pages' inputs and keeps the Field Assignment values. The two fault functions
 * return the message of the first rule that fails, or nothing. keptFieldValue and storeFieldValue
 * share a value list and a stepsBack counter, and together these mark which field is on screen.
 */
#include "app/page_rules/page_inputs.h"

#include "data/store/store_connection.h"

#include <algorithm>
#include <utility>

namespace zelvar {

namespace {

bool holds(const std::vector<std::string>& texts, std::string_view text) {
    // The comparison is exact and case-sensitive, so "Depth" and "depth" count as different tags.
    return std::ranges::find(texts, text) != texts.end();
}

} // namespace

std::optional<std::string> tagFault(std::string_view tag, const std::vector<std::string>& tags) {
    if (tag.empty()) {
        return emptyFieldText;
    }
    if (holds(tags, tag)) {
        return "Error: Field name already exists.";
    }
    return std::nullopt;
}

std::optional<std::string> listSaveFault(ListKind kind, std::string_view name,
                                         const std::vector<std::string>& entries,
                                         const std::vector<std::string>& takenNames) {
    const bool schema = kind == ListKind::schema;
    if (name.empty()) {
        return schema ? "Error, No name input for schema." : "Error, No name input for layout.";
    }
    // An empty list outranks a taken name: both would refuse the save.
    if (entries.empty()) {
        return schema ? "Error, no fields entered." : "Error, no tags entered.";
    }
    if (holds(takenNames, name)) {
        return schema ? "Error, schema name already exists." : "Error, layout name already exists.";
    }
    return std::nullopt;
}

std::optional<std::string> keptFieldValue(const std::vector<std::string>& values,
                                          int32_t stepsBack) {
    // Example: for values a, b, c, stepsBack 1 gives c and 2 gives b; 0 means the field is new.
    if (stepsBack <= 0 || static_cast<std::size_t>(stepsBack) > values.size()) {
        return std::nullopt;
    }
    return values[values.size() - static_cast<std::size_t>(stepsBack)];
}

void storeFieldValue(std::vector<std::string>& values, int32_t& stepsBack, std::string value) {
    // A counter outside the list is treated as no going back: the value is appended and the
    // counter reset.
    if (stepsBack <= 0 || static_cast<std::size_t>(stepsBack) > values.size()) {
        values.push_back(std::move(value));
        stepsBack = 0;
        return;
    }
    --stepsBack;
    // Example: for values a, b, c with stepsBack 2, the counter drops to 1 and b is replaced, so
    // the next field shows c. At stepsBack 1, c is replaced and the next store appends.
    values[values.size() - static_cast<std::size_t>(stepsBack) - 1] = std::move(value);
}

} // namespace zelvar
