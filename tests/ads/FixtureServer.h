#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the SDK's tests, on plain
// sockets: it answers each path from a table and can misbehave on purpose
// (stall, drop the connection). Each connection is served on its own thread
// and closed after one answer.

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace adstest {

struct Route {
    enum class Behaviour {
        Answer, // status line, headers, body
        Stall,  // reads the request, then sends nothing until the server stops
        Drop,   // reads the request and closes without a byte
    };
    Behaviour behaviour = Behaviour::Answer;
    int status = 200;
    std::string body;
    // Without a Content-Length the body runs until the connection closes.
    bool sendLength = true;

    static Route answer(int status, std::string body, bool sendLength = true) {
        return {Behaviour::Answer, status, std::move(body), sendLength};
    }
    static Route stall() { return {Behaviour::Stall, 0, {}, true}; }
    static Route drop() { return {Behaviour::Drop, 0, {}, true}; }
};

class FixtureServer {
  public:
    // Listens on an ephemeral port; throws std::runtime_error when it cannot.
    FixtureServer();
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string url() const;
    // The answer for a path (the query is ignored); unknown paths get 404.
    void route(const std::string& path, Route route);
    // Paths requested so far, with their queries.
    std::vector<std::string> requests() const;
    // Whether a request for `path` is being held by a stall now.
    bool stalling(const std::string& path) const;

  private:
    void acceptLoop();
    void serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::string, Route> routes_;
    std::vector<std::string> requests_;
    std::vector<std::string> stalled_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

} // namespace adstest
