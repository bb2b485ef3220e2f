// What the details panel shows for a result, as plain data: the texts of the five common rows,
// which algorithm view applies, and each row of that view with its texts, cell places and text
// sizes. The panel only copies these into its widgets, so every view is tested headless.
// Texts are UTF-8, as the toolkit's widgets take them.
#pragma once

#include "data/records/measurement_config.h"
#include "data/records/measurement_result.h"

#include <optional>
#include <string>
#include <vector>

class resFile;

namespace zelvar {

// Place and size in the panel window.
struct CellBox {
    int x;
    int y;
    int w;
    int h;
    bool operator==(const CellBox&) const = default;
};

// The standard layout that every view starts from: cells 30 high, text size 16, algorithm rows 1
// to 17 at standard places (rows 18 to 21 have none; they keep the standard sizes only).
inline constexpr int rowHeight = 30;
inline constexpr int standardLabelWidth = 50;
inline constexpr int standardValueWidth = 130;
inline constexpr int standardTextSize = 16;
inline constexpr int placedRowCount = 17;
CellBox standardLabelBox(int row);
CellBox standardValueBox(int row);

struct DetailsCell {
    std::string text;
    CellBox box;
    int textSize = standardTextSize;
    bool operator==(const DetailsCell&) const = default;
};

// Algorithm row `row` (1 to 21) as a view shows it; a heading row has no value cell.
struct DetailsRow {
    int row;
    DetailsCell label;
    std::optional<DetailsCell> value;
    bool operator==(const DetailsRow&) const = default;
};

// Separator C, D or E (index 2, 3 or 4 of the panel's five) shown at `box`.
struct DetailsSeparator {
    int index;
    CellBox box;
    bool operator==(const DetailsSeparator&) const = default;
};

// The rows and separators one algorithm view shows, in row order. Every other algorithm row and
// separator C, D and E is hidden.
struct ResultView {
    std::vector<DetailsRow> rows;
    std::vector<DetailsSeparator> separators;
};

// Value texts of the common rows.
struct CommonValues {
    std::string part;
    std::string surfaceType;
    std::string dataType;
    std::string date; // DD/MM/YYYY
    std::string time; // hh:mm:ss
    bool operator==(const CommonValues&) const = default;
};

// "CCOAT", "ECOAT" or "RMAT" for the surface types 1 to 3, "N/A" for every other code.
std::string surfaceTypeText(int32_t surfaceType);

// The surface-type value is the caller's: the panel passes the text it has chosen.
CommonValues commonValues(const resFile& record, const std::string& surfaceType);

// The view of the record's result values: by surface type for a version-3 header, which holds
// no algorithm code, else by algorithm code; none when the result has no values to show.
std::optional<AlgoType> resultViewOf(const resFile& record);

// The rows of the view of an algorithm that carries result values (codes 1 to 8).
ResultView resultView(AlgoType algorithm, const MeasurementResult& results);

} // namespace zelvar
