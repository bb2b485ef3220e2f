#pragma once

#include <string>

// Whether the file may be written: yes when it does not exist, else the user's answer to the
// question whether to replace it. Asked about the name that is written, which may differ from
// the one typed into a chooser.
bool mayReplace(const std::string& destination);
