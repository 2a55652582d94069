/*
 * Dispatches each session operation, according to useServer, either to its ServerOps or to a
 * Backend opened directly from the connection string. SetConnectionString picks the mode from
 * whether the string is empty, and UseServer and ConfigureServer pass the session to the ops to
 * set up. Open goes either to the ops or to OpenDirect, which builds the backend and keeps it only
 * when it opens. Failures land in errorText, errorDetail and lastState. The three transaction
 * steps share one helper and run through the trace.
 */
#include "data/session/db_session_trace.h"

#include "data/backends/backend.h"
#include "data/session/backend_factory.h"
#include "data/session/connection_string.h"
#include "data/session/link_server_ops.h"
#include "data/session/session_texts.h"

#include <utility>

namespace zk {

// Every session has its own server link, pointed at the application's server.
CDbSession::CDbSession()
    : server_(std::make_unique<LinkServerOps>())
{
}

CDbSession::~CDbSession() = default;

void CDbSession::SetServerOps(std::unique_ptr<ServerOps> ops)
{
    // Replacing the ops drops the previous ones; with null ops, server mode answers through
    // ServerMissing.
    server_ = std::move(ops);
}

bool CDbSession::ServerMissing()
{
    // Returns false so callers can end with its result in one statement.
    errorText = texts::kServerFault;
    return false;
}

void CDbSession::SetConnectionString(const QString& connection)
{
    connection_ = connection;
    useServer = connection.isEmpty();
}

void CDbSession::UseServer()
{
    useServer = true;
    if (server_)
        server_->UseServer(*this);
}

void CDbSession::ConfigureServer()
{
    if (server_)
        server_->ConfigureServer(*this);
    else
        useServer = true;
}

void CDbSession::OpenFailed(int state, const QString& text, const QString& detail)
{
    lastState = state;
    errorText = text;
    errorDetail = detail;
    isOpen_ = false;
}

bool CDbSession::OpenDirect()
{
    if (connection_.isEmpty()) {
        errorText = texts::kEmptyConnection;
        isOpen_ = false;
        return false;
    }
    // Opening again starts from a fresh connection.
    backend_.reset();
    isOpen_ = false;
    // The stored string is replaced by its resolved form, which later opens start from.
    connection_ = ResolveSqlServerAddress(connection_);
    QString text;
    QString detail;
    std::unique_ptr<Backend> backend =
        MakeBackend(connection_, ParseConnectionTarget(connection_), text, detail);
    // The type is set from the string alone when no backend could be made, so GetDbType still
    // answers after a failed open.
    dbType = backend ? backend->DbType() : LegacyDbType(connection_);
    if (!backend) {
        OpenFailed(0, text, detail);
        return false;
    }
    QString error;
    switch (backend->Open(error)) {
    // An unreachable database leaves lastState 0 and a failure while opening leaves -1, each with
    // the engine's text as detail.
    case Backend::OpenResult::Unreachable:
        OpenFailed(0, texts::kConnectFailed, error);
        return false;
    case Backend::OpenResult::Failed:
        OpenFailed(-1, texts::kConnectException, error);
        return false;
    case Backend::OpenResult::Ok:
        break;
    }
    // The backend is kept only once it opened, so backend_ is null after any failed open.
    backend_ = std::move(backend);
    isOpen_ = true;
    return true;
}

bool CDbSession::Open()
{
    if (useServer) {
        if (!server_)
            return ServerMissing();
        return server_->Open(*this);
    }
    return OpenDirect();
}

bool CDbSession::EnsureOpen()
{
    if (IsOpen())
        return true;
    if (useServer) {
        // The string is cleared before the ops point the session at the application's server
        // again.
        connection_.clear();
        if (server_)
            server_->UseServer(*this);
    }
    return Open();
}

void CDbSession::Close()
{
    // The open flag drops first in both modes; server mode keeps its connection string.
    isOpen_ = false;
    if (useServer) {
        if (server_)
            server_->Close(*this);
        return;
    }
    connection_.clear();
    backend_.reset();
}

bool CDbSession::IsOpen() const
{
    if (useServer)
        return server_ && server_->IsOpen(*this);
    return isOpen_;
}

QString CDbSession::GetDbType()
{
    if (useServer)
        return server_ ? server_->GetDbType(*this) : QStringLiteral("0");
    return QString::number(dbType);
}

bool CDbSession::Transaction(bool (ServerOps::*server)(CDbSession&),
                             bool (Backend::*direct)(QString&))
{
    if (useServer)
        return server_ ? (server_.get()->*server)(*this) : ServerMissing();
    // Preset to the not-connected text, which stays as the detail when no backend exists; a
    // failing backend overwrites it with its own reason.
    QString error = texts::kNotConnected;
    if (backend_ && (backend_.get()->*direct)(error))
        return true;
    errorDetail = error;
    return false;
}

bool CDbSession::BeginTrans()
{
    return Traced("BeginTrans", QString(), TraceOutcome::FalseFails,
                  [&] { return Transaction(&ServerOps::BeginTrans, &Backend::Begin); });
}

bool CDbSession::CommitTrans()
{
    return Traced("CommitTrans", QString(), TraceOutcome::FalseFails, [&] {
        if (Transaction(&ServerOps::CommitTrans, &Backend::Commit))
            return true;
        // Nothing of the transaction is kept: callers report this as the failure it is,
        // with the engine's reason.
        errorText = texts::kCommitFailed + errorDetail;
        return false;
    });
}

bool CDbSession::RollbackTrans()
{
    return Traced("RollbackTrans", QString(), TraceOutcome::FalseFails,
                  [&] { return Transaction(&ServerOps::RollbackTrans, &Backend::Rollback); });
}

QString CDbSession::GetClientIp()
{
    if (useServer) {
        if (server_)
            return server_->GetClientIp(*this);
        ServerMissing();
        return QStringLiteral("0");
    }
    // Direct mode has no server to see an address, so the text is empty.
    return {};
}

QString CDbSession::CallServer(const QString& text)
{
    if (useServer) {
        if (server_)
            return server_->CallServer(*this, text);
        ServerMissing();
    }
    return QStringLiteral("0");
}

} // namespace zk
