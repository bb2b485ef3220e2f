// The two kinds of store connection.
#pragma once

#include "data/store/store_connection.h"

#include <memory>
#include <string>

namespace zelvar {

// The master database "master.db" and one file per project in the projects folder.
std::unique_ptr<StoreConnection> sqliteConnection();

// The PostgreSQL database the connection string names; its password is never part of it, the
// client library's password or service file gives it.
std::unique_ptr<StoreConnection> postgresConnection(const std::string& connectionString);

// A store whose setting cannot be used: every action fails with `why`, and nothing is read or
// written anywhere.
std::unique_ptr<StoreConnection> refusedConnection(std::string why);

} // namespace zelvar
