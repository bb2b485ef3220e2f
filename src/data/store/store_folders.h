// Where the measurement store keeps its files, and which project names may become file names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvar {

// The folder of the master database and the project files: ZELVAR_PROJECTS_DIR when set and not
// empty, else "Desktop/Armkorv/Projects" under the user's profile folder. Ends in '/'; created,
// with its parents, when missing.
std::string projectsFolder();

// The folder of the measurements' result files, one sub-folder per batch: ZELVAR_MEASUREMENTS_DIR
// when set and not empty, else "Desktop/Armkorv/MEASUREMENT" under the user's profile folder.
// Ends in '/'; created, with its parents, when missing.
std::string measurementFolder();

// The file of a project: the projects folder, the name and ".db". Check the name first.
std::string projectFilePath(std::string_view name);

// Why a text from the user or the database cannot be one part of a path below a store folder
// (a text for the user), or nothing when it can: it must not be empty, and must not hold '/',
// '\\', ".." or a control character, so the path it is part of stays below that folder.
std::optional<std::string_view> pathPartFault(std::string_view part);

// Why a project name cannot name a project file (a text for the user), or nothing when it can.
// A project's file is its name with ".db" appended, in the projects folder: the name must stay
// one plain file name there, must not be blank and must not reach the master database.
std::optional<std::string_view> projectNameFault(std::string_view name);

// The message the pages show for a name the store refuses, or nothing.
std::optional<std::string> projectNameError(std::string_view name);

// The order in which the projects are listed: byte by byte, except that runs of digits compare
// as numbers ("p2" before "p10").
bool naturalOrder(std::string_view a, std::string_view b);

} // namespace zelvar
