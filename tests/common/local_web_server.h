#pragma once

// A real HTTP server on loopback, on a thread of its own, for tests of what the program
// fetches from the web. The caller gives its routes; the server listens on a free port
// until it is destroyed. Suites that use it link PkgConfig::HTTPLIB.

#include <QString>

#include <httplib.h>

#include <chrono>
#include <functional>
#include <thread>

namespace zk::test {

class LocalWebServer {
public:
    explicit LocalWebServer(const std::function<void(httplib::Server&)>& routes)
    {
        routes(server_);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() does nothing before the server runs, so the destructor must find it running.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalWebServer()
    {
        server_.stop();
        thread_.join();
    }
    LocalWebServer(const LocalWebServer&) = delete;
    LocalWebServer& operator=(const LocalWebServer&) = delete;

    int Port() const { return port_; }
    QString Url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

} // namespace zk::test
