#pragma once

#include <sstream>

#include "server/DashboardPage.h"

namespace Server {

// The sections of the dashboard's view, each figure in an element of its own id.
void DashboardSections(std::ostringstream& out, const DashboardInput& input);

}  // namespace Server
