/*
 * Starts headless Chromium on two pipes and drives it with DevTools commands, JSON messages that
 * each end in a NUL. Commands go through one blocking Call, which writes the message and reads
 * until the answer with the same id arrives. Open has to succeed before a page can be evaluated or
 * pictured, because it stores the session those commands are sent to. Failures come back as null
 * JSON or false.
 */
#include "tests/server/DevToolsPipe.h"

#include <algorithm>
#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this. It is handed on so that the browser gets the
// test's environment.
extern char** environ;

namespace ServerTest {

namespace {
// Covers one whole Call, however many events arrive while it waits.
constexpr int CALL_TIMEOUT_MS = 15000;
}

DevToolsPipe::DevToolsPipe(const std::string& profileFolder) {
    int toBrowser[2];
    int fromBrowser[2];
    if (pipe(toBrowser) != 0 || pipe(fromBrowser) != 0) {
        return;
    }
    std::vector<std::string> arguments = {"chromium",
                                          "--headless",
                                          "--no-sandbox",
                                          "--disable-gpu",
                                          "--no-first-run",
                                          "--remote-debugging-pipe",
                                          "--user-data-dir=" + profileFolder,
                                          "about:blank"};
    // The pointers lead into the strings of arguments, which must stay unchanged until the spawn.
    // The null pointer added last marks the end of the list.
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The protocol's pipe is the browser's descriptors 3 (commands) and 4 (answers).
    posix_spawn_file_actions_adddup2(&actions, toBrowser[0], 3);
    posix_spawn_file_actions_adddup2(&actions, fromBrowser[1], 4);
    // The browser's own output is dropped to keep it out of the test's.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A failed spawn is reported by the return value. The -1 tells the destructor that there is no
    // process to end.
    if (posix_spawnp(&mPid, "chromium", &actions, nullptr, argv.data(), environ) != 0) {
        mPid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // These two ends belong to the browser. If the write end stayed open here, read would never
    // report the end of the stream after the browser is gone.
    close(toBrowser[0]);
    close(fromBrowser[1]);
    mToBrowser = toBrowser[1];
    mFromBrowser = fromBrowser[0];
}

DevToolsPipe::~DevToolsPipe() {
    if (mPid > 0) {
        Call("Browser.close", nlohmann::json::object(), false);
        // Waits up to 50 x 20 ms, one second, for the browser to leave by itself. waitpid gives 0
        // while it still runs and collects it once it has ended.
        for (int i = 0; i < 50 && waitpid(mPid, nullptr, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Signal 0 only asks whether the process is still there. If so it is killed, and the
        // second waitpid collects it so that no zombie stays behind.
        if (kill(mPid, 0) == 0) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
    }
    close(mToBrowser);
    close(mFromBrowser);
}

nlohmann::json DevToolsPipe::Call(const std::string& method, const nlohmann::json& params, bool inPage) {
    const int id = mNextId++;
    nlohmann::json message = {{"id", id}, {"method", method}, {"params", params}};
    if (inPage) {
        // Commands for the page carry the session from Open; those for the browser itself go
        // without one.
        message["sessionId"] = mSession;
    }
    const std::string text = message.dump() + '\0';
    // A write of only part of the message counts as failed, and no answer is waited for.
    if (write(mToBrowser, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        return nullptr;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(CALL_TIMEOUT_MS);
    for (;;) {
        // Answers and events arrive NUL-separated; events are skipped.
        for (auto end = mBuffer.find('\0'); end != std::string::npos; end = mBuffer.find('\0')) {
            // With exceptions off, text that is not JSON gives a value that is no object and is
            // skipped like an event.
            auto answer = nlohmann::json::parse(mBuffer.substr(0, end), nullptr, false);
            mBuffer.erase(0, end + 1);
            if (answer.is_object() && answer.value("id", 0) == id) {
                // An answer that reports an error has no result, so the caller gets null.
                return answer.contains("result") ? answer["result"] : nlohmann::json();
            }
        }
        // Worked out anew on each round, so a steady stream of events cannot push the deadline
        // back.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        pollfd ready = {mFromBrowser, POLLIN, 0};
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) {
            return nullptr;
        }
        char chunk[65536];
        const auto got = read(mFromBrowser, chunk, sizeof chunk);
        if (got <= 0) {
            return nullptr;
        }
        // A read may bring half a message or several. What lies behind the answer stays in the
        // buffer for the next Call.
        mBuffer.append(chunk, static_cast<std::size_t>(got));
    }
}

bool DevToolsPipe::Open(const std::string& url) {
    const auto target = Call("Target.createTarget", {{"url", url}}, false);
    if (!target.is_object() || !target.contains("targetId")) {
        return false;
    }
    // With flatten, the page's messages travel on this same pipe and are told apart by their
    // sessionId.
    const auto attached =
        Call("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}}, false);
    if (!attached.is_object() || !attached.contains("sessionId")) {
        return false;
    }
    mSession = attached["sessionId"];
    return true;
}

nlohmann::json DevToolsPipe::Evaluate(const std::string& expression) {
    // returnByValue brings the value itself as JSON instead of a handle to an object in the page.
    // A script that throws gives null, and so does undefined, which comes without a value.
    const auto answer = Call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}}, true);
    if (!answer.is_object() || !answer.contains("result") || answer.contains("exceptionDetails")) {
        return nullptr;
    }
    return answer["result"].value("value", nlohmann::json());
}

bool DevToolsPipe::WaitFor(const std::string& expression, int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // Only a JSON true ends the wait. A null, as from a script that fails while a page is
        // still loading, just leads to another try.
        if (Evaluate(expression) == true) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

namespace {

std::string FromBase64(const std::string& text) {
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z') {
            value = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            value = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            value = c - '0' + 52;
        } else if (c == '+') {
            value = 62;
        } else if (c == '/') {
            value = 63;
        }
        if (value < 0) {
            // Padding and line breaks carry no bits and are passed over.
            continue;
        }
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        // A byte is taken as soon as eight bits are there. For TQ== the values 19 and 16 make 1232
        // in 12 bits; shifted right by 4 that is 77, the letter M, and the last 4 bits are
        // dropped.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

}  // namespace

bool DevToolsPipe::Screenshot(const std::string& file, int width) {
    const auto metrics = [&](int height) {
        return Call("Emulation.setDeviceMetricsOverride",
                    {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", width < 600}},
                    true);
    };
    // The page is first laid out at the wanted width, since its height depends on it. The view is
    // then made as tall as the page, up to 8000 pixels, so that the picture holds more than the
    // first screen.
    metrics(800);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // charts follow their new width
    const auto height = Evaluate("document.documentElement.scrollHeight");
    metrics(height.is_number() ? std::min(height.get<int>(), 8000) : 800);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto shot = Call("Page.captureScreenshot", {{"format", "png"}}, true);
    if (!shot.is_object() || !shot.contains("data")) {
        return false;
    }
    std::ofstream out(file, std::ios::binary);
    out << FromBase64(shot["data"].get<std::string>());
    // False if the file could not be opened, for instance because its folder does not exist.
    return static_cast<bool>(out);
}

}  // namespace ServerTest
