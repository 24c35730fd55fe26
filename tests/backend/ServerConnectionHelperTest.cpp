/*
 * Checks the way of a backend request from its fields to the caller's callback. The common fields
 * and the caller's are merged into an ordered form, which is escaped and sent as the body of a
 * POST or the query of a GET. The reply is parsed into a text map, and its success member decides
 * which of the two callbacks runs. The first tests call these steps directly; the fixture's tests
 * send real requests to a local server and drain the queue, through which the callbacks arrive.
 */
#include "backend/ServerConnectionHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "backend/FormEncodingExtension.h"
#include "tests/common/LogCapture.h"
#include "tests/support/LocalServer.h"

namespace {

using Game::ServerHandler::FormEncodingExtension;
using Game::ServerHandler::OrderedTextMap;
using Game::ServerHandler::ServerConnectionHelper;
using Game::ServerHandler::ServerConnectionResponse;
using Game::Testing::LogCapture;
using TestSupport::LocalServer;

// These two values are the uid and pkg fields that open each form below.
const Game::ServerHandler::ServerConnectionIdentity IDENTITY{"device-1", "com.lorvane.pellmara"};

// Letters, digits and the marks - _ . * pass unchanged, and a blank becomes a plus. Other
// characters are escaped byte by byte in UTF-8, so ü, two bytes long, gives %C3%BC and the spade
// gives three escapes.
TEST(FormEncodingTest, ReservedAndNonAsciiCharactersAreEscapedAndBlanksBecomePlus) {
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"plain-Text_1.2*", "plain-Text_1.2*"},
        {"two words", "two+words"},
        {"&=+%/?#", "%26%3D%2B%25%2F%3F%23"},
        {"Jürgen", "J%C3%BCrgen"},
        {"♠", "%E2%99%A0"},
        {"~!'()", "%7E%21%27%28%29"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormEncodingExtension::Encode(c.text), c.encoded) << c.text;
    }
    // Keys and values are escaped before they are joined, so the ampersand in c&d becomes %26 and
    // cannot be taken for a separator. An empty value keeps its equals sign.
    EXPECT_EQ(FormEncodingExtension::EncodeForm({{"a b", "c&d"}, {"e", ""}}), "a+b=c%26d&e=");
}

TEST(ServerConnectionHelperFormTest, TheCommonFieldsComeFirstAndTheFirstValueOfAKeyWins) {
    platform::MainThreadQueue queue;
    platform::HttpClient http(queue);
    ServerConnectionHelper helper(http, IDENTITY);

    // No map and an empty map must give the same form: the common fields alone.
    const OrderedTextMap common{{"uid", "device-1"}, {"pkg", "com.lorvane.pellmara"}};
    EXPECT_EQ(helper.getFormData(std::nullopt), common);
    EXPECT_EQ(helper.getFormData(OrderedTextMap{}), common);

    LogCapture log;
    // The caller's uid meets a key that is already set: it is dropped and logged, the device's own
    // value stays, and the value field after it is still added.
    const OrderedTextMap form =
        helper.getFormData(OrderedTextMap{{"key", "name"}, {"uid", "evil"}, {"value", "Jo"}});
    EXPECT_EQ(form,
              (OrderedTextMap{
                  {"uid", "device-1"}, {"pkg", "com.lorvane.pellmara"}, {"key", "name"}, {"value", "Jo"}}));
    EXPECT_TRUE(log.Contains(" ** ServerConnectionHelper ** makeFormData exception "));
}

TEST(ServerConnectionHelperFormTest, TheQueryHasOneQuestionMarkAndNoTrailingAmpersand) {
    EXPECT_EQ(ServerConnectionHelper::makeGetURLWithParams(
                  "http://h/can", {{"uid", "A"}, {"pkg", "B"}, {"placement_name", "C"}}),
              "http://h/can?uid=A&pkg=B&placement_name=C");
    // The question mark is added even when no fields follow. A missing address stays missing and
    // does not become a bare query.
    EXPECT_EQ(ServerConnectionHelper::makeGetURLWithParams("http://h/x", {}), "http://h/x?");
    EXPECT_EQ(ServerConnectionHelper::makeGetURLWithParams(std::nullopt, {{"uid", "A"}}), std::nullopt);
}

