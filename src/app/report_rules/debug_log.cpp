#include "app/report_rules/debug_log.h"

#include <cstdio>

namespace {

// Set once this run has written the file: later lines are appended to this run's.
bool debugLogStarted = false;

} // namespace

void writeDebugLog(std::string_view text) {
    std::FILE* file = std::fopen("debug-report.txt", debugLogStarted ? "ab" : "wb");
    if (file == nullptr) {
        return;
    }
    debugLogStarted = true;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
    std::fclose(file);
}
