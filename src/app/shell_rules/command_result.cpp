#include "app/shell_rules/command_result.h"

#include "platform/files.h"

namespace zelvar {

std::optional<const char*> readForCommand(const std::string& name, resFile& record) {
    // Never waits: a FIFO passes here and is refused by the reader.
    if (!canOpenForReading(name)) {
        return "cannot be opened";
    }
    record.updateFile(name);
    if (record.gridTooLarge) {
        return "File too large to read";
    }
    if (!record.sizeMatches()) {
        return "Invalid file";
    }
    return std::nullopt;
}

} // namespace zelvar
