#pragma once

namespace Game {

// The daily reminders' front; a no-op until the notification service is built.
class NotificationManager {
public:
    static void InitNotificationChannnel();
};

}  // namespace Game
