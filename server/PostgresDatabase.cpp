#include "server/PostgresDatabase.h"

#include <pqxx/pqxx>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Server {

namespace {

constexpr int MAX_ATTEMPTS = 20;

class PostgresSession : public SqlSession {
public:
    explicit PostgresSession(pqxx::transaction_base& transaction) : mTransaction(transaction) {}

    SqlRows Run(std::string_view sql, const std::vector<SqlValue>& params) override {
        std::vector<std::string> texts;
        texts.reserve(params.size());
        for (const auto& value : params) {
            if (const auto* number = std::get_if<std::int64_t>(&value)) {
                texts.push_back(std::to_string(*number));
            } else {
                texts.push_back(std::get<std::string>(value));
            }
        }
        const pqxx::result result =
            mTransaction.exec_params(std::string(sql), pqxx::prepare::make_dynamic_params(texts));
        SqlRows rows;
        rows.reserve(result.size());
        for (const auto& row : result) {
            SqlRow out;
            for (const auto& field : row) {
                out.emplace_back(field.is_null() ? std::string() : std::string(field.c_str()));
            }
            rows.push_back(std::move(out));
        }
        return rows;
    }

private:
    pqxx::transaction_base& mTransaction;
};

}  // namespace

// The connections, each lent for one transaction and returned afterwards; a
// broken one is dropped and replaced by a fresh connection next time.
class PostgresDatabase::Pool {
public:
    Pool(std::string url, std::size_t connections) : mUrl(std::move(url)) {
        // The first connection is opened now, so a wrong address fails at start-up.
        mIdle.push_back(std::make_unique<pqxx::connection>(mUrl));
        for (std::size_t i = 1; i < connections; ++i) {
            mIdle.push_back(nullptr);
        }
    }

    class Lease {
    public:
        explicit Lease(Pool& pool) : mPool(pool) {
            std::unique_lock lock(pool.mMutex);
            pool.mFree.wait(lock, [&] { return !pool.mIdle.empty(); });
            mConnection = std::move(pool.mIdle.back());
            pool.mIdle.pop_back();
            lock.unlock();
            if (!mConnection || !mConnection->is_open()) {
                try {
                    mConnection = std::make_unique<pqxx::connection>(pool.mUrl);
                } catch (...) {
                    pool.Return(nullptr);
                    throw;
                }
            }
        }
        ~Lease() { mPool.Return(std::move(mConnection)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        pqxx::connection& Connection() { return *mConnection; }

    private:
        Pool& mPool;
        std::unique_ptr<pqxx::connection> mConnection;
    };

private:
    void Return(std::unique_ptr<pqxx::connection> connection) {
        {
            std::lock_guard lock(mMutex);
            mIdle.push_back(std::move(connection));
        }
        mFree.notify_one();
    }

    std::string mUrl;
    std::mutex mMutex;
    std::condition_variable mFree;
    std::vector<std::unique_ptr<pqxx::connection>> mIdle;
};

PostgresDatabase::PostgresDatabase(const std::string& url, std::size_t connections)
    : mPool(std::make_unique<Pool>(url, connections)) {}

PostgresDatabase::~PostgresDatabase() = default;

void PostgresDatabase::Write(const std::function<void(SqlSession&)>& work) {
    for (int attempt = 1;; ++attempt) {
        Pool::Lease lease(*mPool);
        try {
            pqxx::transaction<pqxx::serializable> transaction(lease.Connection());
            PostgresSession session(transaction);
            work(session);
            transaction.commit();
            return;
        } catch (const pqxx::serialization_failure&) {
            if (attempt == MAX_ATTEMPTS) {
                throw;
            }
        } catch (const pqxx::deadlock_detected&) {
            if (attempt == MAX_ATTEMPTS) {
                throw;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(attempt));
    }
}

void PostgresDatabase::Read(const std::function<void(SqlSession&)>& work) {
    Pool::Lease lease(*mPool);
    pqxx::read_transaction transaction(lease.Connection());
    PostgresSession session(transaction);
    work(session);
    transaction.commit();
}

}  // namespace Server
