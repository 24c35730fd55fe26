#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Server {

using SqlValue = std::variant<std::int64_t, std::string>;
using SqlRow = std::vector<std::string>;
using SqlRows = std::vector<SqlRow>;

// One open transaction. Statements take their values as parameters ($1, $2, …
// in order of first use), never spliced into the text.
class SqlSession {
public:
    virtual ~SqlSession() = default;
    virtual SqlRows Run(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
};

// A database the storage talks to through transactions. Write runs the work in a
// transaction that is committed before Write returns; Read may see a snapshot.
class SqlDatabase {
public:
    virtual ~SqlDatabase() = default;
    virtual void Write(const std::function<void(SqlSession&)>& work) = 0;
    virtual void Read(const std::function<void(SqlSession&)>& work) = 0;
};

}  // namespace Server
