// pellmara-backend's network side under slow and many clients. First: N slow
// connections (default 500, from ten loopback addresses) send their heads a
// byte every 300 ms while one normal client sends probes and reports one after
// the other: their latency, p50/p99/max. Then: a burst of M connections
// (default 2000) each sending one report at once: how many are answered, and
// when the last is.
//   backend_connections_bench [--slow N] [--burst M] [--requests R]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "server/BackendServer.h"
#include "server/HttpFront.h"
#include "server/OpenStorage.h"

namespace {

using Clock = std::chrono::steady_clock;

// Connects to the server from the loopback address with the given last octet, which lets one
// machine appear as many clients. The source port stays 0, so the system picks a free one. Returns
// -1 on failure; otherwise the caller must close the descriptor.
int Connect(int port, int lastOctet) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    // Octet 2 gives 0x7F000002, which htonl puts into network order.
    from.sin_addr.s_addr = htonl((127u << 24) | static_cast<std::uint32_t>(lastOctet));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        // The socket may exist even though bind or connect failed, and would leak without this.
        if (fd >= 0) {
            close(fd);
        }
        return -1;
    }
    return fd;
}

// send may take only part of the bytes, hence the loop. An error ends it silently: callers notice
// by the answer that does not come. MSG_NOSIGNAL keeps a connection closed by the server from
// killing the process with SIGPIPE.
void SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const auto n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

