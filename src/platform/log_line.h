// Progress lines on standard output. Numbers are written in the classic locale, whatever locale
// the process or a file chooser has switched to, so the lines read the same everywhere.
#pragma once

#include <iostream>
#include <locale>
#include <sstream>

template <typename... Parts> void logLine(const Parts&... parts) {
    std::ostringstream line;
    line.imbue(std::locale::classic());
    ((line << parts), ...);
    line << '\n';
    std::cout << line.str();
}
