// CurlSetup: the one libcurl set-up shared by every HTTP client of the framework.
#pragma once

#include <curl/curl.h>

#include <string>

namespace tarvix::web {

struct CurlOptions {
    long timeoutMs = 0;         // whole transfer; 0 means no limit
    long connectTimeoutMs = 0;  // connection phase; 0 means libcurl's default
    bool allowFile = true;      // file:// addresses may be read
};

// Initialises libcurl once per process (any thread).
void EnsureCurlGlobal();

// Applies the common options to an easy handle: the platform's certificate and host checks, the
// allowed protocols (http, https and, when asked, file; redirects only to http and https), the
// time-outs, no signals, and the process-wide connection cache (shared between threads under its
// own locks, so every client reuses the same open connections).
void ConfigureEasyHandle(CURL* handle, const CurlOptions& options);

// "<libcurl's text for the code>: <detail>" when the error buffer holds a detail.
std::string DescribeCurlError(CURLcode code, const char* errorBuffer);

}  // namespace tarvix::web
