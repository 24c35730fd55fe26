/*
 * Checks how a connection is judged from a fetched page: the start of the text must hold a known
 * marker, and a failed fetch counts as no network. The fixture serves good, short, redirected,
 * late and missing pages from a local server, and Probe returns the verdict with the message given
 * to the callback. No test drains the queue, so the answer must be complete when the call returns.
 */
#include "backend/ConnectivityHelper.h"

#include <gtest/gtest.h>

#include "tests/support/LocalServer.h"

namespace {

using Game::ServerHandler::ConnectivityHelper;

// This is 81 characters long, so the first 80 that the probe reports are all of it but the closing
// bracket.
const std::string PAGE_START =
    R"(<!doctype html><html itemscope="" itemtype="http://schema.org/WebPage" lang="en">)";

class ConnectivityHelperTest : public ::testing::Test {
protected:
    ConnectivityHelperTest() {
        server.Routes().Get("/page", [](const httplib::Request&, httplib::Response& response) {
            // Ten megabytes of blanks follow the start, so a good verdict must not depend on the
            // size of the page.
            response.set_content(PAGE_START + std::string(10 * 1024 * 1024, ' ') + "</html>", "text/html");
        });
        server.Routes().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/page", 301);
        });
        server.Routes().Get("/short", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html>hi</html>", "text/html");
        });
        server.Routes().Get("/late-marker", [](const httplib::Request&, httplib::Response& response) {
            // The marker begins after 106 characters, beyond the 80 that are read.
            response.set_content("<html>" + std::string(100, ' ') + PAGE_START, "text/html");
        });
        // The body is a good start, so the status alone must make this probe fail.
        server.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content(PAGE_START, "text/html");
        });
        server.Start();
    }

    // The probe's result and the message it hands to the testing callback.
    std::pair<bool, std::string> Probe(const std::string& url) {
        ConnectivityHelper probe(http, url);
        std::string message;
        const bool available = probe.IsNetworkAvailable([&](const std::string& text) { message = text; });
        return {available, message};
    }

    // The client is built from the queue, so the queue has to be declared first; it is then also
    // destroyed after the client.
    platform::MainThreadQueue queue;
    platform::HttpClient http{queue};
    TestSupport::LocalServer server;
};

TEST_F(ConnectivityHelperTest, TheProbeReadsTheFirstEightyCharactersOfTheFinalPage) {
    const auto [available, message] = Probe(server.Url("/moved"));
    EXPECT_TRUE(available);
    EXPECT_EQ(message, PAGE_START.substr(0, 80));

    // The reply has 15 characters and the result is filled up with 65 zero bytes to 80. The page
    // comes from the argument, not from the empty address given to the constructor.
    ConnectivityHelper probe(http, "");
    EXPECT_EQ(probe.GetHtmlFromUri(server.Url("/short")), "<html>hi</html>" + std::string(65, '\0'));
}

TEST_F(ConnectivityHelperTest, NoPageOrNoMarkerMeansNoNetwork) {
    const struct {
        std::string url;
        std::string message;
    } cases[] = {
        {server.Url("/missing"), "NO CONNECTION"},
        {TestSupport::RefusedUrl(), "NO CONNECTION"},
        {"", "NO CONNECTION"},
        {server.Url("/late-marker"), ("<html>" + std::string(100, ' ')).substr(0, 80)},
    };
    // The late page was fetched, so its message is the text read, 6 characters of tag and 74
    // blanks, and not the fixed failure text.
    for (const auto& c : cases) {
        const auto [available, message] = Probe(c.url);
        EXPECT_FALSE(available) << c.url;
        EXPECT_EQ(message, c.message) << c.url;
    }
    TestSupport::SilentServer silent;
    EXPECT_EQ(Probe(silent.Url()), std::make_pair(false, std::string("NO CONNECTION")));
}

}  // namespace
