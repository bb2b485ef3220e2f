// What a process that died while making a project on the files can leave: the project in place,
// whole, but without its row in the master database's PROJECTS (it died between the two). A
// project is never seen half-written: it is written under a hidden name first, which nothing
// lists, and a crash leaves only that hidden file behind.
#pragma once

#include <string>
#include <vector>

namespace zelvar {

// Gives every project among `projects` whose metadata names a schema and that has no PROJECTS
// row its row, as its creation would have. False when the master database was busy and nothing
// was checked: it is not waited for unless rows are missing.
bool finishInterruptedProjects(const std::vector<std::string>& projects);

} // namespace zelvar
