/*
 * Keeps preferences in two maps, the typed values and the file entries that could not be
 * understood, and turns both into the complete text of the file at each change. A setter passes
 * through Set, TextOf, Save and Write: the new text is built and checked first, so memory changes
 * only once the result is known to fit. Save hands the text on at once or parks it for EndHold.
 * The flag mPersistent is settled while the constructor loads the file, and Write does nothing
 * without it.
 */
#include "platform/files/PreferenceStore.h"

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "platform/device/UserNotice.h"
#include "platform/files/FileUtil.h"

namespace platform {

namespace {

// The index is the position of the alternative in PreferenceFile::Value, so these cases must
// follow the order int, float, string; anything past 1 is named a string.
const char* TypeName(const PreferenceFile::Value& value) {
    switch (value.index()) {
        case 0:
            return "an int";
        case 1:
            return "a float";
        default:
            return "a string";
    }
}

std::string Listed(const PreferenceFile::KeptEntries& entries) {
    std::string text;
    for (const auto& [key, entry] : entries) {
        text += (text.empty() ? "" : ", ") + key;
    }
    return text;
}

}  // namespace

PreferenceStore::PreferenceStore(const std::string& folder) {
    if (folder.empty()) {
        return;  // no data folder: values live in memory only
    }
    mPath = folder;
    if (mPath.back() != '/') {
        mPath += '/';
    }
    mPath += FILE_NAME;
    // Set before Load, which takes it back when the file in place must not be overwritten.
    mPersistent = true;
    Load();
}

void PreferenceStore::Load() {
    const auto file = FileUtil::ReadBounded(mPath, MAX_FILE_BYTES);
    switch (file.status) {
        // mPersistent stays true here, so the first setter creates the file.
        case FileUtil::ReadStatus::Missing:
            return;  // a fresh install
        case FileUtil::ReadStatus::Unreadable:
            mPersistent = false;  // it may be fine for someone else: never overwrite it
            UserNotice::Warn(this, "Cannot read the preferences " + mPath + " (" + file.reason +
                                       "): playing on defaults, and settings will not be kept");
            return;
        case FileUtil::ReadStatus::TooLarge:
            SetAside("oversized", file.reason);
            return;
        case FileUtil::ReadStatus::Ok:
            break;
    }
    auto parsed = PreferenceFile::Parse(file.content);
    if (!parsed.readable) {
        SetAside("corrupt", parsed.reason);
        return;
    }
    // There is no return in this branch: the parsed values are taken over although the file has
    // moved, and the next write creates a new file at mPath from them. If the move failed, they
    // are still read, but stay in memory.
    if (parsed.version > PreferenceFile::FORMAT_VERSION) {
        SetAsideNewer(parsed.version);
    }
    mValues = std::move(parsed.values);
    mKept = std::move(parsed.kept);
    if (!mKept.empty()) {
        UserNotice::Warn(this, "Preferences " + mPath + ": unexpected values of " + Listed(mKept) +
                                   " read as their defaults (kept in the file until changed)");
    }
}

void PreferenceStore::SetAside(const std::string& tag, const std::string& reason) {
    // A failed move has already cleared mPersistent, which is what keeps later setters off the
    // file.
    if (!MoveAside(tag)) {
        UserNotice::Warn(this, "Preferences unreadable (" + reason + ") and cannot be moved aside: " + mPath +
                                   " is left as it is, playing on defaults, and settings will not be kept");
        return;
    }
    UserNotice::Warn(this,
                     "Preferences unreadable (" + reason + "), moved to " + mMovedAside + "; using defaults");
}

void PreferenceStore::SetAsideNewer(int version) {
    // A newer game may come back to its file: it is kept whole, and this
    // version saves what it understands in a file of its own.
    const std::string what = "Preferences " + mPath + " come from a newer version of the game (format " +
                             std::to_string(version) + ")";
    if (!MoveAside("newer")) {
        UserNotice::Warn(this, what +
                                   " and cannot be moved aside: the file is left as it is, and settings "
                                   "will not be kept");
        return;
    }
    UserNotice::Warn(this,
                     what + ": kept as " + mMovedAside + "; this version reads what it understands of it");
}

// An empty path from FileUtil means the move failed. Persistence follows that result, because
// saving while the old file is still in place would replace it.
bool PreferenceStore::MoveAside(const std::string& tag) {
    mMovedAside = FileUtil::MoveAside(mPath, tag);
    mPersistent = !mMovedAside.empty();
    return mPersistent;
}

// Looks only in mValues, so a key held in mKept gives the default. The type must match exactly,
// with no conversion: an int 3 read through GetFloat gives the default, not 3.0.
template <class T>
T PreferenceStore::Read(const std::string& key, const T& defaultValue) const {
    const auto it = mValues.find(key);
    if (it == mValues.end()) {
        return defaultValue;
    }
    if (const T* stored = std::get_if<T>(&it->second)) {
        return *stored;
    }
    // insert reports true only the first time a key goes in, which limits the notice to one per
    // key. The set is mutable because reading is const.
    if (mMistypedSaid.insert(key).second) {
        // The default is wrapped in a Value only so that TypeName can name the requested type.
        const PreferenceFile::Value wanted = defaultValue;
        UserNotice::Warn(this, "Preferences " + mPath + ": " + key + " holds " + TypeName(it->second) +
                                   " where " + TypeName(wanted) +
                                   " is read: read as its default (kept in the file until changed)");
    }
    return defaultValue;
}

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    return Read<std::int32_t>(key, defaultValue);
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    return Read<float>(key, defaultValue);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Read<std::string>(key, defaultValue);
}

