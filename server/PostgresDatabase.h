#pragma once

#include <memory>
#include <string>

#include "server/SqlDatabase.h"

namespace Server {

// PostgreSQL (or an engine speaking its protocol) through a small pool of
// connections. Writes run serializable and are retried when the database
// reports a serialization failure, as distributed engines do under contention.
class PostgresDatabase : public SqlDatabase {
public:
    PostgresDatabase(const std::string& url, std::size_t connections);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    void Write(const std::function<void(SqlSession&)>& work) override;
    void Read(const std::function<void(SqlSession&)>& work) override;

private:
    class Pool;
    std::unique_ptr<Pool> mPool;
};

}  // namespace Server