// True when a whole "200" answer came within `seconds`.
bool AnsweredOk(int fd, int seconds) {
    // One deadline for the whole answer: each poll below gets only the time left, so an answer
    // that trickles in cannot extend it.
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    std::string text;
    for (;;) {
        const auto end = text.find("\r\n\r\n");
        if (end != std::string::npos) {
            // When the header is missing, `at` is npos, which is larger than `end`, and the body
            // counts as empty. The 16 skips "Content-Length: " itself. With the head ending at 100
            // and a length of 20, the answer is whole at 124 bytes, the 4 being the blank line's.
            const auto at = text.find("Content-Length: ");
            const auto length = at < end ? std::strtoull(text.c_str() + at + 16, nullptr, 10) : 0;
            if (text.size() >= end + 4 + length) {
                return text.rfind("HTTP/1.1 200 ", 0) == 0;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd wait{fd, POLLIN, 0};
        if (left <= 0 || poll(&wait, 1, static_cast<int>(left)) <= 0) {
            return false;
        }
        // Bytes beyond the answer are lost with `text` on return, so a connection may have only
        // one request outstanding at a time.
        char buffer[16384];
        const auto n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// The number makes the uid distinct. No Connection header is sent, so under HTTP/1.1 the
// connection stays open for the next request.
std::string Report(int i) {
    const std::string body = "uid=bench-" + std::to_string(i) + "&pkg=p&won=True&round=3";
    return "POST /api/game_played_event HTTP/1.1\r\nHost: bench\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Takes a copy because it sorts. Of 400 values, 0.5 picks index 200 and 0.99 index 396; 1.0 would
// give 400 and is held to 399, the maximum.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<std::size_t>(fraction * static_cast<double>(values.size())))];
}

void SlowClients(int port, int slowCount, int requests) {
    std::vector<int> slow;
    for (int i = 0; i < slowCount; ++i) {
        // Uses the octets 2 to 11 in turn, so 500 connections make 50 per address. Octet 1 is left
        // to the normal client.
        const int fd = Connect(port, 2 + i % 10);
        if (fd >= 0) {
            // The blank line that ends a head is never sent, so these requests stay unfinished
            // however many bytes follow.
            SendAll(fd, "POST /api/game_played_event HTTP/1.1\r\nHost: slow\r\n");
            slow.push_back(fd);
        }
    }
    std::atomic<bool> dribbling{true};
    // The thread only reads `slow`, which does not change until it has been joined, so the list
    // needs no lock.
    std::thread dribbler([&] {
        while (dribbling) {
            for (const int fd : slow) {
                SendAll(fd, "X");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
    // Lets the dribbler go round at least once before the first request is timed.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<double> latencies;
    int failed = 0;
    // One connection serves all the timed requests, so the latencies contain no connecting.
    const int fd = Connect(port, 1);
    for (int i = 0; i < requests; ++i) {
        const auto start = Clock::now();
        SendAll(fd, i % 2 == 0 ? std::string("GET /probe HTTP/1.1\r\nHost: bench\r\n\r\n") : Report(i));
        failed += AnsweredOk(fd, 30) ? 0 : 1;
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    close(fd);
    // The dribbler must have ended before its descriptors are closed, or it could write to a
    // number that has been closed or given out again.
    dribbling = false;
    dribbler.join();
    for (const int s : slow) {
        close(s);
    }
    std::printf(
        "%zu slow connections open: %d requests one after the other, p50 %.2f ms, p99 %.2f ms, "
        "max %.2f ms, %d not answered\n",
        slow.size(), requests, Percentile(latencies, 0.5), Percentile(latencies, 0.99),
        Percentile(latencies, 1.0), failed);
}

void Burst(int port, int count) {
    constexpr int PER_ADDRESS = 50;
    // Rounded up: 2000 connections take 40 addresses, 2010 take 41, and the last thread then opens
    // only 10. There is one thread per address.
    const int addresses = (count + PER_ADDRESS - 1) / PER_ADDRESS;
    std::atomic<int> ready{0};
    std::atomic<int> answered{0};
    std::vector<double> lastAnswerMs(static_cast<std::size_t>(addresses), 0);
    Clock::time_point start;
    std::atomic<bool> go{false};
    std::vector<std::thread> senders;
    for (int a = 0; a < addresses; ++a) {
        senders.emplace_back([&, a] {
            std::vector<int> fds;
            for (int i = a * PER_ADDRESS; i < std::min(count, (a + 1) * PER_ADDRESS); ++i) {
                // A failed connection is kept as -1, so that the position in the list still gives
                // the report's number.
                fds.push_back(Connect(port, 20 + a));
            }
            ++ready;
            while (!go) {
                std::this_thread::yield();
            }
            // Sends on all its connections before reading from any, so the requests are
            // outstanding together.
            for (std::size_t i = 0; i < fds.size(); ++i) {
                if (fds[i] >= 0) {
                    SendAll(fds[i], Report(a * PER_ADDRESS + static_cast<int>(i)));
                }
            }
            for (const int fd : fds) {
                if (fd >= 0 && AnsweredOk(fd, 60)) {
                    ++answered;
                }
                if (fd >= 0) {
                    close(fd);
                }
            }
            // Each thread writes only its own slot. The time is taken after its last connection,
            // so one that gets no answer adds its wait to the figure.
            lastAnswerMs[static_cast<std::size_t>(a)] =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        });
    }
    while (ready < addresses) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Set before `go`: the senders read `start` only after seeing `go`, and the atomic store makes
    // the earlier write visible to them.
    start = Clock::now();
    go = true;
    for (auto& sender : senders) {
        sender.join();
    }
    std::printf("%d requests at once on %d connections: %d answered, the last after %.1f ms\n", count, count,
                answered.load(), *std::max_element(lastAnswerMs.begin(), lastAnswerMs.end()));
}

}  // namespace

int main(int argc, char** argv) {
    int slowCount = 500;
    int burst = 2000;
    int requests = 400;
    // Any name other than --slow and --burst sets the number of requests.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        (name == "--slow" ? slowCount : name == "--burst" ? burst : requests) = std::atoi(argv[i + 1]);
    }
    const auto limit = Server::RaiseOpenFileLimit();
    // Client and server ends both live in this process, so each connection takes two descriptors:
    // 2000 need 4000, plus 256 for the rest. The larger count is enough, as SlowClients closes its
    // connections before Burst opens any.
    if (limit < static_cast<std::size_t>(2 * std::max(slowCount, burst) + 256)) {
        std::fprintf(stderr, "the open-file limit (%zu) is too low for these connections on both ends\n",
                     limit);
        return 1;
    }
    const auto folder =
        std::filesystem::temp_directory_path() / ("pellmara-connections-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        auto storage = Server::OpenStorage("sqlite:" + (folder / "bench.db").string(), 4);
        Server::BackendSettings settings;
        Server::BackendServer server(*storage, Server::AdminAccess("", false), settings);
        const int port = server.Bind("127.0.0.1", 0);
        std::thread serving([&] { server.Run(); });
        std::printf("pellmara-backend, %zu request threads, SQLite\n", settings.threads);
        SlowClients(port, slowCount, requests);
        Burst(port, burst);
        // Run has to end before the join can return, and the server must outlive the thread that
        // runs it.
        server.Stop();
        serving.join();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
