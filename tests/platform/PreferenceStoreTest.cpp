/*
 * Exercises a typed key-value store kept in a JSON file, mostly by writing through one store and
 * reading back through a second one opened on the same folder. Tests that need a particular
 * starting state write that file by hand before they construct the store, since the path of a file
 * moved aside can be asked for right after construction. A LogRecorder that counts load messages
 * is created before the store for the same reason. Forked children act as a reader without
 * privileges and as a writer killed mid-write, while a lowered file size limit plays the part of a
 * full disk.
 */
#include "platform/files/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "platform/files/FileUtil.h"
#include "platform/headless/LogRecorder.h"

namespace platform {
namespace {

TEST(PreferenceStoreTest, AFreshStoreReadsDefaultsAndWritesSurviveANewStore) {
    test::TempFolder folder;
    {
        // The inner scope ends this store before the next one is opened, so what the second reads
        // can have come through the file alone.
        PreferenceStore store(folder.Path());
        EXPECT_EQ(store.GetString("UserName", "Guest"), "Guest");
        EXPECT_EQ(store.GetInt("GamesPlayed", 0), 0);
        // Quotes have to be escaped in JSON and the ë takes two bytes in UTF-8, so a store that
        // pasted the text in raw would leave a file that no longer parses.
        EXPECT_TRUE(store.SetString("UserName", "Zoë \"the\" Ace"));
        EXPECT_TRUE(store.SetInt("GamesPlayed", -7));
        // 1.2 has no exact binary form. The number in the file needs enough digits to narrow back
        // to the very same float, because the comparison below allows no tolerance.
        EXPECT_TRUE(store.SetFloat("Level", 1.2f));
        EXPECT_TRUE(store.SetInt("AutoPass", 0));
    }
    PreferenceStore reloaded(folder.Path());
    EXPECT_EQ(reloaded.GetString("UserName", "Guest"), "Zoë \"the\" Ace");
    EXPECT_EQ(reloaded.GetInt("GamesPlayed", 0), -7);
    EXPECT_EQ(reloaded.GetFloat("Level", 1.0f), 1.2f);  // bit for bit
    EXPECT_EQ(reloaded.GetInt("AutoPass", 1), 0);       // a stored 0 wins over the default
}

// While writes are held the file stays as it was; the outermost hold's end
// writes every change made meanwhile, a deletion and a refusal included.
TEST(PreferenceStoreTest, HeldWritesReachTheFileOnceTheOutermostHoldEnds) {
    test::TempFolder folder;
    PreferenceStore store(folder.Path());
    ASSERT_TRUE(store.SetInt("AutoPass", 1));
    // Opens a new store on each call, so it shows what is on disk at that moment and not what
    // `store` holds in memory.
    const auto fileNow = [&] { return PreferenceStore(folder.Path()); };
    {
        // Holds nest. AutoPass was written before this one began, so the file keeps saying 1 until
        // `outer` is destroyed.
        const PreferenceStore::WriteHold outer(store);
        EXPECT_TRUE(store.SetInt("GamesPlayed", 3));
        {
            const PreferenceStore::WriteHold inner(store);
            EXPECT_TRUE(store.SetString("UserName", "Ada"));
            EXPECT_TRUE(store.DeleteKey("AutoPass"));
            // A refusal is reported at once even under a hold, while the accepted changes around
            // it return true although nothing has reached the file yet.
            EXPECT_FALSE(store.SetFloat("Level", std::numeric_limits<float>::infinity()));
        }
        EXPECT_EQ(store.GetString("UserName", "Guest"), "Ada");  // the store answers at once
        // The inner hold has already ended here. GamesPlayed still missing and AutoPass still 1
        // show that its end wrote nothing while the outer one lives.
        EXPECT_EQ(fileNow().GetInt("GamesPlayed", 0), 0);
        EXPECT_EQ(fileNow().GetInt("AutoPass", 0), 1);
    }
    const PreferenceStore written = fileNow();
    EXPECT_EQ(written.GetInt("GamesPlayed", 0), 3);
    EXPECT_EQ(written.GetString("UserName", "Guest"), "Ada");
    // HasKey tells a deleted key from one stored with the default's value, which GetInt could not.
    EXPECT_FALSE(written.HasKey("AutoPass"));
    EXPECT_FALSE(written.HasKey("Level"));
}

// A getter of another type gives back the caller's default and converts nothing: the int 3 is read
// neither as 3.0f nor as "3". The defaults here differ from what a conversion would give, so one
// could not slip through.
TEST(PreferenceStoreTest, AKeyKeepsTheTypeItWasWrittenWith) {
    test::TempFolder folder;
    PreferenceStore store(folder.Path());
    store.SetInt("GamesPlayed", 3);
    EXPECT_EQ(store.GetFloat("GamesPlayed", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("GamesPlayed", "none"), "none");
    store.SetString("GamesPlayed", "three");  // a new write sets the new type
    PreferenceStore reloaded(folder.Path());
    // The string took the place of the int under this key, so the earlier 3 must not come back
    // after a reload.
    EXPECT_EQ(reloaded.GetInt("GamesPlayed", -1), -1);
    EXPECT_EQ(reloaded.GetString("GamesPlayed", ""), "three");
}

TEST(PreferenceStoreTest, ACorruptFileIsMovedAsideAndDefaultsAreRead) {
    // The texts fail at different stages. Some do not parse, while {"version": 1, "values": [1]}
    // and [1, 2, 3] are valid JSON with an array where an object is needed. Both kinds have to end
    // up as a corrupt file.
    const char* corrupt[] = {
        "",
        "{\"values\": {\"UserName\": {\"string\": \"Mia\"}",  // cut off
        "{\"version\": 1, \"values\": [1]}",
        "[1, 2, 3]",
        "\x89PNG garbage",
    };
    for (const char* content : corrupt) {
        SCOPED_TRACE(content);
        test::TempFolder folder;
        test::WriteFile(folder / PreferenceStore::FILE_NAME, content);
        // Takes the first number beforehand, so the store has to count on to corrupt-2 instead of
        // replacing this file.
        test::WriteFile(folder / "preferences.json.corrupt-1", "an older casualty");
        LogRecorder logs;
        PreferenceStore store(folder.Path());
        EXPECT_EQ(store.GetInt("GamesPlayed", 0), 0);
        EXPECT_EQ(store.MovedAsidePath(), folder / "preferences.json.corrupt-2");
        // Compared byte for byte, so that whatever can still be rescued by hand from the damaged
        // text is there.
        EXPECT_EQ(FileUtil::Read(store.MovedAsidePath()), std::optional<std::string>(content));
        // The usual name is free after the move. The SetInt below then creates a new file there,
        // and the last line reads it back.
        EXPECT_FALSE(FileUtil::Exists(folder / PreferenceStore::FILE_NAME));
        EXPECT_TRUE(logs.Contains("Preferences unreadable"));
        store.SetInt("GamesPlayed", 1);
        EXPECT_EQ(PreferenceStore(folder.Path()).GetInt("GamesPlayed", 0), 1);
    }
}

// The entries of `file`'s "values" object, as JSON.
nlohmann::json EntriesIn(const std::string& file) {
    // If Read gives nothing, the text falls back to {} and the result is a null JSON. Text that
    // does not parse becomes a discarded value instead of an exception, but value() then throws
    // because that is no object, so a broken file still fails the calling test.
    return nlohmann::json::parse(FileUtil::Read(file).value_or("{}"), nullptr, false)
        .value("values", nlohmann::json());
}

// One entry the store does not understand costs that entry only: it reads as
// its default, every other entry loads, it is said once, and it stays in the
// file as it was until the game writes that key.
TEST(PreferenceStoreTest, AnUnexpectedEntryReadsAsItsDefaultAndStaysUntilItsKeyIsWritten) {
    // Each entry is valid JSON, so the file as a whole parses and the fault lies in the entry
    // alone. The limits are met closely: -2147483649 is one below the smallest 32-bit int,
    // 18446744073709551615 is 2^64 - 1 and would turn into -1 in a signed 64-bit cast, and 1e39
    // lies above the largest float, about 3.4e38, so that narrowing it could give infinity.
    const struct {
        const char* entry;
        const char* why;
    } unexpected[] = {
        {"{\"bool\": false}", "a type the store never writes"},
        {"{\"int\": 1.0}", "an integer written as a float"},
        {"{\"int\": \"1\"}", "an integer written as text"},
        {"{\"int\": 99999999999}", "beyond 32 bits"},
        {"{\"int\": -2147483649}", "below 32 bits"},
        {"{\"int\": 18446744073709551615}", "beyond 64 bits signed: not -1"},
        {"{\"float\": 1e39}", "beyond float range: not infinity"},
        {"{\"float\": -1e39}", "beyond float range: not -infinity"},
        {"{\"float\": true}", "a float written as a boolean"},
        {"{\"string\": 3}", "text written as a number"},
        {"{\"int\": 1, \"float\": 1}", "two values"},
        {"{\"list\": [1, {\"deep\": null}]}", "a shape of a later version"},
        {"{}", "no value"},
        {"1", "no type"},
        {"null", "nothing"},
    };
    for (const auto& bad : unexpected) {
        SCOPED_TRACE(bad.why);
        test::TempFolder folder;
        const std::string file = folder / PreferenceStore::FILE_NAME;
        // The same bad entry goes under two keys with different fates: GamesPlayed is overwritten
        // later, Odd is left alone until it is deleted. Level is the healthy neighbour that has to
        // load regardless.
        test::WriteFile(file, std::string("{\"version\": 1, \"values\": {\"GamesPlayed\": ") + bad.entry +
                                  ", \"Odd\": " + bad.entry + ", \"Level\": {\"float\": 3.5}}}");
        // Kept as parsed JSON, so the comparisons below look at the value and not at spacing or
        // key order.
        const nlohmann::json entry = nlohmann::json::parse(bad.entry);
        LogRecorder logs;
        PreferenceStore store(folder.Path());
        EXPECT_EQ(store.GetInt("GamesPlayed", 0), 0);
        EXPECT_EQ(store.GetFloat("Level", 1.0f), 3.5f);
        // Odd is read as int, float and string, since an entry such as {"int": 1, "float": 1}
        // could pass for more than one of them.
        EXPECT_EQ(store.GetInt("Odd", 7), 7);
        EXPECT_EQ(store.GetFloat("Odd", 7.0f), 7.0f);
        EXPECT_EQ(store.GetString("Odd", "seven"), "seven");
        EXPECT_TRUE(store.MovedAsidePath().empty());
        // One message names both keys, and the five reads before this line have not added another.
        EXPECT_EQ(logs.Count("unexpected values of GamesPlayed, Odd"), 1) << "the player is told which";

        // Saving an unrelated key rewrites the file. That is the moment at which an entry the
        // store could not understand would get lost if it were not carried along.
        EXPECT_TRUE(store.SetInt("GamesWon", 1));
        EXPECT_EQ(EntriesIn(file).value("Odd", nlohmann::json()), entry) << "kept as it was";
        EXPECT_EQ(EntriesIn(file).value("GamesPlayed", nlohmann::json()), entry);
        EXPECT_TRUE(store.SetInt("GamesPlayed", 1));  // the game's own value replaces it
        EXPECT_EQ(EntriesIn(file).value("Odd", nlohmann::json()), entry);
        EXPECT_EQ(logs.Count("unexpected values"), 1) << "said once";

        PreferenceStore reloaded(folder.Path());
        EXPECT_TRUE(reloaded.MovedAsidePath().empty());
        EXPECT_EQ(reloaded.GetInt("GamesPlayed", 0), 1);
        EXPECT_EQ(reloaded.GetFloat("Level", 1.0f), 3.5f);
        EXPECT_EQ(reloaded.GetInt("GamesWon", 0), 1);
        EXPECT_EQ(reloaded.GetInt("Odd", 7), 7);
        // DeleteKey has to reach entries that were kept without being understood, or this one
        // would stay in the file until some value was written to its key.
        EXPECT_TRUE(reloaded.DeleteKey("Odd"));
        EXPECT_FALSE(EntriesIn(file).contains("Odd"));
    }
}

// "GamesPlayed" holding text (a file edited by hand) reads as 0, is said once,
// and stays as it was until the game counts a game.
TEST(PreferenceStoreTest, AValueReadAsAnotherTypeIsSaidOnceAndKeptUntilItsKeyIsWritten) {
    test::TempFolder folder;
    const std::string file = folder / PreferenceStore::FILE_NAME;
    // Both entries are well formed, so loading has nothing to object to. The mismatch shows when a
    // getter asks for another type.
    test::WriteFile(file,
                    "{\"version\": 1, \"values\": {\"GamesPlayed\": {\"string\": \"7\"}, "
                    "\"Level\": {\"int\": 2}}}");
    LogRecorder logs;
    PreferenceStore store(folder.Path());
    EXPECT_EQ(store.GetInt("GamesPlayed", 0), 0);
    // The repeated read is there for the count below, which must stay at one.
    EXPECT_EQ(store.GetInt("GamesPlayed", 0), 0);
    // The stored int 2 is not widened to 2.0f; the default 1.0f comes back.
    EXPECT_EQ(store.GetFloat("Level", 1.0f), 1.0f);
    EXPECT_EQ(logs.Count("GamesPlayed holds a string where an int is read"), 1);
    EXPECT_EQ(logs.Count("Level holds an int where a float is read"), 1);

    EXPECT_TRUE(store.SetInt("GamesWon", 1));
    // A braced list of pairs that start with a string builds a JSON object, so this compares with
    // {"string": "7"}.
    EXPECT_EQ(EntriesIn(file)["GamesPlayed"], nlohmann::json({{"string", "7"}}));
    // The text "7" is not taken for a number, so the read gives the default 0 and the sum stored
    // is 1, not 8.
    EXPECT_TRUE(store.SetInt("GamesPlayed", store.GetInt("GamesPlayed", 0) + 1));
    EXPECT_EQ(EntriesIn(file)["GamesPlayed"], nlohmann::json({{"int", 1}}));
    EXPECT_EQ(logs.Count("GamesPlayed holds"), 1);
}

// A file a newer version of the game wrote is that version's to read again:
// it is kept aside whole, and this version plays on what it understands of it.
TEST(PreferenceStoreTest, AFileOfANewerVersionIsKeptAsideAndWhatIsUnderstoodIsRead) {
    // 4294967296 is 2^32. Cut down to 32 bits it would become 0 and the file would pass for one of
    // an older version, so the number has to be judged at full width.
    for (const char* version : {"2", "99", "4294967296"}) {
        SCOPED_TRACE(version);
        test::TempFolder folder;
        const std::string file = folder / PreferenceStore::FILE_NAME;
        // Level carries a type name this store does not know and "history" is a member outside
        // "values", so the copy set aside can match only if the original text is kept and not
        // written anew from what was understood.
        const std::string newer = std::string("{\"version\": ") + version +
                                  ", \"values\": {\"GamesPlayed\": {\"int\": 42}, "
                                  "\"Level\": {\"double\": 3.5}}, \"history\": [1, 2]}";
        test::WriteFile(file, newer);
        test::WriteFile(folder / "preferences.json.newer-1", "an older one");
        LogRecorder logs;
        PreferenceStore store(folder.Path());
        EXPECT_EQ(store.MovedAsidePath(), folder / "preferences.json.newer-2");
        EXPECT_EQ(FileUtil::Read(store.MovedAsidePath()), std::optional<std::string>(newer));
        EXPECT_EQ(logs.Count("newer version of the game"), 1);
        EXPECT_TRUE(logs.Contains(store.MovedAsidePath()));
        EXPECT_EQ(store.GetInt("GamesPlayed", 0), 42);
        // {"double": 3.5} is not read as a float, so Level falls back to its default although
        // GamesPlayed of the same file loads.
        EXPECT_EQ(store.GetFloat("Level", 1.0f), 1.0f);

        // The write goes to the usual file name. The copy set aside must not change with it.
        EXPECT_TRUE(store.SetInt("GamesPlayed", 43));
        EXPECT_EQ(FileUtil::Read(store.MovedAsidePath()), std::optional<std::string>(newer));
        const nlohmann::json saved = nlohmann::json::parse(FileUtil::Read(file).value_or(""), nullptr, false);
        // What is saved now carries this store's own version. The Level entry is still passed on
        // as it was found, under the same rule as for unexpected entries in a file of the current
        // version.
        EXPECT_EQ(saved.value("version", 0), 1);
        EXPECT_EQ(saved["values"]["GamesPlayed"], nlohmann::json({{"int", 43}}));
        EXPECT_EQ(saved["values"]["Level"], nlohmann::json({{"double", 3.5}}));
    }
    // Files of this version or of none are this version's own.
    for (const char* version : {"1", "0", "-3", "\"2\""}) {
        SCOPED_TRACE(version);
        test::TempFolder folder;
        test::WriteFile(
            folder / PreferenceStore::FILE_NAME,
            std::string("{\"version\": ") + version + ", \"values\": {\"GamesPlayed\": {\"int\": 4}}}");
        PreferenceStore store(folder.Path());
        EXPECT_TRUE(store.MovedAsidePath().empty());
        EXPECT_EQ(store.GetInt("GamesPlayed", 0), 4);
    }
}

// A refused write returns false and leaves the key as it was: Level keeps the earlier 1.5f and
// UserName stays unset. The refusal must not block later writes either, which is what SetInt and
// the reload check.
TEST(PreferenceStoreTest, AValueTheFileCannotHoldIsRefusedAndTheOthersAreStillSaved) {
    test::TempFolder folder;
    PreferenceStore store(folder.Path());
    EXPECT_TRUE(store.SetFloat("Level", 1.5f));
    EXPECT_FALSE(store.SetFloat("Level", std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(store.SetFloat("Level", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(store.SetString("UserName", "\xff\xfe"));  // not UTF-8
    // The value alone is as long as the whole file may be, so with its key and braces the file
    // would exceed the limit and be set aside as oversized at the next start.
    EXPECT_FALSE(store.SetString("UserName", std::string(PreferenceStore::MAX_FILE_BYTES, 'x')));
    EXPECT_EQ(store.GetFloat("Level", 1.0f), 1.5f);
    EXPECT_EQ(store.GetString("UserName", "Guest"), "Guest");
    EXPECT_TRUE(store.SetInt("GamesPlayed", 3));
    // The two ends of the float range mark where refusal must stop. The largest float is still
    // accepted, and denorm_min, about 1.4e-45, must come back from its decimal text without being
    // rounded to zero.
    EXPECT_TRUE(store.SetFloat("Edge", std::numeric_limits<float>::max()));
    EXPECT_TRUE(store.SetFloat("Tiny", std::numeric_limits<float>::denorm_min()));

    PreferenceStore reloaded(folder.Path());
    EXPECT_TRUE(reloaded.MovedAsidePath().empty());
    EXPECT_EQ(reloaded.GetInt("GamesPlayed", 0), 3);
    EXPECT_EQ(reloaded.GetFloat("Level", 1.0f), 1.5f);
    EXPECT_EQ(reloaded.GetFloat("Edge", 0.0f), std::numeric_limits<float>::max());
    EXPECT_EQ(reloaded.GetFloat("Tiny", 0.0f), std::numeric_limits<float>::denorm_min());
}

// Aside-files are the player's only copy of what was lost: none replaces another.
TEST(PreferenceStoreTest, AsideFilesNeverReplaceOneAnother) {
    test::TempFolder folder;
    // Fills the numbers 1 to 999, so the search has to go on to a fourth digit. Every file holds
    // its own number as text, which would give away one that had been replaced.
    for (int n = 1; n <= 999; ++n) {
        test::WriteFile(folder / ("preferences.json.corrupt-" + std::to_string(n)), std::to_string(n));
    }
    test::WriteFile(folder / PreferenceStore::FILE_NAME, "not json");
    PreferenceStore store(folder.Path());
    EXPECT_EQ(store.MovedAsidePath(), folder / "preferences.json.corrupt-1000");
    EXPECT_EQ(FileUtil::Read(folder / "preferences.json.corrupt-1000"),
              std::optional<std::string>("not json"));
    EXPECT_EQ(FileUtil::Read(folder / "preferences.json.corrupt-999"), std::optional<std::string>("999"));
    EXPECT_EQ(FileUtil::Read(folder / "preferences.json.corrupt-1"), std::optional<std::string>("1"));
}

TEST(PreferenceStoreTest, AnOversizedFileIsKeptAsideAndNotLoaded) {
    test::TempFolder folder;
    const std::string file = folder / PreferenceStore::FILE_NAME;
    // Apart from its length this is a valid file with GamesPlayed at 5. Reading 0 below therefore
    // shows that the size alone kept it from being loaded.
    const std::string huge =
        "{\"version\": 1, \"values\": {\"GamesPlayed\": {\"int\": 5}, \"Padding\": {\"string\": \"" +
        std::string(2 * PreferenceStore::MAX_FILE_BYTES, 'x') + "\"}}}";
    test::WriteFile(file, huge);
    LogRecorder logs;
    PreferenceStore store(folder.Path());
    EXPECT_EQ(store.GetInt("GamesPlayed", 0), 0);
    EXPECT_EQ(store.MovedAsidePath(), folder / "preferences.json.oversized-1");
    EXPECT_EQ(FileUtil::Read(store.MovedAsidePath()), std::optional<std::string>(huge));
    EXPECT_TRUE(logs.Contains("moved to"));
    EXPECT_TRUE(store.SetInt("GamesPlayed", 1));
    // The new file begins from nothing: had the padding been carried over, it would be far longer
    // than 1000 bytes.
    EXPECT_LT(FileUtil::Read(file).value_or("").size(), 1000u);
}

// Runs `check` in a child process that cannot read files only root may read,
// and expects it to return true.
void ExpectAsUnprivileged(const std::function<bool()>& check) {
    // The child reports through its exit status, because a failed EXPECT inside it would not reach
    // the parent's test result. It leaves with _exit, so it neither runs on into the rest of the
    // test nor flushes output buffers inherited from the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to be changed first: once setuid has given up root, setgid would be
        // refused. Status 3 tells a failed switch from a failed check, which gives 1.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(3);
        }
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // WEXITSTATUS has a meaning only after a normal exit, so a child ended by a signal is sorted
    // out first and counts as a failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// A file the store cannot read may be perfectly good for someone else (or
// later): it is never moved or overwritten, and the game runs on in memory.
TEST(PreferenceStoreTest, AFileThatCannotBeReadIsLeftUntouched) {
    test::TempFolder folder;
    const std::string file = folder / PreferenceStore::FILE_NAME;
    const std::string good = "{\"version\": 1, \"values\": {\"GamesPlayed\": {\"int\": 12}}}";
    test::WriteFile(file, good);
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);  // the unprivileged child may write beside it
    // Root reads files whatever their mode. Run as root, the test relies on the child switching
    // user, for whom 0600 is closed; run as an ordinary user, the child stays the owner, so the
    // mode itself must shut it out.
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(file.c_str(), 0), 0);
    }
    ExpectAsUnprivileged([&] {
        PreferenceStore store(folder.Path());
        // The order matters: SetInt has to run before GetInt. It returns false because nothing can
        // be saved, yet the 1 is kept in memory, and the file's 12 is not seen.
        const bool runsInMemory =
            !store.Persistent() && !store.SetInt("GamesPlayed", 1) && store.GetInt("GamesPlayed", 0) == 1;
        return runsInMemory && store.MovedAsidePath().empty();
    });
    // Opens the file again for the parent, which may be the ordinary user who has just lost access
    // to it.
    chmod(file.c_str(), 0600);
    EXPECT_EQ(FileUtil::Read(file), std::optional<std::string>(good));
    EXPECT_FALSE(FileUtil::Exists(folder / "preferences.json.corrupt-1"));

    // A folder where the file should be is not ours to move either.
    test::TempFolder other;
    test::WriteFile(other / "preferences.json/keep", "x");
    LogRecorder logs;
    PreferenceStore store(other.Path());
    EXPECT_FALSE(store.SetInt("GamesPlayed", 1));
    EXPECT_EQ(store.GetInt("GamesPlayed", 0), 1);
    EXPECT_EQ(FileUtil::Read(other / "preferences.json/keep"), std::optional<std::string>("x"));
    EXPECT_TRUE(logs.Contains("Cannot read the preferences"));
}

// Whatever moment the kill hits, the file must hold one complete state, either the one before the
// interrupted write or the one after it.
TEST(PreferenceStoreTest, AWriterKilledMidWriteLeavesAReadableFile) {
    test::TempFolder folder;
    const std::string file = folder / PreferenceStore::FILE_NAME;
    for (int round = 0; round < 3; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PreferenceStore store(folder.Path());
            const std::string padding(4096, 'x');  // long writes widen the window for a kill
            // The loop has no end of its own; the parent's SIGKILL ends it. Counter begins at 1 in
            // every round.
            for (std::int32_t i = 1;; ++i) {
                store.SetInt("Counter", i);
                store.SetString("Padding", padding + std::to_string(i));
            }
        }
        // Let the writer get going, then kill it wherever it is.
        while (!FileUtil::Exists(file)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // From the second round on the file already exists and the loop above ends at once, so
        // this pause is what gives the writer time. It lasts 20, 35 and 50 ms, which moves the
        // kill to different points.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 15 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Makes sure the child was still running when the signal came and had not ended by itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        PreferenceStore reloaded(folder.Path());
        EXPECT_TRUE(reloaded.MovedAsidePath().empty()) << "the file was torn";
        EXPECT_GT(reloaded.GetInt("Counter", 0), 0);
    }
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// While it lives, no file of this process can grow past `bytes`: a write
// beyond fails as on a full disk (EFBIG in place of ENOSPC, SIGXFSZ ignored).
class FileSizeLimit {
public:
    // The signal has to be ignored before the limit drops, since by default SIGXFSZ ends the
    // process. Only the soft limit is lowered: a process without privileges may raise that again
    // up to the hard limit, which the destructor depends on. The limit holds for the whole
    // process, so an object of this class should live briefly.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &mBefore);
        mHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mBefore;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() {
        // The limit goes back up before the handler returns, so no write can meet the low limit
        // while the signal would end the process.
        setrlimit(RLIMIT_FSIZE, &mBefore);
        signal(SIGXFSZ, mHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit mBefore{};
    sighandler_t mHandler = SIG_DFL;
};

// A disk that fills during play: the writes that fail are said once, on the
// first failure, and the values stay in memory until a write succeeds.
TEST(PreferenceStoreTest, AWriteThatFailsIsSaidOnceAndItsValueIsSavedByTheNextWrite) {
    test::TempFolder folder;
    const std::string file = folder / PreferenceStore::FILE_NAME;
    PreferenceStore store(folder.Path());
    std::vector<std::string> failures;
    store.SetWriteFailureHandler([&](const std::string& reason) { failures.push_back(reason); });
    ASSERT_TRUE(store.SetInt("GamesPlayed", 3));
    const std::optional<std::string> before = FileUtil::Read(file);

    LogRecorder logs;
    {
        // Sixteen bytes are too few for any preferences file: even {"version":1,"values":{}} takes
        // 25.
        const FileSizeLimit full(16);
        for (std::int32_t played = 4; played <= 5; ++played) {
            EXPECT_FALSE(store.SetInt("GamesPlayed", played));
        }
        EXPECT_FALSE(store.SetFloat("Level", 1.5f));
    }
    // Three writes failed, but the handler heard of the first alone. The text is the system's
    // message for EFBIG.
    EXPECT_EQ(failures, std::vector<std::string>{"File too large"});
    EXPECT_EQ(logs.Count("Cannot save the preferences " + file + " (File too large)"), 1) << "said once";
    EXPECT_EQ(store.GetInt("GamesPlayed", 0), 5);
    EXPECT_EQ(store.GetFloat("Level", 1.0f), 1.5f);
    EXPECT_EQ(FileUtil::Read(file), before) << "the last good file is still there";
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{PreferenceStore::FILE_NAME})
        << "no temporary is left behind";

    // A write saves the whole state and not just the key being set, so the Level that failed
    // earlier reaches the file with this one.
    EXPECT_TRUE(store.SetInt("GamesPlayed", 6));  // room again
    PreferenceStore reloaded(folder.Path());
    EXPECT_EQ(reloaded.GetInt("GamesPlayed", 0), 6);
    EXPECT_EQ(reloaded.GetFloat("Level", 1.0f), 1.5f) << "what failed is saved with the next write";

    // A new failure after a success is said again.
    test::TempFolder other;
    PreferenceStore again(other.Path());
    again.SetWriteFailureHandler([&](const std::string& reason) { failures.push_back(reason); });
    // Put there after the store was opened, so loading finds nothing wrong and the failure comes
    // from the write itself.
    std::filesystem::create_directory(other / PreferenceStore::FILE_NAME);  // what rename cannot replace
    EXPECT_FALSE(again.SetInt("GamesPlayed", 1));
    EXPECT_FALSE(again.SetInt("GamesPlayed", 2));
    std::filesystem::remove(other / PreferenceStore::FILE_NAME);
    EXPECT_TRUE(again.SetInt("GamesPlayed", 3));
    std::filesystem::remove(other / PreferenceStore::FILE_NAME);
    std::filesystem::create_directory(other / PreferenceStore::FILE_NAME);
    EXPECT_FALSE(again.SetInt("GamesPlayed", 4));
    // One failure from the size limit, one for the values 1 and 2 together, and one for 4, because
    // the success of 3 in between ended the earlier run of failures. Both stores report into the
    // same list.
    EXPECT_EQ(failures.size(), 3u);
    EXPECT_EQ(logs.Count("Cannot save the preferences"), 3);
}

TEST(PreferenceStoreTest, WithoutADataFolderValuesLiveInMemoryOnly) {
    PreferenceStore store("");
    // False means here that the value was not saved, not that it was refused; the next line still
    // finds it.
    EXPECT_FALSE(store.SetInt("GamesPlayed", 2));
    EXPECT_EQ(store.GetInt("GamesPlayed", 0), 2);
}

}  // namespace
}  // namespace platform
