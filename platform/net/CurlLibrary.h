#pragma once

#include <curl/curl.h>

namespace platform {

// libcurl, opened the first time the game goes online: an offline game never
// loads the network stack (libcurl and the two dozen libraries under it), and
// an online one loads it on the HTTP worker, away from the first frame. Only
// the calls the engine makes are looked up.
struct CurlLibrary {
    CURLcode (*global_init)(long flags) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...) = nullptr;
    CURLcode (*easy_perform)(CURL* handle) = nullptr;
    CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...) = nullptr;
    void (*easy_cleanup)(CURL* handle) = nullptr;
    const char* (*easy_strerror)(CURLcode code) = nullptr;
    curl_slist* (*slist_append)(curl_slist* list, const char* text) = nullptr;
    void (*slist_free_all)(curl_slist* list) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* handle) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* handle) = nullptr;
    CURLMcode (*multi_perform)(CURLM* multi, int* running) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM* multi, int* queued) = nullptr;
    CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd* extra, unsigned count, int timeoutMs,
                            int* ready) = nullptr;
    CURLMcode (*multi_wakeup)(CURLM* multi) = nullptr;
    CURLMcode (*multi_cleanup)(CURLM* multi) = nullptr;
    time_t (*getdate)(const char* text, const time_t* unused) = nullptr;

    // The library, opened and initialised once (thread-safe); null when it
    // cannot be opened, which is said once on stderr: the game plays offline.
    static const CurlLibrary* Get();
};

}  // namespace platform
