/*
 * Runs the listening side of the server: Start checks the token keys, the file store directory and
 * a test database connection before binding, and Run accepts connections until the stop descriptor
 * turns readable. Each accepted socket gets its own Worker thread running Serve, which pairs a
 * ClientConnection with a RequestHandler and loops: read a request, handle it, send the reply. A
 * worker's done and loggedIn flags are written by its thread and read by the accept loop, which
 * reaps finished workers and stops accepting while too many connections have not logged in. On
 * stop the listening socket is closed first, then every worker is joined.
 */
#include "server/zk_server.h"

#include "data/session/db_session.h"
#include "server/client_connection.h"
#include "server/server_log.h"

#include <QDir>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <system_error>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zk::server {

namespace {

// Formats an address as ip:port, with an IPv6 host in brackets; any family other than AF_INET6 is
// read as IPv4.
QString NumericAddress(const sockaddr_storage& address)
{
    char host[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        inet_ntop(AF_INET6, &v6->sin6_addr, host, sizeof host);
        return QStringLiteral("[%1]:%2").arg(QString::fromLatin1(host)).arg(ntohs(v6->sin6_port));
    }
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
    inet_ntop(AF_INET, &v4->sin_addr, host, sizeof host);
    return QString::fromLatin1(host) + u':' + QString::number(ntohs(v4->sin_port));
}

// What the log says about a connection that ended while a request was awaited; nothing
// for a client that said goodbye or a server that stops.
QString EndReason(ReadResult read, const QString& why)
{
    switch (read) {
    case ReadResult::Idle:
        return QStringLiteral("idle");
    case ReadResult::Stalled:
        return QStringLiteral("request stalled");
    case ReadResult::Malformed:
        return QStringLiteral("malformed frame (") + why + u')';
    case ReadResult::Oversized:
        return QStringLiteral("frame too large (") + why + u')';
    case ReadResult::Broken:
        return QStringLiteral("connection broken inside a request");
    case ReadResult::NoLogin:
        return QStringLiteral("no login within the handshake time");
    case ReadResult::Ok:
    case ReadResult::Closed:
    case ReadResult::Stopped:
        break;
    }
    return {};
}

struct AddressListDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

} // namespace

ZkServer::ZkServer(ServerConfig config, ServerLog& log)
    : config_(std::move(config))
    , log_(log)
    , files_(config_.files)
    , slots_(config_.maxConnections)
{
    // The context points at this object's own members, so every handler shares the server's
    // tokens, file store, log and places.
    context_.db = config_.db;
    context_.tokens = &tokens_;
    context_.files = &files_;
    context_.log = &log_;
    context_.places = &slots_;
}

ZkServer::~ZkServer()
{
    // Joins every worker, finished or not, before the members their threads use are destroyed.
    Reap(true);
    if (listenFd_ >= 0)
        ::close(listenFd_);
}

bool ZkServer::Start(QString& error)
{
    // Each check ends Start with a message in error; binding comes last, so no port is opened for
    // a server that cannot serve.
    if (!tokens_.Load(config_.secret, config_.key, error))
        return false;
    if (config_.key.isEmpty())
        log_.Line(QStringLiteral("no KEY is set: every client that sends \"Init\" gets a token"));
    if (!QDir().mkpath(config_.files)) {
        error = QStringLiteral("cannot create the file store %1").arg(config_.files);
        return false;
    }
    // Opens and closes one session only to prove the connection string works before any client
    // arrives.
    CDbSession check;
    check.SetConnectionString(config_.db);
    if (!check.Open()) {
        error = QStringLiteral("cannot open the database: %1 %2")
                    .arg(check.errorText.trimmed(), check.errorDetail);
        return false;
    }
    check.Close();
    return Bind(error);
}

bool ZkServer::Bind(QString& error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(config_.listen.toUtf8().constData(),
                               QByteArray::number(config_.port).constData(), &hints, &found);
    if (rc != 0) {
        error = QStringLiteral("cannot listen on %1: %2")
                    .arg(config_.listen, QString::fromLocal8Bit(gai_strerror(rc)));
        return false;
    }
    const std::unique_ptr<addrinfo, AddressListDeleter> list(found);
    QString reason;
    // Tries each resolved address in order and keeps the first that binds and listens; reason
    // holds the last failure's text for the error message.
    for (const addrinfo* a = list.get(); a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            continue;
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // A long queue: a crowd of clients logging in at once waits there, never refused.
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0) {
            sockaddr_storage bound{};
            socklen_t length = sizeof bound;
            // Reads back the address actually bound, so the log shows the real port when port 0
            // let the system pick one.
            getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
            listenFd_ = fd;
            address_ = NumericAddress(bound);
            return true;
        }
        reason = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
    }
    error = QStringLiteral("cannot listen on %1:%2: %3")
                .arg(config_.listen)
                .arg(config_.port)
                .arg(reason);
    return false;
}

void ZkServer::Run(int stopFd)
{
    log_.Line(QStringLiteral("listening on ") + address_);
    Accept(stopFd);
    ::close(listenFd_);
    listenFd_ = -1;
    log_.Line(QStringLiteral("stopping: waiting for %1 connection(s)").arg(workers_.size()));
    Reap(true);
    log_.Line(QStringLiteral("stopped"));
}

