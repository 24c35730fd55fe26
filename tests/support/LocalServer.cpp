/*
 * Gives network tests loopback endpoints that behave in three ways: one serves routes over HTTP or
 * HTTPS, one takes connections but stays silent, and one address refuses them. Each takes a port
 * the system picks, and the URLs are built from it. Replies that come back through a main-thread
 * queue are pumped by the drain loop at the end, on the caller's own thread.
 */
#include "tests/support/LocalServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <stdexcept>

namespace TestSupport {

namespace {

// A socket bound to 127.0.0.1 at a free port; returns the port.
int BindLoopback(int socketFd) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname below reads back the port it chose, in network
    // byte order.
    address.sin_port = 0;
    if (bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot bind a loopback socket");
    }
    socklen_t length = sizeof address;
    getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

std::string LoopbackUrl(int port, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

std::unique_ptr<httplib::Server> SelfSignedServer() {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", std::size_t{2048});
    X509* certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    // Valid from now for 3600 seconds, so one hour.
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    // The name belongs to the certificate: it is filled in place and not freed here.
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer equal to subject, signed with the certificate's own key, is what makes it
    // self-signed. Signing comes last because it covers the fields set above.
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    auto server = std::make_unique<httplib::SSLServer>(certificate, key);  // takes its own references
    X509_free(certificate);
    EVP_PKEY_free(key);
    return server;
}

}  // namespace

LocalServer::LocalServer(Tls tls)
    : mServer(tls == Tls::SelfSigned ? SelfSignedServer() : std::make_unique<httplib::Server>()),
      mTls(tls == Tls::SelfSigned) {
    // One request per connection: a kept-alive connection would hold the
    // server's stop for its idle time-out.
    mServer->set_keep_alive_max_count(1);
}

LocalServer::~LocalServer() {
    // Stopping first makes the listening call return; joining before that would wait for ever. A
    // server never started has no thread to join.
    mServer->stop();
    if (mThread.joinable()) {
        mThread.join();
    }
}

void LocalServer::Start() {
    // Binding on the calling thread means the port is known, and a failure thrown, before the
    // serving thread exists. Until then the port is 0 and URLs are of no use.
    mPort = mServer->bind_to_any_port("127.0.0.1");
    if (mPort <= 0) {
        throw std::runtime_error("cannot start the local HTTP server");
    }
    mThread = std::thread([this] { mServer->listen_after_bind(); });
    // Until it runs, stop() would not reach it.
    while (!mServer->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string LocalServer::Url(const std::string& path) const {
    const std::string url = LoopbackUrl(mPort, path);
    return mTls ? "https" + url.substr(4) : url;
}

SilentServer::SilentServer() : mSocket(socket(AF_INET, SOCK_STREAM, 0)) {
    mPort = BindLoopback(mSocket);
    // The backlog lets the system complete connections that are never accepted.
    listen(mSocket, 64);
}

SilentServer::~SilentServer() {
    close(mSocket);
}

std::string SilentServer::Url(const std::string& path) const {
    return LoopbackUrl(mPort, path);
}

std::string RefusedUrl(const std::string& path) {
    // A port that was free a moment ago and is closed again.
    const int socketFd = socket(AF_INET, SOCK_STREAM, 0);
    const int port = BindLoopback(socketFd);
    close(socketFd);
    return LoopbackUrl(port, path);
}

bool DrainUntil(platform::MainThreadQueue& queue, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the deadline, so work finished by the last drain still
    // counts, and one that already holds returns without draining.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        queue.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace TestSupport
