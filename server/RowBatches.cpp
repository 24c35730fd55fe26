/*
 * Gathers rows as one flat list of values and runs a statement per full batch; callers must end
 * with Finish, since no destructor writes the rest.
 */
#include "server/RowBatches.h"

#include <utility>

#include "common/core/ActionExtension.h"
#include "server/SqlText.h"

namespace Server {

RowBatches::RowBatches(SqlSession& session, Statement statement, Stored stored)
    : mSession(session), mStatement(std::move(statement)), mStored(std::move(stored)) {}

void RowBatches::Add(std::initializer_list<SqlValue> row) {
    mValues.insert(mValues.end(), row);
    if (++mRows == ROWS_PER_STATEMENT) {
        Finish();
    }
}

void RowBatches::Finish() {
    // Avoids a statement with no value lists after an exact multiple.
    if (mRows == 0) {
        return;
    }
    const SqlRows stored = mSession.Run(mStatement(mRows), mValues);
    Game::ActionExtension::Run(mStored, stored);
    mValues.clear();
    mRows = 0;
}

}  // namespace Server
