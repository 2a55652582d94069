/*
 * CMainApp holds the application state. Its constructor registers it as the current instance and
 * points form_context at its own form cache, command table and itself. The server link state is
 * guarded by link_mutex_: host, port, init request and reply. Every handshake copies what it needs
 * under the lock, talks to the server unlocked, then writes back only its results under the lock.
 */
#include "app/main_app.h"

#include "util/ini.h"
#include "util/scramble.h"

#include <QThread>

namespace zk {

namespace {

// Set by each constructed CMainApp, and cleared only when the instance being destroyed is still
// the current one.
CMainApp* g_current = nullptr;

} // namespace

CMainApp::CMainApp()
    : context_([this] { return LinkContext(); })
{
    g_current = this;
    form_context.state = this;
    form_context.formCache = &form_cache;
    form_context.commands = &commands;
}

CMainApp::~CMainApp()
{
    sync->Disconnect();
    if (g_current == this)
        g_current = nullptr;
}

CMainApp* CMainApp::Current()
{
    return g_current;
}

ServerContext CMainApp::LinkContext() const
{
    std::lock_guard lock(link_mutex_);
    return ServerContextOf(*this);
}

void CMainApp::SetLinkServer(const QString& ip, int port)
{
    std::lock_guard lock(link_mutex_);
    server_ip = ip;
    server_port = port;
}

// The handshakes work on a copy of the link state, so that a session opening on another
// thread never reads a half-written token.
bool CMainApp::ConnectToServer()
{
    AppLinkState state = [this] {
        std::lock_guard lock(link_mutex_);
        return static_cast<const AppLinkState&>(*this);
    }();
    const bool answered = ConnectAtStartUp(state, server_socket);
    // Only the three values the start-up handshake produces are written back; the rest of the copy
    // is dropped.
    std::lock_guard lock(link_mutex_);
    main_thread_id = state.main_thread_id;
    init_request = state.init_request;
    init_reply = state.init_reply;
    return answered;
}

void CMainApp::ReadFormConnection()
{
    const QString stored =
        ReadIni(QStringLiteral("cfg.ini"), QStringLiteral("SERVER"), QStringLiteral("NAME"));
    form_context.directConnection = stored.isEmpty() ? QString() : UnscrambleText(stored, 1);
}

bool CMainApp::RepeatHandshakeToServer()
{
    QString host, request;
    int port = 0;
    {
        std::lock_guard lock(link_mutex_);
        host = server_ip;
        port = server_port;
        request = init_request;
    }
    return HandshakeWith(host, port, request);
}

// init_reply changes only on success, so a failed handshake keeps the previous reply.
bool CMainApp::HandshakeWith(const QString& host, int port, const QString& request)
{
    QString reply;
    if (!InitHandshake(server_socket, host, port, request, reply))
        return false;
    std::lock_guard lock(link_mutex_);
    init_reply = reply;
    return true;
}

} // namespace zk