// Success needs the JSON boolean true; the text "true" and the number 1 are not enough. In the
// map, booleans read True and False and numbers become text, while null, objects and arrays are
// left out. Members keep the reply's order, so z stays ahead of success.
TEST(ReplyParsingTest, OnlyTheLiteralTrueIsSuccessAndMembersBecomeTheirTextForms) {
    const struct {
        const char* reply;
        bool success;
        std::optional<OrderedTextMap> map;
    } cases[] = {
        {R"({"success":true,"canShow":true,"n":2})", true,
         OrderedTextMap{{"success", "True"}, {"canShow", "True"}, {"n", "2"}}},
        {R"({"z":2.5,"success":true,"a":false,"s":"x","none":null,"o":{},"l":[1]})", true,
         OrderedTextMap{{"z", "2.5"}, {"success", "True"}, {"a", "False"}, {"s", "x"}}},
        {R"({"success":"true"})", false, OrderedTextMap{{"success", "true"}}},
        {R"({"success":1})", false, OrderedTextMap{{"success", "1"}}},
        {R"({"success":false,"canShow":true})", false,
         OrderedTextMap{{"success", "False"}, {"canShow", "True"}}},
        {R"({})", false, OrderedTextMap{}},
        {R"([true])", false, std::nullopt},
        {"<html><body>Bad gateway</body></html>", false, std::nullopt},
        {"", false, std::nullopt},
    };
    // The map tells two failures apart: {} is an object without members and gives an empty map,
    // whereas an array or text that is no JSON gives no map at all. The called flag catches a
    // reply that would pass unnoticed because the checks sit inside the callback.
    for (const auto& c : cases) {
        bool called = false;
        ServerConnectionHelper::MakeDictionaryFromReponse(
            c.reply, [&](bool success, const std::optional<OrderedTextMap>& map) {
                called = true;
                EXPECT_EQ(success, c.success) << c.reply;
                EXPECT_EQ(map, c.map) << c.reply;
            });
        EXPECT_TRUE(called) << c.reply;
    }
}

TEST(ReplyParsingTest, AMissingSuccessIsLogged) {
    LogCapture log;
    // The second argument is an empty callback, so the parser must not call it unchecked.
    ServerConnectionHelper::MakeDictionaryFromReponse("{}", {});
    EXPECT_TRUE(
        log.Contains("ServerConnectionHelper => GetBoolvalue => key[success] failed reason[success]"));
}

// What a caller sees for each kind of reply of a real server.
struct Outcome {
    // These defaults are also what Send returns when no callback came in time: a failure without a
    // text.
    bool success = false;
    std::string error;
    OrderedTextMap map;
};

class ServerConnectionRequestTest : public ::testing::Test {
protected:
    ServerConnectionRequestTest() {
        server.Routes().Post("/report", [this](const httplib::Request& request, httplib::Response& response) {
            // Copied, because the request ends with the handler and the tests look at it after
            // Send has returned.
            received = request;
            Answer(response);
        });
        server.Routes().Get("/ask", [this](const httplib::Request& request, httplib::Response& response) {
            received = request;
            Answer(response);
        });
        server.Start();
    }

    // The reply fields are read when a request arrives, so a test has to set them before it calls
    // Send.
    void Answer(httplib::Response& response) {
        response.status = replyStatus;
        response.set_content(replyBody, replyType);
    }

    // Sends one request, a POST if post is true and otherwise a GET, and waits for its result.
    // Either callback fills the same outcome, with the error text on failure or the map on
    // success.
    Outcome Send(bool post, const std::string& url, const OrderedTextMap& fields = {}) {
        std::optional<Outcome> outcome;
        ServerConnectionResponse response{[&](const std::string& error) {
                                              outcome = Outcome{false, error, {}};
                                          },
                                          [&](const OrderedTextMap& map) {
                                              outcome = Outcome{true, "", map};
                                          }};
        // The short timeouts keep the test against the silent server from waiting long.
        ServerConnectionHelper helper(http, IDENTITY, platform::HttpTimeouts{0.5, 0.5});
        if (post) {
            helper.SendData(this, url, fields, std::move(response));
        } else {
            helper.GetData(this, url, fields, std::move(response));
        }
        // The callbacks write to the local outcome by reference, so the queue has to be drained
        // until one has run before this function returns.
        EXPECT_TRUE(TestSupport::DrainUntil(queue, [&] { return outcome.has_value(); }));
        return outcome.value_or(Outcome{});
    }

