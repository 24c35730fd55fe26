/*
 * Guards the admin routes and handles sign-in over HTTP. Both ways of offering a token, the Bearer
 * header in Allowed and the form in SignIn, share one limiter keyed by client address: it is asked
 * before the token is compared and told of each wrong one. AdminAccess judges the token and the
 * cookie; a good sign-in hands out the cookie that later requests carry.
 */
#include "server/AdminGate.h"

#include <httplib.h>

#include "server/Answers.h"
#include "server/ClientAddress.h"
#include "server/DashboardPage.h"
#include "server/FormDecoder.h"

namespace Server {

namespace {

void TooMany(httplib::Response& response, std::int64_t seconds) {
    response.status = 429;
    response.set_header("Retry-After", std::to_string(seconds));
}

}  // namespace

AdminGate::AdminGate(AdminAccess access, std::string publicUrl, std::vector<std::string> trustedProxies,
                     Clock clock)
    : mAccess(std::move(access)),
      mPublicUrl(std::move(publicUrl)),
      mTrustedProxies(std::move(trustedProxies)),
      mClock(std::move(clock)) {}

void AdminGate::AddRoutes(httplib::Server& http) {
    http.Get("/login", [](const httplib::Request&, httplib::Response& response) {
        Html(response, 200, SignInPage(""));
    });
    // The handler keeps a pointer to this gate, so the gate must outlive the server's use of the
    // route and stay at one address.
    http.Post("/login", [this](const httplib::Request& request, httplib::Response& response) {
        SignIn(request, response);
    });
}

bool AdminGate::IsAdmin(const httplib::Request& request) const {
    return mAccess.IsAdmin(request.get_header_value("Authorization"), request.get_header_value("Cookie"),
                           mClock());
}

bool AdminGate::Allowed(const httplib::Request& request, httplib::Response& response, bool edit) {
    const auto authorization = request.get_header_value("Authorization");
    // With no token configured, a header can be neither right nor wrong, so nothing is counted.
    const bool offersToken = mAccess.HasToken() && AdminAccess::OffersToken(authorization);
    const auto now = mClock();
    if (offersToken) {
        const auto client = ClientAddress(request, mTrustedProxies);
        if (!mLimit.MayTry(client, now)) {
            TooMany(response, mLimit.WaitSeconds(client, now));
            return false;
        }
        // 7 is the length of "Bearer ". A wrong token is counted but does not end the check: a
        // valid session cookie or a public read may still pass.
        if (!mAccess.Matches(authorization.substr(7))) {
            mLimit.Failed(client, now);
        }
    }
    const bool admin = IsAdmin(request);
    if (admin || (!edit && mAccess.IsPublic())) {
        return true;
    }
    response.status = mAccess.HasToken() ? 401 : 403;
    return false;
}

void AdminGate::SignIn(const httplib::Request& request, httplib::Response& response) {
    const auto client = ClientAddress(request, mTrustedProxies);
    const auto now = mClock();
    if (!mLimit.MayTry(client, now)) {
        const auto seconds = mLimit.WaitSeconds(client, now);
        Html(response, 429,
             SignInPage("Too many wrong tokens from your address: try again in " + std::to_string(seconds) +
                        " s."));
        TooMany(response, seconds);
        return;
    }
    Form form;
    if (DecodeForm(request.body, form).empty() && mAccess.Matches(form["token"])) {
        response.set_header(
            "Set-Cookie", mAccess.SessionCookie(now, ReachedOverHttps(request, mPublicUrl, mTrustedProxies)));
        // The 303 makes the browser fetch "/" with GET, so a reload does not post the token again.
        SeeOther(response, "/");
        return;
    }
    if (mAccess.HasToken()) {
        mLimit.Failed(client, now);
    }
    Html(response, 401, SignInPage("That is not the admin token."));
}

}  // namespace Server
