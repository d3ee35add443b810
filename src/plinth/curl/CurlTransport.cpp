/*
 * Runs HTTP(S) transfers on one libcurl multi handle, each keyed by the caller's Id. start sets up
 * an easy handle and adds it to the multi handle; if that cannot be done, it queues a failed
 * Response instead. poll first returns the failures queued by start. It then advances all
 * transfers without blocking and returns a Response for each one libcurl reports done, freeing its
 * handles. cancel drops a transfer without producing any response. Each Transfer owns its easy
 * handle, the body that collect fills and libcurl's error buffer.
 */
#include "plinth/curl/CurlTransport.hpp"

#include <curl/curl.h>

namespace plinth::curl {

// libcurl keeps pointers to body and error, so they must stay put while the easy handle lives.
// Holding the Transfer by unique_ptr keeps their addresses fixed when the map changes.
struct CurlTransport::Transfer {
  CURL* easy = nullptr;
  std::string body;
  char error[CURL_ERROR_SIZE] = {};
};

namespace {

// Taking less than offered makes libcurl end the transfer with a write error.
size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  size_t n = size * count;
  // The test is written as a subtraction so it cannot overflow, since the body never grows past
  // kMaxBody. For example, with 10 bytes of room, a chunk of 20 returns 0 and fails the transfer.
  if (n > CurlTransport::kMaxBody - body->size()) return 0;
  body->append(data, n);
  return n;
}

}  // namespace

CurlTransport::CurlTransport() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // A null multi_ is allowed here; start then reports every transfer as failed.
  multi_ = curl_multi_init();
}

CurlTransport::~CurlTransport() {
  // Transfers still in flight are detached and freed before the multi handle itself.
  for (auto& [id, transfer] : transfers_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    curl_easy_cleanup(transfer->easy);
  }
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlTransport::start(Id id, const Request& request) {
  auto transfer = std::make_unique<Transfer>();
  CURL* easy = curl_easy_init();
  // A failure is queued rather than returned, so the caller always learns the outcome through
  // poll.
  auto fail = [&](const std::string& why) {
    if (easy) curl_easy_cleanup(easy);
    failedAtStart_.push_back({id, Response{false, "", why}});
  };
  if (!easy || !multi_) return fail("cannot start a transfer");
  transfer->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  // Only http and https are allowed, also after each of up to 5 redirects.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, kTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // A status of 400 or more ends the transfer as an error.
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  // This rejects early when the size is announced; collect enforces the limit for bodies of
  // unannounced size.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBody));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
  // Only the exact string "POST" posts; every other method is sent as GET. The size is set before
  // COPYPOSTFIELDS, which copies that many bytes, so the request need not outlive start.
  if (request.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK)
    return fail("cannot start a transfer");
  transfers_[id] = std::move(transfer);
}

// An unknown id is ignored. A failure already queued by start is still reported by poll.
void CurlTransport::cancel(Id id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
  curl_easy_cleanup(it->second->easy);
  transfers_.erase(it);
}

std::vector<std::pair<net::URLTransport::Id, net::URLTransport::Response>> CurlTransport::poll() {
  std::vector<std::pair<Id, Response>> done;
  // The swap hands over the start failures and empties the queue in one step.
  done.swap(failedAtStart_);
  // With nothing in flight, libcurl is not called at all.
  if (transfers_.empty()) return done;
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    CURLcode result = message->data.result;
    // Finds the transfer by its easy handle with a linear search.
    for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
      if (it->second->easy != easy) continue;
      Response response;
      response.ok = result == CURLE_OK;
      if (response.ok) {
        response.body = std::move(it->second->body);
      } else {
        // Uses libcurl's detailed message if it wrote one, and otherwise the generic text for the
        // result code.
        response.error = it->second->error[0] ? it->second->error : curl_easy_strerror(result);
      }
      done.emplace_back(it->first, std::move(response));
      // The handles are freed only after the result and body have been taken.
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      transfers_.erase(it);
      break;
    }
  }
  return done;
}

}  // namespace plinth::curl
