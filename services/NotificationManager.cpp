/*
 * Provides a static call that does nothing and returns at once.
 */
#include "services/NotificationManager.h"

namespace Game {

void NotificationManager::InitNotificationChannnel() {}

}  // namespace Game
