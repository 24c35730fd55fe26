/*
 * Loads libcurl at run time and fills a table of function pointers that stands in for linking
 * against it. Get runs Open on its first call and hands the same answer to each later caller. Open
 * loads the library, looks up the calls, then initialises libcurl, and gives the table out only
 * when all three steps succeed, so callers need to test just the one pointer.
 */
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "common/core/MyLogger.h"

namespace platform {

namespace {

constexpr const char* LIBRARY_FILE = PELLMARA_CURL_LIBRARY;

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    // The pointer type comes from the table's field, so a field's signature must match libcurl's
    // own: dlsym knows only the name.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const CurlLibrary* Open() {
    // RTLD_NOW resolves the library's functions at load, so one that cannot be resolved fails here
    // and not in the middle of a request.
    void* library = dlopen(LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    std::string missing;
    // Static because callers keep its address after Open returns.
    static CurlLibrary curl;
    if (library != nullptr) {
        const struct {
            const char* name;
            bool found;
        } calls[] = {
            {"curl_global_init", Find(library, "curl_global_init", curl.global_init)},
            {"curl_easy_init", Find(library, "curl_easy_init", curl.easy_init)},
            {"curl_easy_setopt", Find(library, "curl_easy_setopt", curl.easy_setopt)},
            {"curl_easy_perform", Find(library, "curl_easy_perform", curl.easy_perform)},
            {"curl_easy_getinfo", Find(library, "curl_easy_getinfo", curl.easy_getinfo)},
            {"curl_easy_cleanup", Find(library, "curl_easy_cleanup", curl.easy_cleanup)},
            {"curl_easy_strerror", Find(library, "curl_easy_strerror", curl.easy_strerror)},
            {"curl_slist_append", Find(library, "curl_slist_append", curl.slist_append)},
            {"curl_slist_free_all", Find(library, "curl_slist_free_all", curl.slist_free_all)},
            {"curl_multi_init", Find(library, "curl_multi_init", curl.multi_init)},
            {"curl_multi_add_handle", Find(library, "curl_multi_add_handle", curl.multi_add_handle)},
            {"curl_multi_remove_handle", Find(library, "curl_multi_remove_handle", curl.multi_remove_handle)},
            {"curl_multi_perform", Find(library, "curl_multi_perform", curl.multi_perform)},
            {"curl_multi_info_read", Find(library, "curl_multi_info_read", curl.multi_info_read)},
            {"curl_multi_poll", Find(library, "curl_multi_poll", curl.multi_poll)},
            {"curl_multi_wakeup", Find(library, "curl_multi_wakeup", curl.multi_wakeup)},
            {"curl_multi_cleanup", Find(library, "curl_multi_cleanup", curl.multi_cleanup)},
            {"curl_getdate", Find(library, "curl_getdate", curl.getdate)},
        };
        // Gathers all the missing names, so one message lists them together, parted by commas.
        for (const auto& call : calls) {
            if (!call.found) {
                missing += std::string(missing.empty() ? "" : ", ") + call.name;
            }
        }
    }
    // The order of these tests matters: global_init is called through the table, so it must come
    // after the check that nothing is missing.
    std::string failure;
    if (library == nullptr) {
        const char* reason = dlerror();
        failure = std::string("cannot open ") + LIBRARY_FILE + (reason ? std::string(": ") + reason : "");
    } else if (!missing.empty()) {
        failure = std::string(LIBRARY_FILE) + " lacks " + missing;
    } else if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        failure = "libcurl could not start";
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "pellmara: the game plays offline: %s\n", failure.c_str());
        Game::MyLogger::LogError(nullptr, "CurlLibrary: " + failure);
        return nullptr;
    }
    // Kept open for the life of the process, as a linked library would be.
    return &curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    // The language runs this initialiser once, and a second thread arriving meanwhile waits for
    // it. A null is remembered too, so a failed open is not tried again.
    static const CurlLibrary* const opened = Open();
    return opened;
}

}  // namespace platform
