#pragma once
#include <QString>
#include <curl/curl.h>

// The functions of libcurl that the FTP client calls, as curl().easy_init for
// curl_easy_init. libcurl is loaded with the first transfer, so a start that
// fetches nothing over FTP does not load it with its TLS libraries.
#define UTTAK_LIBCURL_FUNCTIONS(X)                                                                                    \
    X(easy_cleanup) X(easy_getinfo) X(easy_init) X(easy_perform) X(easy_reset) X(easy_setopt) X(easy_strerror)

struct Libcurl {
#define UTTAK_LIBCURL_MEMBER(f) decltype(&::curl_##f) f = nullptr;
    UTTAK_LIBCURL_FUNCTIONS(UTTAK_LIBCURL_MEMBER)
#undef UTTAK_LIBCURL_MEMBER
};

// libcurl, loaded on the first call; null with why in *error when it cannot be.
const Libcurl* LoadLibcurl(QString* error);
