/*
 * Passes typed reads and writes to whichever store is installed at that moment, looked up anew on
 * each call. The store is held by pointer and not owned, so it must outlive its installation;
 * StoreScope ties the two together. Booleans go through the integer calls and so share their
 * handling of an absent store.
 */
#include "settings/LocalDataPreferenceManager.h"

#include "common/core/AppInstance.h"
#include "platform/Files.h"

namespace Game {

void LocalDataPreferenceManager::SetStore(platform::PreferenceStore* store) {
    AppInstance<platform::PreferenceStore>::Install(store);
}

platform::PreferenceStore* LocalDataPreferenceManager::Store() {
    return AppInstance<platform::PreferenceStore>::Get();
}

LocalDataPreferenceManager::StoreScope::StoreScope(platform::PreferenceStore& store) : mStore(&store) {
    SetStore(&store);
}

LocalDataPreferenceManager::StoreScope::~StoreScope() {
    // Names the store this scope installed, which is why the pointer is kept.
    AppInstance<platform::PreferenceStore>::Remove(mStore);
}

void LocalDataPreferenceManager::SetString(const std::string& key, const std::string& value) {
    if (auto* store = Store()) {
        store->SetString(key, value);
    }
}

std::string LocalDataPreferenceManager::GetString(const std::string& key, const std::string& defaultValue) {
    auto* store = Store();
    // The default serves twice: the store gets it for its own lookup, and it is the answer when no
    // store is installed.
    return store ? store->GetString(key, defaultValue) : defaultValue;
}

void LocalDataPreferenceManager::SetInt(const std::string& key, std::int32_t value) {
    if (auto* store = Store()) {
        store->SetInt(key, value);
    }
}

std::int32_t LocalDataPreferenceManager::GetInt(const std::string& key, std::int32_t defaultValue) {
    auto* store = Store();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

void LocalDataPreferenceManager::SetFloat(const std::string& key, float value) {
    if (auto* store = Store()) {
        store->SetFloat(key, value);
    }
}

float LocalDataPreferenceManager::GetFloat(const std::string& key, float defaultValue) {
    auto* store = Store();
    return store ? store->GetFloat(key, defaultValue) : defaultValue;
}

void LocalDataPreferenceManager::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

bool LocalDataPreferenceManager::GetBool(const std::string& key, bool defaultValue) {
    // The default travels as 1 or 0, so it survives the comparison; a stored 2 reads as false.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

}  // namespace Game