bool PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    return Set(key, value);
}

bool PreferenceStore::SetFloat(const std::string& key, float value) {
    return Set(key, value);
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
    return Set(key, value);
}

// Works on copies of both maps, so a refused value leaves the store exactly as it was. Once the
// copies are taken over, false means only that the file was not written: the value itself is kept.
bool PreferenceStore::Set(const std::string& key, Value value) {
    PreferenceFile::Values next = mValues;
    next[key] = std::move(value);
    PreferenceFile::KeptEntries kept = mKept;
    kept.erase(key);  // the game's own value replaces what the file held
    const auto text = TextOf(next, kept);
    if (!text) {
        return false;
    }
    mValues = std::move(next);
    mKept = std::move(kept);
    return Save(std::move(*text));
}

// A key found in neither map needs no write and counts as success, even in a store that lives in
// memory. Otherwise the key is erased first and stays erased in memory when the save fails.
bool PreferenceStore::DeleteKey(const std::string& key) {
    if (!mValues.contains(key) && !mKept.contains(key)) {
        return true;
    }
    mValues.erase(key);
    mKept.erase(key);
    auto text = TextOf(mValues, mKept);
    return text && Save(std::move(*text));
}

std::optional<std::string> PreferenceStore::TextOf(const PreferenceFile::Values& values,
                                                   const PreferenceFile::KeptEntries& kept) const {
    auto text = PreferenceFile::Serialize(values, kept);
    // The size limit is the one Load reads with, so that a saved file does not come back as
    // oversized at the next start.
    if (!text || text->size() > MAX_FILE_BYTES) {
        Game::MyLogger::LogError(this, "A preference value the file cannot hold was refused");
        return std::nullopt;
    }
    return text;
}

bool PreferenceStore::Save(std::string text) {
    if (mHolds > 0) {
        // Each text is the whole file, so the latest replaces the one before: after three changes
        // in a hold, only the third text is left, and it contains the first two changes.
        mHeldText = std::move(text);
        return mPersistent;
    }
    return Write(text);
}

void PreferenceStore::EndHold() {
    // With two nested holds the first end lowers the count from 2 to 1 and leaves the text
    // waiting. A hold without changes has no text and writes nothing.
    if (--mHolds > 0 || !mHeldText) {
        return;
    }
    const std::string text = std::move(*mHeldText);
    // Moving the string out leaves the optional engaged, so without this reset the next hold would
    // write again even if nothing had changed.
    mHeldText.reset();
    Write(text);
}

bool PreferenceStore::Write(const std::string& text) {
    if (!mPersistent) {
        return false;
    }
    std::string reason;
    if (FileUtil::WriteAtomically(mPath, text, reason)) {
        mWriteFailing = false;
        return true;
    }
    // Only the first failure of a run is reported: fail, fail, success, fail gives notices for the
    // first and the last. The flag is set before the handler runs, so a failing write made from
    // inside the handler does not report again.
    if (!mWriteFailing) {
        mWriteFailing = true;
        UserNotice::Warn(this,
                         "Cannot save the preferences " + mPath + " (" + reason +
                             "): settings and statistics are kept for now and saved at the next change");
        Game::ActionExtension::Run(mWriteFailed, reason);
    }
    return false;
}

}  // namespace platform
