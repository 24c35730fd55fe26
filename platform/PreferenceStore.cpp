/*
 * Keeps preferences in a map that the constructor fills from the file, and writes the whole file
 * again on each accepted change. The getters read only the map. Changes pass through TextOf, which
 * refuses what the file cannot hold, and then Write. mPersistent decides whether the disk is
 * written at all: without it values still change in memory, but setters return false.
 */
#include "platform/PreferenceStore.h"

#include "common/core/MyLogger.h"
#include "platform/FileUtil.h"
#include "platform/UserNotice.h"

namespace platform {

namespace {

// Gives the default both for a missing key and for a value stored as another type. Nothing is
// converted: an int 3 read as a float gives the caller's default.
template <class T>
T Read(const PreferenceFile::Values& values, const std::string& key, const T& defaultValue) {
    const auto it = values.find(key);
    if (it == values.end()) {
        return defaultValue;
    }
    const T* stored = std::get_if<T>(&it->second);
    return stored != nullptr ? *stored : defaultValue;
}

std::string Listed(const std::vector<std::string>& keys) {
    std::string text;
    for (const auto& key : keys) {
        // The separator goes before every key but the first: A and B become "A, B".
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
    // "data" and "data/" lead to the same path. back() needs a non-empty string, which the early
    // return guarantees.
    if (mPath.back() != '/') {
        mPath += '/';
    }
    mPath += FILE_NAME;
    // Set before Load, which may clear it again.
    mPersistent = true;
    Load();
}

void PreferenceStore::Load() {
    const auto file = FileUtil::ReadBounded(mPath, MAX_FILE_BYTES);
    switch (file.status) {
        case FileUtil::ReadStatus::Missing:
            return;  // a fresh install
        case FileUtil::ReadStatus::Unreadable:
            mPersistent = false;  // it may be fine for someone else: never overwrite it
            UserNotice::Warn(this, "Cannot read the preferences " + mPath + " (" + file.reason +
                                       "): playing on defaults, and settings will not be kept");
            return;
        case FileUtil::ReadStatus::TooLarge:
            // The store stays persistent if the move works, so the next change writes a new file
            // at the old path.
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
    // Understood entries are kept even when others were ignored. The next save writes only this
    // map, so ignored entries then leave the file.
    mValues = std::move(parsed.values);
    if (!parsed.ignored.empty()) {
        UserNotice::Warn(this, "Preferences " + mPath + ": unexpected values of " + Listed(parsed.ignored) +
                                   " read as their defaults");
    }
}

void PreferenceStore::SetAside(const std::string& tag, const std::string& reason) {
    mMovedAside = FileUtil::MoveAside(mPath, tag);
    // An empty name means the move failed. The file is still at mPath, so saving is turned off to
    // keep it from being overwritten.
    if (mMovedAside.empty()) {
        mPersistent = false;
        UserNotice::Warn(this, "Preferences unreadable (" + reason + ") and cannot be moved aside: " + mPath +
                                   " is left as it is, playing on defaults, and settings will not be kept");
        return;
    }
    UserNotice::Warn(this,
                     "Preferences unreadable (" + reason + "), moved to " + mMovedAside + "; using defaults");
}

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    return Read<std::int32_t>(mValues, key, defaultValue);
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    return Read<float>(mValues, key, defaultValue);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Read<std::string>(mValues, key, defaultValue);
}

bool PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    // The argument's type picks the stored type, so setting an int over a float changes which
    // getter finds the key.
    return Set(key, value);
}

bool PreferenceStore::SetFloat(const std::string& key, float value) {
    return Set(key, value);
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
    return Set(key, value);
}

bool PreferenceStore::Set(const std::string& key, Value value) {
    // The change is made on a copy, so a refused value leaves the current map as it was.
    PreferenceFile::Values next = mValues;
    next[key] = std::move(value);
    const auto text = TextOf(next);
    if (!text) {
        return false;
    }
    // Memory takes the value before the write, so it holds for this run even when the write fails
    // and false is returned.
    mValues = std::move(next);
    return Write(*text);
}

bool PreferenceStore::DeleteKey(const std::string& key) {
    // A key that is not there counts as deleted, without a write, even when the store is not
    // persistent.
    if (!mValues.contains(key)) {
        return true;
    }
    mValues.erase(key);
    const auto text = TextOf(mValues);
    return text && Write(*text);
}

std::optional<std::string> PreferenceStore::TextOf(const PreferenceFile::Values& values) const {
    auto text = PreferenceFile::Serialize(values);
    // The size limit is the one Load reads with, so a saved file is not set aside as oversized at
    // the next start.
    if (!text || text->size() > MAX_FILE_BYTES) {
        Game::MyLogger::LogError(this, "A preference value the file cannot hold was refused");
        return std::nullopt;
    }
    return text;
}

bool PreferenceStore::Write(const std::string& text) const {
    // The flag is tested first, so a store without a usable file never touches the disk.
    return mPersistent && FileUtil::WriteAtomically(mPath, text);
}

}  // namespace platform
