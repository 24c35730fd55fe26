#pragma once

#include <string>

#include "server/AdPolicy.h"
#include "server/Records.h"

namespace Server {

// The makers' dashboard: plain HTML with its own style sheet; the one script
// draws the events chart from the figures embedded in the page. With the web
// game served beside it, the header links to it.
std::string DashboardPage(const Stats& stats, const AdPolicy& policy, bool mayEdit, bool webGame);

// The sign-in form that sets the admin cookie.
std::string SignInPage(const std::string& message);

// A short page telling why a form was refused, with the way back.
std::string RefusedPage(const std::string& message);

}  // namespace Server
