#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "server/SqlDatabase.h"

namespace Server {

// Rows written by multi-row statements, ROWS_PER_STATEMENT at a time: a full
// batch is written as its last row is added, and Finish writes the rest.
// `statement` gives the SQL for a batch of so many rows (its value lists made
// by Placeholders); `stored` sees what each statement returned.
class RowBatches {
public:
    using Statement = std::function<std::string(std::size_t rows)>;
    using Stored = std::function<void(const SqlRows&)>;

    RowBatches(SqlSession& session, Statement statement, Stored stored = {});

    void Add(std::initializer_list<SqlValue> row);
    void Finish();

private:
    SqlSession& mSession;
    Statement mStatement;
    Stored mStored;
    std::vector<SqlValue> mValues;
    std::size_t mRows = 0;
};

}  // namespace Server
