// The connection the measurement store runs its statements on: SQLite files (the master database
// and one file per project) or one PostgreSQL database (a schema of its own for the master
// tables and for each project). The store's operations are written once against this; only the
// connections know which one they talk to.
#pragma once

#include "data/store/sql_statement.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Why a store operation did not do its work, in plain words for a page's error line; nothing when
// it did.
using StoreFault = std::optional<std::string>;

// Names read from the store, and why they could not all be read (then `names` is empty).
struct StoredNames {
    std::vector<std::string> names;
    StoreFault fault;
};

namespace zelvar {

// The line a project's creation shows when a project of that name exists.
inline constexpr const char* projectExistsText = "A project of that name exists";
// The line a schema's field or a batch layout's tag shows when it is empty.
inline constexpr const char* emptyFieldText = "Error: no value entered for field name.";

class StoreConnection {
  public:
    virtual ~StoreConnection() = default;

    // One operation of the store lies between these two. On a server it is one transaction,
    // committed only when `keep` is true; false from `endOperation` when the commit failed.
    virtual bool beginOperation() = 0;
    virtual bool endOperation(bool keep) = 0;

    // Opens the master database, or the project's when `project` is given (the name checked).
    virtual bool open(std::optional<std::string_view> project) = 0;
    virtual bool close() = 0;

    // Runs one statement with its values bound to its parameters; true when it succeeded.
    virtual bool execute(std::string_view statement, std::vector<SqlValue> values) = 0;
    enum class TableMade { created, existed, failed };
    // Runs a "CREATE TABLE " statement for a table the operation needs, which may be there
    // already. SQLite refuses it then (`existed`, errorText() holds its words, and that is no
    // fault); on a server a refused statement would spoil the operation's transaction, so there
    // the table is only created when it is missing.
    virtual TableMade createTable(std::string_view statement) = 0;
    // Runs an insert and gives the id the new row got in `idColumn`, or nothing when it failed.
    virtual std::optional<int64_t> insert(std::string_view statement, std::vector<SqlValue> values,
                                          std::string_view idColumn) = 0;

    enum class Query { done, notCompiled, failed };
    // Runs a select and hands each row to `onRow`. `notCompiled` when the statement does not
    // fit the tables there are (then no fault is noted unless the database itself failed).
    virtual Query query(std::string_view statement, std::vector<SqlValue> values,
                        const std::function<void(const StoreRow&)>& onRow) = 0;
    // Runs `write` so that what it writes is kept whole or not at all; true when kept.
    virtual bool transaction(const std::function<bool()>& write) = 0;

    // The place of a new project, refused with the reason when it cannot be made (a project of
    // that name exists, for one): what `open` then opens for the project, where no one else
    // sees it yet. `placeProject`, in a transaction on the master database, puts the written
    // project where it is listed, refused when a project of the name has come meanwhile;
    // `releaseProject` takes the place back when the project is not whole.
    virtual StoreFault claimProject(std::string_view name) = 0;
    virtual StoreFault placeProject(std::string_view name) = 0;
    virtual void releaseProject(std::string_view name) = 0;
    // Takes the project away, refused with the reason when it cannot be: for good when the
    // operation ends kept, back in place when it does not, so that the project goes only
    // together with its PROJECTS row.
    virtual StoreFault deleteProject(std::string_view name) = 0;
    virtual StoredNames projectNames() = 0;

    // Why the name cannot be a column of a project's metadata here, beyond the checks every
    // store makes, or nothing.
    virtual StoreFault columnNameFault(std::string_view name) const = 0;

    // The database's own text of the last failure, for the log, and what it means for the user
    // (nothing when the failure is no fault, such as a select on a table that is not there).
    virtual std::string errorText() const = 0;
    virtual StoreFault fault() const = 0;
};

} // namespace zelvar
