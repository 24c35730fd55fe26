#include "platform/standins/BackgroundCommands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/HangingCommand.h"
#include "tests/support/LocalServer.h"

namespace {

using platform::BackgroundCommands;

// Answers each command with its number and notes the thread it ran on; with
// `held`, every command waits until the test lets them go.
class NumberingRunner final : public platform::CommandRunner {
public:
    explicit NumberingRunner(bool held = false) : mHeld(held) {}

    int Run(const std::vector<std::string>& arguments) override {
        std::unique_lock lock(mMutex);
        mThreads.push_back(std::this_thread::get_id());
        mReleased.wait(lock, [this] { return !mHeld; });
        return std::stoi(arguments.at(0));
    }
    void Release() {
        std::lock_guard lock(mMutex);
        mHeld = false;
        mReleased.notify_all();
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard lock(mMutex);
        return mThreads;
    }

private:
    std::mutex mMutex;
    std::condition_variable mReleased;
    bool mHeld;
    std::vector<std::thread::id> mThreads;
};

TEST(BackgroundCommandsTest, CommandsRunInTheirOrderOffTheMainThreadAndAnswerOnIt) {
    platform::MainThreadQueue queue;
    auto owned = std::make_unique<NumberingRunner>();
    NumberingRunner& runner = *owned;
    BackgroundCommands commands(std::move(owned), queue);
    std::vector<int> statuses;
    std::vector<std::thread::id> answeredOn;
    for (const char* number : {"3", "1", "2"}) {
        commands.Run({number}, [&](int status) {
            statuses.push_back(status);
            answeredOn.push_back(std::this_thread::get_id());
        });
    }
    commands.Run({"4"});  // nobody asks for its status
    ASSERT_TRUE(TestSupport::DrainUntil(queue, [&] { return statuses.size() == 3; }));
    EXPECT_EQ(statuses, (std::vector<int>{3, 1, 2}));
    for (const std::thread::id thread : runner.Threads()) {
        EXPECT_NE(thread, std::this_thread::get_id());
    }
    EXPECT_EQ(answeredOn, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

TEST(BackgroundCommandsTest, ACommandBeyondTheWaitingOnesIsRefusedAtOnce) {
    platform::MainThreadQueue queue;
    auto owned = std::make_unique<NumberingRunner>(true);
    NumberingRunner& runner = *owned;
    BackgroundCommands commands(std::move(owned), queue);
    commands.Run({"0"});  // held by the runner: the others wait behind it
    for (int wait = 0; wait < 500 && runner.Threads().empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(runner.Threads().size(), 1u);
    for (std::size_t i = 0; i < BackgroundCommands::MAX_WAITING; ++i) {
        commands.Run({"0"});
    }
    int refused = 0;
    commands.Run({"7"}, [&](int status) { refused = status; });
    EXPECT_TRUE(TestSupport::DrainUntil(queue, [&] { return refused == -1; }));
    runner.Release();
}

// Quitting while a command hangs (and others wait) neither waits for it nor
// leaves it behind: it is killed and reaped, and no answer comes afterwards.
TEST(BackgroundCommandsTest, QuittingWhileACommandHangsKillsItAndAnswersNothing) {
    TestSupport::HangingCommand hanging;
    platform::MainThreadQueue queue;
    int answers = 0;
    {
        // No time limit of its own that could end the command first.
        BackgroundCommands commands(std::make_unique<platform::SpawnCommandRunner>(3600.0), queue);
        commands.Run({hanging.Path()}, [&](int) { ++answers; });
        commands.Run({hanging.Path()}, [&](int) { ++answers; });
        ASSERT_TRUE(hanging.WaitForStarts(1));
    }
    EXPECT_EQ(hanging.Started().size(), 1u);
    EXPECT_TRUE(hanging.NoneLeft());
    queue.Drain();
    EXPECT_EQ(answers, 0);
}

}  // namespace
