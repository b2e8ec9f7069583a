#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the SDK's tests, on plain
// sockets: it answers each path from a table and can misbehave on purpose
// (stall, drop the connection, trickle, send without end). Each connection
// is served on its own thread and closed after one answer.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace adstest {

class Route {
  public:
    enum class Behaviour {
        Answer,  // status line, headers, body
        Stall,   // reads the request, then sends nothing until the server stops
        Drop,    // reads the request and closes without a byte
        Raw,     // sends `body` as the whole reply, status line and headers included
        Trickle, // sends `body` as the whole reply, one byte every `interval`
        Endless, // sends `body`, then `repeat` again and again until the client leaves
    };
    Behaviour behaviour = Behaviour::Answer;
    int status = 200;
    std::string body;
    // Without a Content-Length the body runs until the connection closes.
    bool sendLength = true;
    std::string repeat;
    std::chrono::milliseconds interval{1000};

    static Route answer(int status, std::string body, bool sendLength = true) {
        Route r;
        r.status = status;
        r.body = std::move(body);
        r.sendLength = sendLength;
        return r;
    }
    static Route stall() { return of(Behaviour::Stall, {}); }
    static Route drop() { return of(Behaviour::Drop, {}); }
    static Route raw(std::string reply) { return of(Behaviour::Raw, std::move(reply)); }
    static Route trickle(std::string reply, std::chrono::milliseconds interval) {
        Route r = of(Behaviour::Trickle, std::move(reply));
        r.interval = interval;
        return r;
    }
    static Route endless(std::string head, std::string repeat) {
        Route r = of(Behaviour::Endless, std::move(head));
        r.repeat = std::move(repeat);
        return r;
    }

  private:
    static Route of(Behaviour behaviour, std::string body) {
        Route r;
        r.behaviour = behaviour;
        r.body = std::move(body);
        return r;
    }
};

// An endless reply stops after this many bytes even if the client keeps
// reading, so a test that goes wrong still ends.
constexpr std::size_t kMaxEndlessBytes = std::size_t{256} << 20;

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
    // Whether a request for `path` is being held by a stall or a trickle now.
    bool stalling(const std::string& path) const;

  private:
    void acceptLoop();
    void serve(int fd);
    // Sends one byte of `reply` per `interval` until done, the client
    // leaves or the server stops.
    void trickle(int fd, const std::string& reply, std::chrono::milliseconds interval);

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
