// The backend's network side against clients that are slow, many or odd:
// slow connections hold no request thread and are closed when they do not
// deliver; one address cannot take every connection; thousands of requests at
// once are all answered; and requests are read whole as HTTP/1.1 frames them.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "server/BackendServer.h"
#include "server/HttpFront.h"
#include "server/OpenStorage.h"
#include "tests/server/RawClient.h"
#include "tests/support/TestFiles.h"

namespace {

using ServerTest::RawClient;

std::string Loopback(int n) {
    return "127.0.0." + std::to_string(n);
}

std::string StatusOf(const std::string& answer) {
    return answer.substr(0, answer.find("\r\n"));
}

std::string GameReport(const std::string& body) {
    return "POST /api/game_played_event HTTP/1.1\r\nHost: a\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

const std::string GAME = GameReport("uid=device-1&pkg=p&won=True&round=3");

class ConnectionTest : public ::testing::Test {
protected:
    void Start() {
        mStorage = Server::OpenStorage("sqlite:" + mFolder.File("backend.db"), 4);
        mServer =
            std::make_unique<Server::BackendServer>(*mStorage, Server::AdminAccess("", false), mSettings);
        mPort = mServer->Bind("127.0.0.1", 0);
        ASSERT_GT(mPort, 0);
        mThread = std::thread([this] { mServer->Run(); });
    }
    void TearDown() override {
        if (mServer) {
            mServer->Stop();
            mThread.join();
        }
    }
    int Probe(const std::string& source = "127.0.0.1") const {
        RawClient client(mPort, source);
        client.Send("GET /probe HTTP/1.1\r\nHost: a\r\n\r\n");
        const auto status = StatusOf(client.ReadAnswer(30));
        return status.size() > 12 ? std::atoi(status.c_str() + 9) : 0;
    }

    TestSupport::TempFolder mFolder;
    Server::BackendSettings mSettings;
    std::unique_ptr<Server::Storage> mStorage;
    std::unique_ptr<Server::BackendServer> mServer;
    std::thread mThread;
    int mPort = 0;
};

// Far more slow clients than request threads, each sending its head a byte at
// a time from addresses of its own: a normal request is answered all the same,
// and every slow one is closed with 408 once its few seconds are up.
TEST_F(ConnectionTest, FiveHundredSlowConnectionsLeaveANormalRequestAnswered) {
    if (Server::RaiseOpenFileLimit() < 1200) {
        GTEST_SKIP() << "the open-file limit is too low for 500 connections on both ends";
    }
    mSettings.threads = 8;
    Start();
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 500; ++i) {
        slow.push_back(std::make_unique<RawClient>(mPort, Loopback(2 + i % 10)));
        ASSERT_TRUE(slow.back()->Connected());
        slow.back()->Send("POST /api/game_played_event HTTP/1.1\r\nHost: a\r\n");
    }
    std::atomic<bool> dribbling{true};
    std::thread dribbler([&] {
        while (dribbling) {
            for (auto& client : slow) {
                client->Send("X");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // every slow one has begun
    EXPECT_EQ(Probe(), 200);
    httplib::Client client("127.0.0.1", mPort);
    client.set_read_timeout(30, 0);
    const auto game = client.Post("/api/game_played_event", "uid=a&pkg=p&won=True&round=3",
                                  "application/x-www-form-urlencoded");
    ASSERT_TRUE(game) << httplib::to_string(game.error());
    EXPECT_EQ(game->status, 200);
    dribbling = false;
    dribbler.join();

    int timedOut = 0;
    for (auto& connection : slow) {
        timedOut += StatusOf(connection->ReadAnswer(30)).find(" 408 ") != std::string::npos ? 1 : 0;
        EXPECT_TRUE(connection->ClosedWithin(30));
    }
    EXPECT_EQ(timedOut, 500);
    EXPECT_EQ(mStorage->ReadStats(0).gamesTotal, 1);  // none of the slow ones got through
}

TEST_F(ConnectionTest, OneAddressHoldsAtMostItsShareOfConnections) {
    mSettings.connectionsPerAddress = 8;
    mSettings.trustedProxies = {Loopback(9)};
    Start();
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 8; ++i) {
        idle.push_back(std::make_unique<RawClient>(mPort, Loopback(5)));
    }
    EXPECT_EQ(Probe(), 200);  // the connections are in: this one comes after them
    RawClient oneTooMany(mPort, Loopback(5));
    EXPECT_EQ(StatusOf(oneTooMany.ReadAnswer(30)), "HTTP/1.1 503 Service Unavailable");
    EXPECT_TRUE(oneTooMany.ClosedWithin(30));
    EXPECT_EQ(Probe(Loopback(6)), 200);  // another address is served

    idle.pop_back();  // one of them goes: its place is free again
    int status = 0;
    for (int attempt = 0; attempt < 100 && (status = Probe(Loopback(5))) != 200; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // until the server has seen it go
    }
    EXPECT_EQ(status, 200);

    // A trusted reverse proxy carries many clients: it has no cap.
    std::vector<std::unique_ptr<RawClient>> proxied;
    for (int i = 0; i < 20; ++i) {
        proxied.push_back(std::make_unique<RawClient>(mPort, Loopback(9)));
        proxied.back()->Send("GET /probe HTTP/1.1\r\nHost: a\r\n\r\n");
    }
    for (auto& connection : proxied) {
        EXPECT_EQ(StatusOf(connection->ReadAnswer(30)), "HTTP/1.1 200 OK");
    }
}

// 2,000 connections, each with a report, all sent before any answer is read.
TEST_F(ConnectionTest, TwoThousandRequestsAtOnceAreAllAnswered) {
    if (Server::RaiseOpenFileLimit() < 4500) {
        GTEST_SKIP() << "the open-file limit is too low for 2000 connections on both ends";
    }
    Start();
    constexpr int ADDRESSES = 40;
    constexpr int EACH = 50;
    std::atomic<int> answered{0};
    std::atomic<int> ready{0};
    std::vector<std::thread> senders;
    for (int a = 0; a < ADDRESSES; ++a) {
        senders.emplace_back([&, a] {
            std::vector<std::unique_ptr<RawClient>> connections;
            for (int i = 0; i < EACH; ++i) {
                connections.push_back(std::make_unique<RawClient>(mPort, Loopback(10 + a)));
            }
            ++ready;
            while (ready < ADDRESSES) {
                std::this_thread::yield();
            }
            for (auto& connection : connections) {
                connection->Send(GAME);
            }
            for (auto& connection : connections) {
                if (StatusOf(connection->ReadAnswer(60)) == "HTTP/1.1 200 OK") {
                    ++answered;
                }
            }
        });
    }
    for (auto& sender : senders) {
        sender.join();
    }
    EXPECT_EQ(answered, ADDRESSES * EACH);
    EXPECT_EQ(mStorage->ReadStats(0).gamesTotal, ADDRESSES * EACH);
}

// How the front frames what it reads, and what it refuses before a request
// thread sees it.
TEST_F(ConnectionTest, RequestsAreReadWholeAsHttpFramesThem) {
    Start();
    struct Case {
        const char* what;
        std::string sent;
        std::vector<std::string> statuses;
    };
    const std::string probe = "GET /probe HTTP/1.1\r\nHost: a\r\n\r\n";
    const std::vector<Case> cases = {
        {"two requests sent together, answered in order",
         GAME + probe,
         {"HTTP/1.1 200 OK", "HTTP/1.1 200 OK"}},
        {"a body in chunks",
         "POST /collect HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         {"HTTP/1.1 411 Length Required"}},
        {"a compressed body",
         "POST /collect HTTP/1.1\r\nHost: a\r\nContent-Encoding: gzip\r\nContent-Length: 3\r\n\r\nabc",
         {"HTTP/1.1 415 Unsupported Media Type"}},
        {"two lengths that differ",
         "POST /collect HTTP/1.1\r\nHost: a\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd",
         {"HTTP/1.1 400 Bad Request"}},
        {"a length that is no number",
         "POST /collect HTTP/1.1\r\nHost: a\r\nContent-Length: -1\r\n\r\n",
         {"HTTP/1.1 400 Bad Request"}},
        {"a head of 70 KB",
         "GET /probe HTTP/1.1\r\nHost: a\r\nX-Pad: " + std::string(70000, 'x') + "\r\n\r\n",
         {"HTTP/1.1 431 Request Header Fields Too Large"}},
        {"a body over the collector's 1 MB",
         "POST /collect HTTP/1.1\r\nHost: a\r\nContent-Length: 2000000\r\n\r\n",
         {"HTTP/1.1 413 Payload Too Large"}},
    };
    for (const auto& c : cases) {
        RawClient client(mPort);
        ASSERT_TRUE(client.Send(c.sent)) << c.what;
        for (const auto& status : c.statuses) {
            EXPECT_EQ(StatusOf(client.ReadAnswer(30)), status) << c.what;
        }
    }

    // A client that waits for 100 Continue before its body is told once to go on.
    RawClient waiting(mPort);
    const std::string body = "uid=device-2&pkg=p&won=True&round=3";
    auto head = GameReport(body);
    head.resize(head.size() - body.size());
    waiting.Send(head.insert(head.find("\r\n") + 2, "Expect: 100-continue\r\n"));
    EXPECT_EQ(waiting.ReadAnswer(30), "HTTP/1.1 100 Continue\r\n\r\n");
    waiting.Send(body);
    EXPECT_EQ(StatusOf(waiting.ReadAnswer(30)), "HTTP/1.1 200 OK");
    EXPECT_EQ(mStorage->ReadStats(0).gamesTotal, 2);
}

}  // namespace
