/*
 * Runs blocking HTTP requests through libcurl and returns the status and body, or throws
 * KivHttpException. Both verbs go through send, which sets up a fresh handle for each call. While
 * a transfer runs, libcurl calls back to append body data and to read the stop flag given at
 * construction. A failed transfer throws with status 0, a reply outside 200 to 299 with its own
 * status. URLs are sent as given, so callers encode path parts first with encodePathSegment.
 */
#include "pkg_widgets/kiv_http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "pkg_core/number_text.h"

namespace {

// libcurl's global setup has to come before any handle; call_once makes clients constructed at the
// same time wait for it.
void initialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// libcurl may deliver one body in several pieces, hence the append. Returning any other count than
// the one received would end the transfer with a write error.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

// A non-zero result makes libcurl abort, so a raised flag surfaces in send as an exception with
// status 0.
int checkStop(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

}  // namespace

// Only the flag's address is kept, so the flag must outlive the client.
KivHttpClient::KivHttpClient(const std::atomic<bool>& stop) : stop_(&stop) {
  initialiseOnce();
}

KivHttpResponse KivHttpClient::get(const std::string& url) const {
  return send("GET", url);
}

KivHttpResponse KivHttpClient::put(const std::string& url) const {
  return send("PUT", url);
}

KivHttpResponse KivHttpClient::send(const std::string& method, const std::string& url) const {
  std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
  if (!handle) throw KivHttpException("Cannot start a request", 0);
  CURL* curl = handle.get();
  KivHttpResponse response;
  char error[CURL_ERROR_SIZE] = {};
  // Declared out here because libcurl keeps only the pointer: the list must last until the
  // transfer is done.
  std::unique_ptr<curl_slist, HeaderListDeleter> headers;

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  // Without this libcurl never calls checkStop.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkStop);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, stop_);
  if (method == "GET") {
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  } else {
    // An empty body, sent as such; no content type of our own.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    // Setting post fields makes libcurl add a form content type, which the valueless
    // "Content-Type:" header below removes again.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
    headers.reset(curl_slist_append(nullptr, "Content-Type:"));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  }

  CURLcode result = curl_easy_perform(curl);
  if (result != CURLE_OK) {
    throw KivHttpException(*error ? error : curl_easy_strerror(result), 0);
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  // PUT follows no redirects, so a 302 there ends up here as "Status 302".
  if (response.status < 200 || response.status > 299) {
    throw KivHttpException("Status " + intToText(response.status), response.status);
  }
  return response;
}

// Works byte by byte on UTF-8: "a b/é" becomes "a%20b%2F%C3%A9", ".." becomes "%2E%2E", while
// "a.b" stays as it is.
std::string KivHttpClient::encodePathSegment(const std::string& segment) {
  static const char* hex = "0123456789ABCDEF";
  // "." and ".." would step through the path instead of naming something.
  const bool onlyDots = segment == "." || segment == "..";
  std::string encoded;
  for (unsigned char c : segment) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    const bool unreserved = plain && !onlyDots;
    if (unreserved) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += hex[c >> 4];
      encoded += hex[c & 0xF];
    }
  }
  return encoded;
}
