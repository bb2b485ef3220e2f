// The store's statements as PostgreSQL takes them, and its values as SQLite would give them back,
// so that the pages read the same texts from either store.
#pragma once

#include <string>
#include <string_view>

namespace zelvar {

// The statement for PostgreSQL: parameters "?" numbered "$1", "$2", ...; SQLite's column types
// in PostgreSQL's words (a row id column an identity, REAL double precision, texts compared byte
// by byte as SQLite does); a descending order with NULL last, as SQLite sorts it; quoted names
// and literals left as they are. The few selects that
// rely on SQLite's own rules (bare columns beside aggregates, the order of DISTINCT) have
// equivalents of their own.
std::string postgresStatement(std::string_view statement);

// PostgreSQL's text of a double precision or real value as SQLite writes a REAL: 15 significant
// digits, with ".0" where it reads as a whole number; infinities "Inf" and "-Inf"; NaN "nan",
// the text SQLite keeps where a writer stored "nan" in a REAL column.
std::string sqliteRealText(std::string_view postgresText);

} // namespace zelvar
