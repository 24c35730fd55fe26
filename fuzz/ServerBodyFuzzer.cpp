// Any bytes as the body of a request to the backend, read both ways the
// backend reads bodies. As a form: decoding is refused with a message or gives
// named fields of UTF-8 text without NUL, and a form the game encodes from those fields decodes to the
// very same fields. As a collected batch: refused with a message naming a line
// (or saying there was none), or taken whole: one event or crash per line that
// is not blank, each within its documented bounds and stamped with the time
// it was received.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "backend/FormEncodingExtension.h"
#include "backend/OrderedTextMap.h"
#include "server/CollectedBatch.h"
#include "server/FormDecoder.h"
#include "server/StoredText.h"

namespace {

constexpr std::int64_t RECEIVED_MS = 1'800'000'000'123;

void CheckForm(std::string_view body) {
    Server::Form form;
    if (!Server::DecodeForm(body, form).empty()) {
        return;
    }
    if (form.size() > 64) {
        std::abort();  // at most 64 fields
    }
    Game::ServerHandler::OrderedTextMap fields;
    for (const auto& [key, value] : form) {
        if (key.empty() || !fields.Add(key, value)) {
            std::abort();  // every field is named once
        }
        if (!Server::IsStoredText(key) || !Server::IsStoredText(value)) {
            std::abort();  // only UTF-8 without NUL is taken
        }
    }
    Server::Form again;
    const std::string encoded = Game::ServerHandler::FormEncodingExtension::EncodeForm(fields);
    if (!Server::DecodeForm(encoded, again).empty() || again != form) {
        std::abort();  // what the game encodes, the backend decodes to the same fields
    }
}

// The lines that are not blank, as the batch counts them (a CR before the LF is no text).
std::size_t LinesWithText(std::string_view body, std::size_t& count) {
    std::size_t withText = 0;
    count = 0;
    for (std::size_t start = 0; start < body.size();) {
        const std::size_t end = std::min(body.find('\n', start), body.size());
        std::string_view line = body.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        ++count;
        withText += line.empty() ? 0 : 1;
        start = end + 1;
    }
    return withText;
}

bool Within(const std::string& text, std::size_t least, std::size_t most) {
    return text.size() >= least && text.size() <= most;
}

bool GoodParams(const std::string& text) {
    const auto params = nlohmann::json::parse(text, nullptr, false);
    if (!params.is_array() || params.size() > 25) {
        return false;
    }
    for (const auto& pair : params) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
            !Within(pair[0].get<std::string>(), 1, 100) ||
            !(pair[1].is_number_integer() ||
              (pair[1].is_string() && Within(pair[1].get<std::string>(), 0, 1000)))) {
            return false;
        }
    }
    return true;
}

void CheckBatch(std::string_view body) {
    Server::CollectedBatch batch;
    const std::string error = Server::ReadCollectedBatch(body, RECEIVED_MS, batch);
    std::size_t lines = 0;
    const std::size_t withText = LinesWithText(body, lines);
    if (!error.empty()) {
        if (error == "the batch holds no lines") {
            if (withText != 0) {
                std::abort();  // only a batch of blank lines holds none
            }
            return;
        }
        if (error.rfind("line ", 0) != 0) {
            std::abort();  // any other refusal names its line
        }
        const std::size_t number = std::strtoull(error.c_str() + 5, nullptr, 10);
        if (number == 0 || number > lines) {
            std::abort();  // a line of the batch
        }
        return;
    }
    if (batch.events.size() + batch.crashes.size() != withText || withText == 0) {
        std::abort();  // taken whole: one record per line with text
    }
    for (const auto& event : batch.events) {
        if (!Within(event.time, 1, 64) || !Within(event.name, 1, 100) || !GoodParams(event.params) ||
            event.receivedMs != RECEIVED_MS || !Server::IsStoredText(event.time) ||
            !Server::IsStoredText(event.name) || !Server::IsStoredText(event.params)) {
            std::abort();
        }
    }
    for (const auto& crash : batch.crashes) {
        if (!Within(crash.time, 1, 64) || (crash.kind != "log" && crash.kind != "exception") ||
            crash.text.size() > 16384 || crash.receivedMs != RECEIVED_MS ||
            !Server::IsStoredText(crash.time) || !Server::IsStoredText(crash.text)) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    CheckForm(body);
    CheckBatch(body);
    return 0;
}
