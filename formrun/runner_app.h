#pragma once

#include "data/link/app_handshake.h"
#include "data/link/server_context.h"
#include "data/session/sql_trace.h"
#include "data/wait_pump.h"
#include "runtime/app_state/app_context.h"
#include "runtime/commands/command_registry.h"
#include "runtime/definition/form_cache.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// zk_form's application object: what the client's CMainApp is to its forms,
// without the shell. It makes the program folder, connects (a direct
// database, or zk_server with the client's handshake), logs in with the
// client's login (or takes the state of user uid 1), and holds the
// AppContext every form window of the run reads.

namespace zk {
class CDbSession;
}

namespace zk::formrun {

struct FormRunOptions;

// A session's failure for the user: its error text and the database's message.
QString SessionProblem(const CDbSession& session);

class FormRunApp {
public:
    FormRunApp();
    ~FormRunApp();
    FormRunApp(const FormRunApp&) = delete;
    FormRunApp& operator=(const FormRunApp&) = delete;

    // `home` becomes the program folder and the current folder; empty: a fresh
    // temporary folder, removed with this object.
    bool PrepareHome(const QString& home, QString& error);
    QString Home() const { return home_; }

    // The SQL trace of every session of the run into `path`.
    bool StartTrace(const QString& path, QString& error);

    // Connects as the options say and logs in: the given user with the
    // client's login, else the state of user uid 1. False with the reason
    // (the session's message) when that cannot be done.
    bool Connect(const FormRunOptions& options, QString& error);

    // Points a session where the forms' main session points (for the runner's
    // own queries).
    void PrepareSession(CDbSession& session) const;

    AppContext& Context() { return context_; }
    SessionState& State() { return state_; }

    // The exit sequence of the client: the form cache emptied, "temp" removed.
    void Finish();

private:
    bool Handshake(const FormRunOptions& options, QString& error);
    bool LogIn(CDbSession& session, const FormRunOptions& options, QString& error);

    std::unique_ptr<QTemporaryDir> temporary_;
    QString home_;
    SessionState state_;
    AppLinkState link_;
    ScopedServerContext serverContext_;
    ScopedWaitPump pump_;
    FormCache cache_;
    CommandRegistry commands_;
    std::unique_ptr<SqlTraceFile> trace_;
    AppContext context_;
};

} // namespace zk::formrun
