/*
 * Runs a real BackendServer inside the test process and gives tests a client to call it with.
 * Start opens the storage, builds the server on it, binds a port the system picks, runs the server
 * on its own thread and polls until it answers. TearDown stops the server before joining that
 * thread, since Run has to return first. The server reads its time from mNow, so a test moves the
 * clock by storing a new value there.
 */
#pragma once

// A backend serving on a free port of 127.0.0.1, on SQLite in a scratch
// folder, with a clock the test moves, and an HTTP client for it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

#include "server/BackendServer.h"
#include "server/OpenStorage.h"
#include "tests/support/TestFiles.h"

namespace ServerTest {

inline const std::string DEVICE =
    "uid=dev-1&pkg=com.pellmara.game&plateform=Android&install_source=com.android.vending&install_mode=Store"
    "&device_model=Pixel+7&device_name=Anna%27s+phone&device_type=Handheld&language=English&is_mobile=True"
    "&screen_dimensions=1080X2340&screen_dpi=440.5";
inline constexpr const char* TOKEN = "s3cret-token";
inline constexpr const char* FORM = "application/x-www-form-urlencoded";

class BackendHttpTest : public ::testing::Test {
protected:
    void Start(bool publicDashboard = false, std::string token = TOKEN) {
        mStorage = Server::OpenStorage("sqlite:" + mFolder.File("backend.db"), 4);
        mServer = std::make_unique<Server::BackendServer>(
            *mStorage, Server::AdminAccess(std::move(token), publicDashboard), mSettings,
            [this] { return mNow.load(); });
        mPort = mServer->Bind(mListenHost, 0);
        ASSERT_GT(mPort, 0);
        mThread = std::thread([this] { mServer->Run(); });
        mClient = std::make_unique<httplib::Client>("127.0.0.1", mPort);
        // A half-megabyte batch takes the sanitizer build on two busy cores longer
        // than the client's default five seconds to store.
        mClient->set_read_timeout(60, 0);
        // Any reply ends the wait, whatever its status. Refused connections give about a second in
        // all, 100 tries 10 ms apart.
        for (int i = 0; i < 100 && !mClient->Get("/probe"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void SetUp() override {
        // Set before Start, which hands mSettings to the server's constructor.
        mSettings.threads = 8;
        Start();
    }
    void TearDown() override {
        if (mServer) {
            mServer->Stop();
            mThread.join();
        }
    }
    // The server goes before the storage it was built on. The folder, mNow and mSettings stay, so
    // the new server opens the same database file at the same time of day.
    void Restart(bool publicDashboard, std::string token) {
        TearDown();
        mServer.reset();
        mStorage.reset();
        Start(publicDashboard, std::move(token));
    }

    httplib::Result Post(const std::string& path, const std::string& body, const char* type = FORM) {
        return mClient->Post(path.c_str(), body, type);
    }
    // Sends TOKEN, so it suits a server started with that token.
    nlohmann::json Stats() {
        httplib::Headers headers = {{"Authorization", std::string("Bearer ") + TOKEN}};
        auto result = mClient->Get("/api/stats", headers);
        EXPECT_TRUE(result && result->status == 200);
        return result ? nlohmann::json::parse(result->body) : nlohmann::json();
    }
    static void ExpectRefused(const httplib::Result& result, int status, const std::string& what) {
        ASSERT_TRUE(result) << what;
        EXPECT_EQ(result->status, status) << what;
        const auto body = nlohmann::json::parse(result->body, nullptr, false);
        // The defaults make a missing field fail: no "success" counts as true, no "error" as
        // empty.
        EXPECT_EQ(body.value("success", true), false) << what;
        EXPECT_FALSE(body.value("error", "").empty()) << what;
    }

    TestSupport::TempFolder mFolder;
    std::string mListenHost = "127.0.0.1";
    Server::BackendSettings mSettings;
    std::atomic<std::int64_t> mNow{1'000'000'000'000};
    std::unique_ptr<Server::Storage> mStorage;
    std::unique_ptr<Server::BackendServer> mServer;
    std::unique_ptr<httplib::Client> mClient;
    std::thread mThread;
    int mPort = 0;
};

}  // namespace ServerTest
