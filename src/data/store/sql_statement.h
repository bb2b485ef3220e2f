// A compiled SQLite statement with its values bound as parameters, never pasted into the text.
#pragma once

#include <cstdint>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zelvar {

// A value bound to a statement parameter: a text (any bytes, NUL included), an integer or a real.
using SqlValue = std::variant<std::string, int64_t, double>;

// "?, ?, ?": the parameter list of `count` values.
std::string parameterList(std::size_t count);

// The text as an SQL identifier between double quotes, a double quote inside doubled; nothing
// when SQLite cannot hold it as a name (it holds a NUL).
std::optional<std::string> quotedIdentifier(std::string_view name);

// One row of a select: column `index` (from 0) as the text SQLite gives for the stored value; a
// NULL reads as "".
class StoreRow {
  public:
    virtual std::string text(int index) const = 0;

  protected:
    StoreRow() = default;
    ~StoreRow() = default;
    StoreRow(const StoreRow&) = default;
    StoreRow& operator=(const StoreRow&) = default;
};

// One statement compiled from its whole text on an open connection; released (finalised) when
// the object goes, so it never outlives the connection's close.
class SqlStatement final : public StoreRow {
  public:
    SqlStatement(sqlite3* db, std::string_view text);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // False when the text did not compile (or held no statement).
    bool compiled() const { return statement != nullptr; }

    // Binds the values to the parameters 1, 2, ... in order and keeps them as long as the
    // statement; false when their number differs from the parameters' or one is refused.
    bool bind(std::vector<SqlValue> values);

    enum class Step { row, done, failed };
    Step step();

    // Column `index` (from 0) of the current row as text, byte for byte; a NULL reads as "".
    std::string text(int index) const override;

  private:
    sqlite3_stmt* statement = nullptr;
    std::vector<SqlValue> bound;
};

} // namespace zelvar
