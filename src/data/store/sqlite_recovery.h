// What a process that died while making or deleting a project on the files can leave: the
// project in place, whole, but without its row in the master database's PROJECTS (it died between
// putting the project in place and writing its row), or a row whose project is gone (it died
// between taking the project away and removing its row). A project is never seen half-written:
// it is written under a hidden name first, which nothing lists, and a crash leaves only that
// hidden file behind; a deleted project waits under such a name until its row is gone.
#pragma once

#include "data/store/store_connection.h"

namespace zelvar {

// Gives every listed project whose metadata names a schema and that has no PROJECTS row its row,
// as its creation would have, and removes the rows of projects that have no file. False when
// nothing was checked: the master database was busy (it is not waited for unless rows are
// missing or stale) or the projects could not be listed.
bool mendProjectRows(const StoredNames& projects);

} // namespace zelvar
