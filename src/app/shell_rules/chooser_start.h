// Where the file choosers start and which name they offer, so a user finds the files they work
// on instead of an empty list.
#pragma once

#include <cstddef>
#include <span>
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

// The name an export is written under when its save chooser answered `chosen`, `extensions`
// being those of the file types the chooser offered (".gsf"), in order, and `picked` the one
// selected as it closed (the chooser starts on the first). With one type, its extension is
// appended unless the name ends in it. With several, a name without an extension takes the
// picked type's, and one with another offered type's extension takes the picked type's when a
// type other than the first was picked; any other name is kept.
std::string exportFileName(std::string_view chosen, std::span<const std::string_view> extensions,
                           std::size_t picked);

} // namespace zelvar
