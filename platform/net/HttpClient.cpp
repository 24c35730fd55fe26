/*
 * Passes requests to the platform's transport and brings each result back through the main
 * thread's queue. Send counts a request, and Deliver's posted task uncounts it and runs the
 * completion. The two meet in Shared, which posted tasks keep alive after the client is destroyed.
 */
#include "platform/net/HttpClient.h"

#include "common/core/ActionExtension.h"

namespace platform {

namespace {

// Hands `result` to the main thread; nothing runs once the client is gone.
template <class Shared>
void Deliver(MainThreadQueue& queue, const std::shared_ptr<Shared>& shared, HttpClient::Completion completion,
             HttpResult result) {
    queue.Post([shared, completion = std::move(completion), result = std::move(result)] {
        if (!shared->alive) {
            return;  // the client (and whoever asked) is gone
        }
        // Counted down first, so a completion that asks InFlight no longer finds its own request
        // there.
        --shared->inFlight;
        Game::ActionExtension::Run(completion, result);
    });
}

}  // namespace

HttpClient::HttpClient(MainThreadQueue& queue, std::unique_ptr<HttpTransport> transport)
    : mQueue(queue), mTransport(std::move(transport)) {}

HttpClient::~HttpClient() {
    // Tasks already in the queue see this flag and do nothing. It is cleared on the main thread,
    // where they run, so it needs no lock.
    mShared->alive = false;
    mTransport.reset();
}

void HttpClient::Send(HttpRequest request, Completion completion) {
    ++mShared->inFlight;
    if (request.url.empty() || !mTransport) {
        Deliver(mQueue, mShared, std::move(completion),
                HttpResult::Failure(request.url.empty() ? "no address" : "HTTP is unavailable"));
        return;
    }
    // Captures the queue and Shared instead of `this`, so a late task never touches a destroyed
    // client; the queue itself must outlive the transport.
    mTransport->Start(std::move(request), [queue = &mQueue, shared = mShared,
                                           completion = std::move(completion)](HttpResult result) mutable {
        Deliver(*queue, shared, std::move(completion), std::move(result));
    });
}

HttpResult HttpClient::GetBlocking(const std::string& url, std::size_t maxBodyBytes, HttpTimeouts timeouts) {
    if (url.empty() || !mTransport) {
        return HttpResult::Failure(url.empty() ? "no address" : "HTTP is unavailable");
    }
    return mTransport->GetBlocking(url, maxBodyBytes, timeouts);
}

}  // namespace platform

namespace platform {

std::optional<std::time_t> HttpClient::ParseDate(const std::string& text) const {
    return mTransport ? mTransport->ParseDate(text) : std::nullopt;
}

}  // namespace platform
