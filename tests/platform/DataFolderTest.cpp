#include "platform/files/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/files/FileUtil.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/LogRecorder.h"

namespace platform {
namespace {

// The id of a process that has ended.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

// A save killed between writing its temporary and renaming it leaves the
// temporary behind; the next start removes it, but not one a running process
// is still writing, nor anything else in the folder.
TEST(DataFolderTest, TheTemporariesOfKilledSavesAreRemovedAtStart) {
    test::TempFolder folder;
    const std::string dead = std::to_string(EndedProcess());
    const std::string running = std::to_string(getppid());
    const char* kept[] = {"analytics.jsonl", "notes.tmp-abc", "preferences.json.tmp-", "x.tmp-12a"};
    for (const char* name : kept) {
        test::WriteFile(folder / name, "keep");
    }
    test::WriteFile(folder / ("preferences.json.tmp-" + running), "in progress");
    test::WriteFile(folder / ("preferences.json.tmp-" + dead), "{\"version\": 1");
    test::WriteFile(folder / ("device-id.tmp-" + dead), "0123");
    test::WriteFile(folder / ("device-id.tmp-" + std::to_string(getpid())), "0123");

    HeadlessDriver driver;
    EXPECT_EQ(DataFolder::Resolve(driver, folder.Path()), folder.Path());
    EXPECT_FALSE(FileUtil::Exists(folder / ("preferences.json.tmp-" + dead)));
    EXPECT_FALSE(FileUtil::Exists(folder / ("device-id.tmp-" + dead)));
    EXPECT_FALSE(FileUtil::Exists(folder / ("device-id.tmp-" + std::to_string(getpid()))));
    EXPECT_TRUE(FileUtil::Exists(folder / ("preferences.json.tmp-" + running)));
    for (const char* name : kept) {
        EXPECT_TRUE(FileUtil::Exists(folder / name)) << name;
    }
}

// Settings that will not be kept are said, once, and the game runs on.
TEST(DataFolderTest, AFolderThatCannotBeWrittenIsRefusedWithAWarning) {
    test::TempFolder temp;
    test::WriteFile(temp / "a-file", "x");
    const std::string unusable[] = {"/proc", temp / "a-file", temp / "a-file/below"};
    for (const std::string& folder : unusable) {
        SCOPED_TRACE(folder);
        LogRecorder logs;
        HeadlessDriver driver;
        EXPECT_EQ(DataFolder::Resolve(driver, folder), "");
        EXPECT_EQ(logs.Count("will not be kept"), 1);
    }
}

}  // namespace
}  // namespace platform