void ZkServer::Accept(int stopFd)
{
    for (;;) {
        // With the handshake places full, new connections wait in the listen queue until
        // one frees up (a connection that does not log in ends within seconds).
        const bool full = PendingConnections() >= kMaxPendingConnections;
        pollfd entries[2] = {{stopFd, POLLIN, 0}, {listenFd_, POLLIN, 0}};
        // While full only the stop descriptor is polled, with a 50 ms time-out so Reap runs often
        // and frees room quickly; otherwise both, waking each second to reap.
        const int rc = ::poll(entries, full ? 1 : 2, full ? 50 : 1000);
        // Runs on every pass, time-out or not, so finished workers are joined without waiting for
        // a new client.
        Reap(false);
        // A poll interrupted by a signal counts as a quiet pass; any other poll error ends
        // accepting like a stop.
        if (rc < 0 && errno != EINTR)
            return;
        if (entries[0].revents)
            return;
        if (full || rc <= 0 || !(entries[1].revents & POLLIN))
            continue;
        // The accepted socket is non-blocking too, as ClientConnection waits with poll().
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors or memory: the waiting connection stays queued, and
            // polling again at once would only spin.
            if (errno != EAGAIN && errno != EINTR && errno != ECONNABORTED) {
                log_.Line(QStringLiteral("accept failed: ") +
                          QString::fromLocal8Bit(std::strerror(errno)));
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            continue;
        }
        // Requests wait for a three-byte acknowledgement; Nagle would hold it and the
        // replies back.
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto worker = std::make_unique<Worker>();
        // w stays valid for the thread: the Worker lives on the heap and workers_ holds it until
        // Reap has joined the thread.
        Worker& w = *worker;
        try {
            w.thread = std::thread([this, fd, stopFd, &w] { Serve(fd, stopFd, w); });
        } catch (const std::system_error& error) {
            log_.Line(QStringLiteral("connection refused: no thread (") +
                      QString::fromLocal8Bit(error.what()) + u')');
            ::close(fd);
            continue;
        }
        workers_.push_back(std::move(worker));
    }
}

void ZkServer::Reap(bool all)
{
    for (auto it = workers_.begin(); it != workers_.end();) {
        // Erasing only after the join keeps a Worker alive as long as its thread can touch it;
        // with all set, unfinished workers are waited for.
        if (all || (*it)->done) {
            if ((*it)->thread.joinable())
                (*it)->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

int ZkServer::PendingConnections() const
{
    int pending = 0;
    for (const auto& worker : workers_)
        if (!worker->done && !worker->loggedIn)
            ++pending;
    return pending;
}

void ZkServer::Serve(int fd, int stopFd, Worker& worker)
{
    // Only the frame size and idle time-out come from the configuration; the handshake frame and
    // time-out keep their defaults.
    ConnectionLimits limits;
    limits.maxFrame = config_.maxFrame;
    // Seconds become milliseconds in 64 bits, capped at the largest int: 3,000,000 seconds would
    // be 3,000,000,000 ms, over the int range, and becomes 2147483647.
    limits.idleTimeoutMs = int(std::min<qint64>(qint64(config_.idleTimeoutSeconds) * 1000,
                                                std::numeric_limits<int>::max()));
    ClientConnection connection(fd, stopFd, limits);
    const QString peer = connection.PeerAddress();
    // A request that needs more memory than there is ends its own connection, not the
    // server (the handler rolls its transaction back on the way out).
    try {
        RequestHandler handler(context_, peer);
        Converse(connection, handler, worker);
    } catch (const std::exception& error) {
        log_.Line(peer + QStringLiteral(" request failed (") +
                  QString::fromLocal8Bit(error.what()) + QStringLiteral("): connection closed"));
    }
    // Set after the handler has gone out of scope, rolling back any open transaction, so the
    // accept loop reaps only a finished conversation.
    worker.done = true;
}

void ZkServer::Converse(ClientConnection& connection, RequestHandler& handler, Worker& worker)
{
    const QString peer = connection.PeerAddress();
    for (;;) {
        Request request;
        QString why;
        const ReadResult read = connection.ReadRequest(request, why);
        if (read != ReadResult::Ok) {
            // A client goodbye or a server stop gives an empty reason and ends without a log line.
            const QString reason = EndReason(read, why);
            if (!reason.isEmpty())
                log_.Line(peer + u' ' + reason + QStringLiteral(": connection closed"));
            return;
        }
        bool close = false;
        const Reply reply = handler.Handle(request, close);
        // Copied after every request, so the connection counts as pending only until Open
        // succeeds, and a Close makes it pending again with the handshake limits back.
        worker.loggedIn = handler.LoggedIn();
        connection.SetLoggedIn(handler.LoggedIn());
        // The reply goes out even when close is set, so a refused handshake still tells the client
        // why.
        if (!connection.SendReply(reply)) {
            log_.Line(peer + QStringLiteral(" reply not delivered: connection closed"));
            return;
        }
        if (close)
            return;
    }
}

} // namespace zk::server
