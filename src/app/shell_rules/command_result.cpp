#include "app/shell_rules/command_result.h"

#include "data/records/invalid_reason.h"
#include "platform/files.h"

namespace zelvar {

std::optional<std::string> readForCommand(const std::string& name, resFile& record) {
    // Never waits: a FIFO passes here and is refused by the reader.
    if (!canOpenForReading(name)) {
        return "cannot be opened";
    }
    record.updateFile(name);
    if (record.gridTooLarge) {
        return "File too large to read";
    }
    if (!record.sizeMatches()) {
        // The fault in the words the viewer's message uses.
        const std::string reason = invalidReason(record);
        return reason.empty() ? "Invalid file" : "Invalid file: " + reason;
    }
    return std::nullopt;
}

} // namespace zelvar
