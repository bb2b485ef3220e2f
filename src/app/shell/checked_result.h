// What every way of showing a result file in the view shares: the checks a file passes before
// the view takes it, the message of a refusal, and the scale controls set for the new result.
#pragma once

#include "data/records/res_file.h"

#include <optional>
#include <string>

class GLWindow;

namespace zelvar {

enum class Refusal { missing, invalid, tooLarge };

// The record of a file that passed the checks, or why it was refused: for an invalid file, the
// fault in plain words.
struct CheckedRead {
    std::optional<resFile> record;
    Refusal refusal = Refusal::invalid;
    std::string name;
    // Why, in plain words: what an invalid file lacks, or what a grid too large to show needs
    // and what is free ("needs 5.1 GB, 3.2 GB free").
    std::string reason;
};

// Checks that the file can be opened (without waiting on a FIFO), that the grid its header
// states can be shown in the memory left, and that its size agrees with its header. The file
// is read once, into a record of its own: a refused file leaves the open result, and the grid
// the view shares with its model, untouched, and the record that passes is the one the view
// takes.
CheckedRead readChecked(const std::string& name);

// A beep, then the modal message of the refusal: "File too large to show" with what it needs,
// "No such file: NAME", else "Invalid file", the file's name and the reason.
void tellRefusal(const CheckedRead& checked);

// The message of an invalid file: "Invalid file: NAME" and the reason on a line of its own.
std::string invalidFileText(const std::string& name, const std::string& reason);

// The message of a file named on the command line that does not exist: "No such file: NAME".
std::string missingFileText(const std::string& name);

// The scale slider from 1e-10 to the view's largest scale, at its default scale, and the scale
// field showing the view's scale with one decimal and "x".
void showScaleOf(const GLWindow& view);

} // namespace zelvar
