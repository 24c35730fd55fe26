#include "platform/PreferenceStore.h"

#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "common/core/MyLogger.h"
#include "platform/FileUtil.h"

namespace platform {

namespace {

constexpr int FORMAT_VERSION = 1;

template <class T>
T Read(const std::map<std::string, std::variant<std::int32_t, float, std::string>>& values,
       const std::string& key, const T& defaultValue) {
    const auto it = values.find(key);
    if (it == values.end()) {
        return defaultValue;
    }
    const T* stored = std::get_if<T>(&it->second);
    return stored != nullptr ? *stored : defaultValue;
}

}  // namespace

PreferenceStore::PreferenceStore(const std::string& folder) {
    if (folder.empty()) {
        return;  // no data folder: values live in memory only
    }
    mPath = folder;
    if (!mPath.empty() && mPath.back() != '/') {
        mPath += '/';
    }
    mPath += FILE_NAME;
    Load();
}

void PreferenceStore::Load() {
    const auto text = FileUtil::Read(mPath);
    if (!text) {
        return;  // a fresh install
    }
    try {
        const nlohmann::json document = nlohmann::json::parse(*text);
        const nlohmann::json& values = document.at("values");
        if (!values.is_object()) {
            throw std::runtime_error("\"values\" is not an object");
        }
        std::map<std::string, Value> loaded;
        for (const auto& [key, entry] : values.items()) {
            if (!entry.is_object() || entry.size() != 1) {
                throw std::runtime_error("entry " + key + " is not {type: value}");
            }
            const auto only = entry.begin();
            const std::string& type = only.key();
            const nlohmann::json& value = only.value();
            if (type == "int" && value.is_number_integer()) {
                const auto number = value.get<std::int64_t>();
                if (number < std::numeric_limits<std::int32_t>::min() ||
                    number > std::numeric_limits<std::int32_t>::max()) {
                    throw std::runtime_error("entry " + key + " is out of range");
                }
                loaded[key] = static_cast<std::int32_t>(number);
            } else if (type == "float" && value.is_number()) {
                loaded[key] = value.get<float>();
            } else if (type == "string" && value.is_string()) {
                loaded[key] = value.get<std::string>();
            } else {
                throw std::runtime_error("entry " + key + " has a bad type or value");
            }
        }
        mValues = std::move(loaded);
    } catch (const std::exception& exception) {
        MoveAside(exception.what());
    }
}

void PreferenceStore::MoveAside(const std::string& reason) {
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = mPath + ".corrupt-" + std::to_string(n);
        if (!FileUtil::Exists(aside)) {
            if (std::rename(mPath.c_str(), aside.c_str()) == 0) {
                mMovedAside = aside;
            }
            break;
        }
    }
    Game::MyLogger::LogError(this, [&] {
        return "Preferences unreadable (" + reason + "), moved to " + mMovedAside + "; using defaults";
    });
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
    mValues[key] = value;
    return Save();
}

bool PreferenceStore::SetFloat(const std::string& key, float value) {
    mValues[key] = value;
    return Save();
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
    mValues[key] = value;
    return Save();
}

bool PreferenceStore::DeleteKey(const std::string& key) {
    if (mValues.erase(key) == 0) {
        return true;
    }
    return Save();
}

bool PreferenceStore::Save() const {
    if (mPath.empty()) {
        return false;
    }
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : mValues) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            values[key] = {{"int", *i}};
        } else if (const auto* f = std::get_if<float>(&value)) {
            values[key] = {{"float", *f}};
        } else {
            values[key] = {{"string", std::get<std::string>(value)}};
        }
    }
    const nlohmann::json document = {{"version", FORMAT_VERSION}, {"values", values}};
    try {
        return FileUtil::WriteAtomically(mPath, document.dump(2) + "\n");
    } catch (const std::exception& exception) {  // invalid UTF-8 in a string
        Game::MyLogger::LogException(this, exception);
        return false;
    }
}

}  // namespace platform
