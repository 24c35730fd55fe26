#pragma once

#include <sys/types.h>
#include <nlohmann/json.hpp>

#include <string>

namespace ServerTest {

// A headless Chromium driven over its DevTools protocol on a pipe (no port, no
// WebSocket): one page, scripts evaluated in it, each call bounded in time.
class DevToolsPipe {
public:
    explicit DevToolsPipe(const std::string& profileFolder);
    ~DevToolsPipe();
    DevToolsPipe(const DevToolsPipe&) = delete;
    DevToolsPipe& operator=(const DevToolsPipe&) = delete;

    bool Started() const { return mPid > 0; }

    // Opens the page at url; false when the browser did not answer.
    bool Open(const std::string& url);
    // The value of a script expression in the page (null on failure).
    nlohmann::json Evaluate(const std::string& expression);
    // Evaluates until the expression is true or the time runs out.
    bool WaitFor(const std::string& expression, int milliseconds = 10000);
    // Lays the page out `width` CSS pixels wide and writes the whole page as a PNG.
    bool Screenshot(const std::string& file, int width);

private:
    nlohmann::json Call(const std::string& method, const nlohmann::json& params, bool inPage);

    pid_t mPid = -1;
    int mToBrowser = -1;
    int mFromBrowser = -1;
    int mNextId = 1;
    std::string mSession;
    std::string mBuffer;
};

}  // namespace ServerTest
