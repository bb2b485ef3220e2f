// The text files that the band filter's weight export and the FFT test routine write into the
// folder of filterOutputFolder().
#pragma once

#include <string>
#include <string_view>

namespace zelvar {

// Appends the value as C's "%f" writes it in the classic locale (six decimals), whatever locale
// the process runs in.
void appendFixed(std::string& text, double value);

// Writes the text to the named file in filterOutputFolder(), creating the folder when missing and
// replacing the file whole or not at all. A failure is reported on standard output with the file
// and the reason, and gives false.
bool writeFilterOutput(std::string_view fileName, std::string_view text);

} // namespace zelvar
