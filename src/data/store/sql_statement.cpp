/*
 * Prepares, binds, steps and reads SQLite statements, and builds the parameter lists and quoted
 * names that statement texts use. A caller constructs an SqlStatement, checks compiled(), calls
 * bind() once, then calls step() until it stops returning a row, reading text() on each row.
 */
#include "data/store/sql_statement.h"

#include <limits>

namespace zelvar {

namespace {

int bindOne(sqlite3_stmt* statement, int index, const SqlValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        // The statement keeps its own copy of the values, so SQLite need not copy the bytes.
        return sqlite3_bind_text64(statement, index, text->data(), text->size(), nullptr,
                                   SQLITE_UTF8);
    }
    if (const auto* integer = std::get_if<int64_t>(&value)) {
        return sqlite3_bind_int64(statement, index, *integer);
    }
    // The variant holds only a string, an int64_t or a double, so what is left here is the double.
    return sqlite3_bind_double(statement, index, std::get<double>(value));
}

} // namespace

std::string parameterList(std::size_t count) {
    std::string list;
    for (std::size_t i = 0; i < count; ++i) {
        // For 3 this gives "?, ?, ?"; for 0 it gives "".
        list += i == 0 ? "?" : ", ?";
    }
    return list;
}

std::optional<std::string> quotedIdentifier(std::string_view name) {
    if (name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string quoted = "\"";
    for (const char c : name) {
        quoted += c;
        // For a"b the loop builds "a""b".
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

SqlStatement::SqlStatement(sqlite3* db, std::string_view text) {
    // A longer text is never prepared, so the statement stays null and compiled() is false.
    if (text.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        sqlite3_prepare_v2(db, text.data(), static_cast<int>(text.size()), &statement, nullptr);
    }
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(statement);
}

bool SqlStatement::bind(std::vector<SqlValue> values) {
    if (static_cast<int64_t>(values.size()) != sqlite3_bind_parameter_count(statement)) {
        return false;
    }
    // The values are moved in before binding because the text is bound without a copy and must
    // live as long as the statement.
    bound = std::move(values);
    int index = 1;
    for (const SqlValue& value : bound) {
        if (bindOne(statement, index++, value) != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

SqlStatement::Step SqlStatement::step() {
    switch (sqlite3_step(statement)) {
    case SQLITE_ROW:
        return Step::row;
    case SQLITE_DONE:
        return Step::done;
    default:
        return Step::failed;
    }
}

std::string SqlStatement::text(int index) const {
    const unsigned char* bytes = sqlite3_column_text(statement, index);
    if (bytes == nullptr) {
        return {};
    }
    // The length comes from sqlite3_column_bytes after the text call, so NUL bytes inside the
    // value are kept.
    return {reinterpret_cast<const char*>(bytes),
            static_cast<std::size_t>(sqlite3_column_bytes(statement, index))};
}

} // namespace zelvar
