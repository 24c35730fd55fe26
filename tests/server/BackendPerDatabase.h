#pragma once

// A backend on the database a test's parameter names - "sqlite", a file in a
// scratch folder, or "postgresql", a fresh database on the shared server (the
// test is skipped without one) - serving on a free port of 127.0.0.1 from a
// thread of its own, with an HTTP client for it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "server/BackendServer.h"
#include "server/OpenStorage.h"
#include "tests/server/PostgresFixture.h"
#include "tests/support/TestFiles.h"

namespace ServerTest {

class BackendPerDatabaseTest : public ::testing::TestWithParam<std::string> {
protected:
    // Call from SetUp, and return from it when the test IsSkipped() or has failed.
    void StartBackend(Server::AdminAccess access, Server::BackendSettings settings,
                      Server::BackendServer::Clock clock = {}) {
        std::string url = "sqlite:" + mFolder.File("backend.db");
        if (GetParam() == "postgresql") {
            auto& postgres = SharedPostgres();
            if (postgres.Url().empty()) {
                GTEST_SKIP() << "no PostgreSQL server for this test: " << postgres.Why();
            }
            url = postgres.NewDatabase();
        }
        mStorage = Server::OpenStorage(url, 4);
        mServer = std::make_unique<Server::BackendServer>(*mStorage, std::move(access), std::move(settings),
                                                          std::move(clock));
        mPort = mServer->Bind("127.0.0.1", 0);
        ASSERT_GT(mPort, 0);
        mThread = std::thread([this] { mServer->Run(); });
        mClient = std::make_unique<httplib::Client>("127.0.0.1", mPort);
        for (int i = 0; i < 100 && !mClient->Get("/probe"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void TearDown() override {
        if (mServer) {
            mServer->Stop();
            mThread.join();
        }
    }

    TestSupport::TempFolder mFolder;
    std::unique_ptr<Server::Storage> mStorage;
    std::unique_ptr<Server::BackendServer> mServer;
    std::unique_ptr<httplib::Client> mClient;
    std::thread mThread;
    int mPort = 0;
};

}  // namespace ServerTest