    platform::MainThreadQueue queue;
    platform::HttpClient http{queue};
    LocalServer server;
    httplib::Request received;
    int replyStatus = 200;
    std::string replyBody = R"({"success":true})";
    std::string replyType = "application/json";
};

TEST_F(ServerConnectionRequestTest, AFormPostCarriesTheEncodedFieldsInOrder) {
    // The value holds a non-ASCII letter, blanks, an ampersand and an equals sign, each of which
    // would be changed or would split the form if sent as it is. The server's own decoding must
    // give the same text back.
    const Outcome outcome = Send(true, server.Url("/report"), {{"key", "name"}, {"value", "Jürgen & Co=1"}});
    EXPECT_TRUE(outcome.success) << outcome.error;
    EXPECT_EQ(received.body, "uid=device-1&pkg=com.lorvane.pellmara&key=name&value=J%C3%BCrgen+%26+Co%3D1");
    EXPECT_EQ(received.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(received.get_param_value("value"), "Jürgen & Co=1");
}

TEST_F(ServerConnectionRequestTest, AGetCarriesTheFieldsAsItsQuery) {
    const Outcome outcome = Send(false, server.Url("/ask"), {{"placement_name", "video"}});
    EXPECT_TRUE(outcome.success) << outcome.error;
    // The target is the path together with the query as sent, so this also checks the order, with
    // the common fields first.
    EXPECT_EQ(received.target, "/ask?uid=device-1&pkg=com.lorvane.pellmara&placement_name=video");
}

TEST_F(ServerConnectionRequestTest, EveryKindOfReplyReachesTheRightCallbackWithItsText) {
    // The status is judged before the body: the 500 reply says success true and still fails with
    // its status line. With status 200, a missing, false or textual success, HTML and broken JSON
    // share one message. The huge body, ten megabytes against a limit of 4194304 bytes, counts as
    // a network error, although its status is 200 and its end says success.
    const struct {
        const char* name;
        int status;
        std::string body;
        const char* type;
        bool success;
        std::string postError;  // the GET's differs only in its prefix
        std::string getError;
    } cases[] = {
        {"success", 200, R"({"success":true,"canShow":true})", "application/json", true, "", ""},
        {"success as text", 200, R"({"success":"true"})", "application/json", false,
         "SendData => Successed field not found in response",
         "GetData=> Successed field not found in response"},
        {"success false", 200, R"({"success":false})", "application/json", false,
         "SendData => Successed field not found in response",
         "GetData=> Successed field not found in response"},
        {"html with 200", 200, "<html><body>Maintenance</body></html>", "text/html", false,
         "SendData => Successed field not found in response",
         "GetData=> Successed field not found in response"},
        {"malformed json", 200, R"({"success":tru)", "application/json", false,
         "SendData => Successed field not found in response",
         "GetData=> Successed field not found in response"},
        {"404", 404, "no", "text/plain", false, "Https Error\nHTTP/1.1 404 Not Found",
         "Https Error\nHTTP/1.1 404 Not Found"},
        {"500", 500, R"({"success":true})", "application/json", false,
         "Https Error\nHTTP/1.1 500 Internal Server Error",
         "Https Error\nHTTP/1.1 500 Internal Server Error"},
        {"huge body", 200, std::string(10 * 1024 * 1024, ' ') + R"({"success":true})", "application/json",
         false, "Network Error\nreply larger than 4194304 bytes",
         "Network Error\nreply larger than 4194304 bytes"},
    };
    // Both methods get the same reply, so a case shows that they agree on success and differ at
    // most in the prefix of the error text.
    for (const auto& c : cases) {
        replyStatus = c.status;
        replyBody = c.body;
        replyType = c.type;
        const Outcome post = Send(true, server.Url("/report"));
        const Outcome get = Send(false, server.Url("/ask"));
        EXPECT_EQ(post.success, c.success) << c.name;
        EXPECT_EQ(get.success, c.success) << c.name;
        EXPECT_EQ(post.error, c.postError) << c.name;
        EXPECT_EQ(get.error, c.getError) << c.name;
    }
    replyStatus = 200;
    // The last case left the huge body in place, so a small one has to be set before the map can
    // be checked.
    replyBody = R"({"success":true,"canShow":true,"n":2})";
    EXPECT_EQ(Send(false, server.Url("/ask")).map,
              (OrderedTextMap{{"success", "True"}, {"canShow", "True"}, {"n", "2"}}));
}

TEST_F(ServerConnectionRequestTest, TransportFailuresAreNetworkErrors) {
    // A refused connection and an empty address both have to reach the error callback. The size
    // check makes sure that a reason follows the prefix, whose wording is left open.
    for (const std::string& url : {TestSupport::RefusedUrl("/report"), std::string()}) {
        const Outcome outcome = Send(true, url);
        EXPECT_FALSE(outcome.success);
        EXPECT_TRUE(outcome.error.starts_with("Network Error\n")) << outcome.error;
        EXPECT_GT(outcome.error.size(), std::string("Network Error\n").size());
    }
    // Here the connection is not refused but no reply comes, so the error must name the timeout
    // and be logged as well.
    TestSupport::SilentServer silent;
    LogCapture log;
    const Outcome timedOut = Send(false, silent.Url("/ask"));
    EXPECT_TRUE(timedOut.error.starts_with("Network Error\n")) << timedOut.error;
    EXPECT_NE(timedOut.error.find("timed out"), std::string::npos) << timedOut.error;
    EXPECT_TRUE(log.Contains(" ** ServerConnectionHelper ** GetData=> on NetworkError "));
}

TEST_F(ServerConnectionRequestTest, AGetWithoutAnAddressSendsNothingAndCallsNobody) {
    bool called = false;
    ServerConnectionHelper helper(http, IDENTITY);
    // A missing address differs from an empty one: no request starts and neither callback runs. A
    // caller that waits for one of them in this case would wait forever.
    helper.GetData(
        this, std::nullopt, {},
        {[&](const std::string&) { called = true; }, [&](const OrderedTextMap&) { called = true; }});
    // Checked before the drain, so a request that had started would still be counted; the drain
    // then shows that no callback was queued either.
    EXPECT_EQ(http.InFlight(), 0);
    queue.Drain();
    EXPECT_FALSE(called);
}

TEST_F(ServerConnectionRequestTest, AGetToAnEmptyAddressAsksNothingAndFailsAsAPostDoes) {
    const Outcome post = Send(true, "");
    // With its fields joined on, an empty address would turn into "?uid=..." and no longer look
    // empty. The expected text shows that it is still recognised, and that a GET reports it just
    // as a POST does.
    const Outcome get = Send(false, "", {{"placement_name", "scoreboardInterstitial"}});
    EXPECT_FALSE(get.success);
    EXPECT_EQ(get.error, "Network Error\nno address");
    EXPECT_EQ(get.error, post.error);
}

TEST_F(ServerConnectionRequestTest, TheReplyArrivesAfterTheHelperIsGone) {
    std::optional<std::string> error;
    // An object without success leads to the error callback, which is why the success callback can
    // be left empty below.
    replyBody = "{}";
    {
        // The block destroys the helper before the queue is drained, so what handles the reply
        // must not refer to the helper. The error variable lives outside the block because the
        // callback writes to it later.
        ServerConnectionHelper helper(http, IDENTITY);
        helper.SendData(this, server.Url("/report"), {}, {[&](const std::string& e) { error = e; }, {}});
    }
    EXPECT_TRUE(TestSupport::DrainUntil(queue, [&] { return error.has_value(); }));
    EXPECT_EQ(error, "SendData => Successed field not found in response");
}

}  // namespace
