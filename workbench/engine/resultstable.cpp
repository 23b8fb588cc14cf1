/*
 * Reduces each dataset's runs to a mean and spread and keeps them in a grid filled one column at a
 * time. A new column may bring new rows, so every column is padded to the row count.
 */
#include "workbench/engine/resultstable.h"

#include <cmath>

#include "platform/numbertext.h"
#include "platform/textkit.h"

namespace varno {
namespace {

std::string shown(double value) {
    // The significant digits are cut first: 1234.56 becomes 1234.6 and is shown as 1234.60.
    const std::optional<double> rounded = parsereal(formatgeneral(value, 5));
    return formatfixed(rounded ? *rounded : value, 2);
}

}  // namespace

Trowstatistics rowstatistics(const Truns& runs) {
    Trowstatistics s;
    s.count = static_cast<std::int32_t>(runs.size());
    if (s.count == 0) return s;
    double sum = 0.0;
    for (const auto& [run, value] : runs) sum += value;
    s.mean = sum / s.count;
    if (s.count >= 2) {
        // Runs of 80 and 90 give mean 85, squares 50, variance 50 / 1 and deviation about 7.07.
        double squares = 0.0;
        for (const auto& [run, value] : runs) squares += (value - s.mean) * (value - s.mean);
        s.variance = squares / (s.count - 1);
        s.stddev = std::sqrt(s.variance);
    }
    return s;
}

std::string resultdisplay(const Trowstatistics& statistics, std::int32_t resultview) {
    std::string text = shown(statistics.mean);
    if (resultview == 1) text += "+-" + shown(statistics.stddev);
    return text;
}

const std::optional<Trowstatistics>& Tresultstable::cell(std::size_t column, std::size_t row) const {
    return columns_.at(column).at(row);
}

std::size_t Tresultstable::addcolumn(const std::vector<std::pair<std::string, Truns>>& datasets) {
    std::vector<std::optional<Trowstatistics>> column(rows_.size());
    for (const auto& [name, runs] : datasets) {
        std::size_t row = 0;
        while (row < rows_.size() && !sametext(rows_[row], name)) ++row;
        if (row == rows_.size()) {
            rows_.push_back(name);
            // The new column is not in columns_ yet, so it is lengthened apart from the earlier
            // ones.
            column.emplace_back();
            for (auto& earlier : columns_) earlier.emplace_back();
        }
        // A name given twice keeps its later runs; a dataset without runs still gets a cell, with
        // count 0.
        column[row] = rowstatistics(runs);
    }
    columns_.push_back(std::move(column));
    return columns_.size() - 1;
}

void Tresultstable::clear() {
    rows_.clear();
    columns_.clear();
}

}  // namespace varno
