#pragma once

#include <memory>
#include <string>

#include "server/Storage.h"

namespace Server {

// "sqlite:FILE" or "postgresql://…" (also "postgres://…"); the schema is
// brought up to date before the storage is returned. Throws on failure.
std::unique_ptr<Storage> OpenStorage(const std::string& database, std::size_t connections);

}  // namespace Server
