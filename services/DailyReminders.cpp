#include "services/DailyReminders.h"

#include <random>

namespace Game {

DailyReminders::DailyReminders(const std::string& dataFolder, platform::MainThreadQueue& queue,
                               std::string productName, std::function<bool()> notificationsOn)
    : mQueue(queue),
      mScheduler(dataFolder, nullptr),
      mReminders(mScheduler, nullptr, std::move(notificationsOn), std::move(productName)) {
    // A generator of their own: the reminders, scheduled on every start, take
    // no draw from the one the deals come from, so a seeded run deals as it did.
    mReminders.SetTextChoice([generator = std::minstd_rand(std::random_device{}())](int count) mutable {
        return std::uniform_int_distribution<int>(0, count - 1)(generator);
    });
}

DailyReminders::~DailyReminders() = default;

void DailyReminders::SetCommandRunner(std::unique_ptr<platform::CommandRunner> runner) {
    mScheduler.SetCommands(nullptr);
    mCommands = runner ? std::make_unique<platform::BackgroundCommands>(std::move(runner), mQueue) : nullptr;
    mScheduler.SetCommands(mCommands.get());
}

}  // namespace Game
