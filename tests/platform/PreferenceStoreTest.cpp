#include "platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "TestSupport.h"
#include "platform/FileUtil.h"
#include "platform/headless/LogRecorder.h"

namespace platform {
namespace {

TEST(PreferenceStoreTest, AFreshStoreReadsDefaultsAndWritesSurviveANewStore) {
    test::TempFolder folder;
    {
        PreferenceStore store(folder.Path());
        EXPECT_EQ(store.GetString("UserName", "Guest"), "Guest");
        EXPECT_EQ(store.GetInt("GamesPlayed", 0), 0);
        EXPECT_TRUE(store.SetString("UserName", "Zoë \"the\" Ace"));
        EXPECT_TRUE(store.SetInt("GamesPlayed", -7));
        EXPECT_TRUE(store.SetFloat("Level", 1.2f));
        EXPECT_TRUE(store.SetInt("AutoPass", 0));
    }
    PreferenceStore reloaded(folder.Path());
    EXPECT_EQ(reloaded.GetString("UserName", "Guest"), "Zoë \"the\" Ace");
    EXPECT_EQ(reloaded.GetInt("GamesPlayed", 0), -7);
    EXPECT_EQ(reloaded.GetFloat("Level", 1.0f), 1.2f);  // bit for bit
    EXPECT_EQ(reloaded.GetInt("AutoPass", 1), 0);       // a stored 0 wins over the default
}

TEST(PreferenceStoreTest, AKeyKeepsTheTypeItWasWrittenWith) {
    test::TempFolder folder;
    PreferenceStore store(folder.Path());
    store.SetInt("GamesPlayed", 3);
    EXPECT_EQ(store.GetFloat("GamesPlayed", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("GamesPlayed", "none"), "none");
    store.SetString("GamesPlayed", "three");  // a new write sets the new type
    PreferenceStore reloaded(folder.Path());
    EXPECT_EQ(reloaded.GetInt("GamesPlayed", -1), -1);
    EXPECT_EQ(reloaded.GetString("GamesPlayed", ""), "three");
}

TEST(PreferenceStoreTest, ACorruptFileIsMovedAsideAndDefaultsAreRead) {
    const char* corrupt[] = {
        "",
        "{\"values\": {\"UserName\": {\"string\": \"Mia\"}",  // cut off
        "{\"version\": 1, \"values\": {\"GamesPlayed\": {\"int\": \"3\"}}}",
        "{\"version\": 1, \"values\": {\"GamesPlayed\": {\"int\": 99999999999}}}",
        "[1, 2, 3]",
        "\x89PNG garbage",
    };
    for (const char* content : corrupt) {
        SCOPED_TRACE(content);
        test::TempFolder folder;
        test::WriteFile(folder / PreferenceStore::FILE_NAME, content);
        test::WriteFile(folder / "preferences.json.corrupt-1", "an older casualty");
        LogRecorder logs;
        PreferenceStore store(folder.Path());
        EXPECT_EQ(store.GetInt("GamesPlayed", 0), 0);
        EXPECT_EQ(store.MovedAsidePath(), folder / "preferences.json.corrupt-2");
        EXPECT_EQ(FileUtil::Read(store.MovedAsidePath()), std::optional<std::string>(content));
        EXPECT_FALSE(FileUtil::Exists(folder / PreferenceStore::FILE_NAME));
        EXPECT_TRUE(logs.Contains("Preferences unreadable"));
        store.SetInt("GamesPlayed", 1);
        EXPECT_EQ(PreferenceStore(folder.Path()).GetInt("GamesPlayed", 0), 1);
    }
}

TEST(PreferenceStoreTest, AWriterKilledMidWriteLeavesAReadableFile) {
    test::TempFolder folder;
    const std::string file = folder / PreferenceStore::FILE_NAME;
    for (int round = 0; round < 3; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PreferenceStore store(folder.Path());
            const std::string padding(4096, 'x');  // long writes widen the window for a kill
            for (std::int32_t i = 1;; ++i) {
                store.SetInt("Counter", i);
                store.SetString("Padding", padding + std::to_string(i));
            }
        }
        // Let the writer get going, then kill it wherever it is.
        while (!FileUtil::Exists(file)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 15 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        PreferenceStore reloaded(folder.Path());
        EXPECT_TRUE(reloaded.MovedAsidePath().empty()) << "the file was torn";
        EXPECT_GT(reloaded.GetInt("Counter", 0), 0);
    }
}

TEST(PreferenceStoreTest, WithoutADataFolderValuesLiveInMemoryOnly) {
    PreferenceStore store("");
    EXPECT_FALSE(store.SetInt("GamesPlayed", 2));
    EXPECT_EQ(store.GetInt("GamesPlayed", 0), 2);
}

}  // namespace
}  // namespace platform
