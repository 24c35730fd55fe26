#pragma once

#include <cstddef>
#include <string>

namespace Server {

// Rows in one multi-row statement: a batch of up to this many lines is one INSERT,
// and a larger one a few (each engine caps the parameters of one statement).
constexpr std::size_t ROWS_PER_STATEMENT = 1000;

constexpr std::size_t NO_COLUMN = static_cast<std::size_t>(-1);

// "($1, $2, $3), ($4, $5, $6)": the value lists of `rows` rows of `columns`.
// The column emptyIsNull (counted from 0) takes empty text as NULL.
inline std::string Placeholders(std::size_t rows, std::size_t columns, std::size_t emptyIsNull = NO_COLUMN) {
    std::string out;
    out.reserve(rows * columns * 6);
    std::size_t next = 1;
    for (std::size_t row = 0; row < rows; ++row) {
        out += row == 0 ? "(" : ", (";
        for (std::size_t column = 0; column < columns; ++column) {
            if (column > 0) {
                out += ", ";
            }
            if (column == emptyIsNull) {
                out += "NULLIF($" + std::to_string(next++) + ", '')";
                continue;
            }
            out += '$';
            out += std::to_string(next++);
        }
        out += ')';
    }
    return out;
}

}  // namespace Server
