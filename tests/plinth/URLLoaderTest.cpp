#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "plinth/net/URLLoader.hpp"
#include "plinth/net/URLVariables.hpp"

namespace plinth::net {
namespace {

// One-connection HTTP server on the loopback interface: answers the first
// request with the given status and body, and keeps the request text.
class LoopbackServer {
 public:
  LoopbackServer(int status, std::string body) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The address is zeroed, so its port is 0 and bind takes any free port; getsockname then reads
    // back the port the system chose.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    // The port comes back in network byte order and must be converted before it is used to build
    // URLs.
    port_ = ntohs(addr.sin_port);
    ::listen(fd_, 1);
    // The thread takes its own moved copy of the body and captures `this` so it can fill
    // `request`.
    thread_ = std::thread([this, status, body = std::move(body)] {
      int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      char buffer[4096];
      // Reading stops at the blank line that ends the headers, or when the peer closes or fails; a
      // POST body beyond what has already arrived is not waited for.
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      // Content-Length and Connection: close tell the client where the body ends, so it needs no
      // other framing.
      std::string answer = "HTTP/1.1 " + std::to_string(status) +
                           " X\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\nConnection: close\r\n\r\n" + body;
      [[maybe_unused]] ssize_t sent = ::write(client, answer.data(), answer.size());
      ::close(client);
    });
  }
  // On Linux, shutting down the listening socket makes an accept that is still waiting return with
  // an error. Without it, join would block forever when no client ever connected.
  ~LoopbackServer() {
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Written only by the server thread; tests read it after waitFor has seen the loader finish.
  std::string request;

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

class URLLoaderTest : public ::testing::Test {
 protected:
  // Turns of the event loop until the loader has its event (a generous bound
  // only keeps a broken transfer from hanging the run).
  static std::string waitFor(const std::shared_ptr<URLLoader>& loader) {
    std::string seen;
    loader->addEventListener(events::Event::COMPLETE, [&](events::Event&) { seen = "complete"; });
    loader->addEventListener(URLLoader::IO_ERROR, [&](events::Event&) { seen = "ioError"; });
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen.empty() && std::chrono::steady_clock::now() < until) {
      // Finished transfers raise their events only from this call, on the test's thread; without
      // it neither listener would ever fire.
      URLLoader::dispatchCompletions();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return seen;
  }
};

TEST_F(URLLoaderTest, WebAddresses) {
  // The scheme is matched without regard to case, and a port number is allowed.
  for (const char* url : {"http://a.example", "https://a.example/p?q=1#f", "HtTpS://127.0.0.1:8080/"})
    EXPECT_TRUE(URLRequest::isWebURL(url)) << url;
  // Rejected: empty text, a missing host, schemes other than http and https, a scheme not at the
  // start, and whitespace inside the address.
  for (const char* url : {"", "http://", "https:///path", "file:///etc/passwd", "ftp://a.example",
                          "javascript:x", "a.example/http://b", "http://a.example/\tx", "http://a .example"})
    EXPECT_FALSE(URLRequest::isWebURL(url)) << url;
}

TEST_F(URLLoaderTest, FormEncoding) {
  URLVariables v;
  v.set("gameid", "Brimvex");
  v.set("q", "a b/é");
  // Setting an existing name replaces its value but keeps its first position. Spaces become %20
  // rather than +, the slash is escaped, and é is sent as its two UTF-8 bytes, each
  // percent-encoded.
  v.set("gameid", "again");
  EXPECT_EQ(v.toString(), "gameid=again&q=a%20b%2F%C3%A9");
}

TEST_F(URLLoaderTest, GetOverTheLoopback) {
  LoopbackServer server(200, "[1,2,3]");
  auto loader = std::make_shared<URLLoader>();
  loader->load(URLRequest(server.url("/scoreboard/api.php?gameid=Brimvex&limit=10")));
  EXPECT_EQ(waitFor(loader), "complete");
  EXPECT_EQ(loader->data, "[1,2,3]");
  // rfind with a start position of 0 only matches at the front, so this checks that the request
  // begins with the exact request line.
  EXPECT_EQ(server.request.rfind("GET /scoreboard/api.php?gameid=Brimvex&limit=10 HTTP/1.1\r\n", 0), 0u);
}

TEST_F(URLLoaderTest, PostOverTheLoopback) {
  LoopbackServer server(200, "ok");
  auto loader = std::make_shared<URLLoader>();
  URLRequest request(server.url("/post"));
  request.method = URLRequest::POST;
  // A POST with variables sends them as a form body, which must be labelled with the form content
  // type.
  request.data = std::make_shared<URLVariables>();
  request.data->set("score", "12");
  loader->load(request);
  EXPECT_EQ(waitFor(loader), "complete");
  EXPECT_EQ(server.request.rfind("POST /post HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(server.request.find("application/x-www-form-urlencoded"), std::string::npos);
}

TEST_F(URLLoaderTest, HttpErrorStatusesAndRefusedConnectionsAreIoErrors) {
  {
    // An HTTP status of 404 reaches the error listener, and no body is kept in data.
    LoopbackServer server(404, "missing");
    auto loader = std::make_shared<URLLoader>();
    loader->load(URLRequest(server.url("/")));
    EXPECT_EQ(waitFor(loader), "ioError");
    EXPECT_EQ(loader->data, "");
  }
  // A port just released: nothing listens there any more.
  std::string closed;
  { closed = LoopbackServer(200, "").url("/"); }
  auto loader = std::make_shared<URLLoader>();
  loader->load(URLRequest(closed));
  EXPECT_EQ(waitFor(loader), "ioError");
  EXPECT_FALSE(loader->lastError().empty());
}

TEST_F(URLLoaderTest, ARefusedSchemeNeverReachesTheNetwork) {
  auto loader = std::make_shared<URLLoader>();
  // Even a refused scheme leaves the loader loading until the error is delivered through the
  // completion queue, not from inside load.
  loader->load(URLRequest("file:///etc/passwd"));
  EXPECT_TRUE(loader->loading());
  EXPECT_EQ(waitFor(loader), "ioError");
  EXPECT_FALSE(loader->loading());
}

}  // namespace
}  // namespace plinth::net
