// Where the file choosers start and which name they offer, so a user finds the files they work
// on instead of an empty list.
#pragma once

#include <string>
#include <string_view>

namespace zelvar {

// The first of these that is a folder: the folder of the open result, the folder last chosen
// in, the demo folder; "" when none is.
std::string chooserFolder(std::string_view openResult, std::string_view lastFolder,
                          std::string_view demoFolder);

// The name offered for a file made from the open result: its file name without ".res" and with
// `ending` (".pdf"); "Untitled" and the ending when no result is open.
std::string suggestedName(std::string_view openResult, std::string_view ending);

} // namespace zelvar
