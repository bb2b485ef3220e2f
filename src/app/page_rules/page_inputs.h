// What the database pages accept from their inputs, and the messages of their red error lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvar {

// Why a tag cannot join the tag list of a schema or batch layout page, or nothing.
std::optional<std::string> tagFault(std::string_view tag, const std::vector<std::string>& tags);

// The named lists the pages save: a schema's fields or a batch layout's tags.
enum class ListKind { schema, layout };

// Why the list cannot be saved under the name, or nothing. `takenNames` are the stored names the
// list must not take: none when an existing schema is saved under a name of the user's choice.
std::optional<std::string> listSaveFault(ListKind kind, std::string_view name,
                                         const std::vector<std::string>& entries,
                                         const std::vector<std::string>& takenNames);

// The Field Assignment page's value for the field shown. Values are kept in field order;
// `stepsBack` counts the fields the user has gone back over, whose values are kept. Returns the
// value this field already has (after going back), else nothing.
std::optional<std::string> keptFieldValue(const std::vector<std::string>& values,
                                          int32_t stepsBack);

// Stores the value typed for the field shown: appended as the next field's value, or, after
// going back, in place of the value kept for this field.
void storeFieldValue(std::vector<std::string>& values, int32_t& stepsBack, std::string value);

} // namespace zelvar
