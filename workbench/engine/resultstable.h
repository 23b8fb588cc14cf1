#pragma once
// The results comparison: one row per dataset, one column per Finish of the
// wizard's results page, each cell the mean of that dataset's runs (and
// their spread) for the column's learner and options. Rows are matched to
// datasets by name, so a later column with other datasets checked puts each
// value beside its own dataset; a dataset not yet in the table gets a row.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace varno {

// The runs' values by run number.
using Truns = std::map<std::int32_t, double>;

struct Trowstatistics {
    std::int32_t count = 0;
    double mean = 0.0;       // 0 without values
    double variance = 0.0;   // over count - 1; 0 for fewer than two values
    double stddev = 0.0;     // the square root of the variance
};
Trowstatistics rowstatistics(const Truns& runs);

// The cell's text: the mean, or the mean, "+-" and the standard deviation,
// each rounded to 5 significant digits and written with 2 decimals.
std::string resultdisplay(const Trowstatistics& statistics, std::int32_t resultview);

class Tresultstable {
public:
    // The rows' dataset names, in the order they were added.
    const std::vector<std::string>& rows() const { return rows_; }
    std::size_t columncount() const { return columns_.size(); }
    // Column c from 0, row r from 0: none where the column compared no such dataset.
    const std::optional<Trowstatistics>& cell(std::size_t column, std::size_t row) const;

    // Adds a column of the datasets' runs; a dataset not yet in a row gets
    // one below the others. Returns the new column's index.
    std::size_t addcolumn(const std::vector<std::pair<std::string, Truns>>& datasets);
    void clear();

private:
    std::vector<std::string> rows_;
    // columns_[c][r]; every column as long as rows_.
    std::vector<std::vector<std::optional<Trowstatistics>>> columns_;
};

}  // namespace varno
