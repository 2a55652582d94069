/*
 * Holds what the forms of a zk_form run share and brings it up step by step. The constructor wires
 * command families, print commands, form cache and session state into the AppContext; the caller
 * then runs PrepareHome, optionally StartTrace, and Connect, and finally Finish. PrepareHome makes
 * the home both the program folder and the current folder, which the bare "cfg.ini" name written
 * by the server handshake relies on. Connect records in context_.directConnection whether the run
 * is direct, and PrepareSession reads that to point later sessions the same way.
 */
#include "formrun/runner_app.h"

#include "data/link/link_protocol.h"
#include "data/link/zk_socket.h"
#include "data/session/db_session.h"
#include "data/session/link_server_ops.h"
#include "formrun/run_options.h"
#include "forms/controls/control_font.h"
#include "print/commands/print_commands.h"
#include "runtime/app_state/user_login.h"
#include "runtime/commands/command_families.h"
#include "util/files.h"
#include "util/ini.h"
#include "util/module_version.h"
#include "util/program_folder.h"

#include <QDir>

namespace zk::formrun {

namespace {

const QString kIni = QStringLiteral("cfg.ini");
const QString kServer = QStringLiteral("SERVER");

} // namespace

// The error text alone, or the text and the database's detail joined by a newline.
QString SessionProblem(const CDbSession& session)
{
    return session.errorDetail.isEmpty() ? session.errorText
                                         : session.errorText + u'\n' + session.errorDetail;
}

// The lambda reads link_ when called, not now; link_ is declared before serverContext_, so it
// exists first.
FormRunApp::FormRunApp()
    : serverContext_([this] { return ServerContextOf(link_); })
    , pump_(EventLoopWaitPump())
{
    InstallFontSubstitutions();
    AttachAllCommandFamilies(commands_);
    AttachPrintCommands(commands_);
    state_.version_exe = FileVersionText();
    // context_ keeps pointers into this object's own members, which is why copying is deleted.
    context_.state = &state_;
    context_.formCache = &cache_;
    context_.commands = &commands_;
    context_.defaultFont = FormDefaultFont();
}

FormRunApp::~FormRunApp() = default;

bool FormRunApp::PrepareHome(const QString& home, QString& error)
{
    if (home.isEmpty()) {
        // QTemporaryDir deletes its folder when temporary_ is destroyed with this object.
        temporary_ = std::make_unique<QTemporaryDir>();
        if (!temporary_->isValid()) {
            error = QStringLiteral("不能建立临时程序文件夹: ") + temporary_->errorString();
            return false;
        }
        home_ = temporary_->path();
    } else {
        // Resolved against the current folder before setCurrent below changes it.
        home_ = QDir(home).absolutePath();
        if (!QDir().mkpath(home_)) {
            error = QStringLiteral("不能建立程序文件夹: ") + home_;
            return false;
        }
    }
    SetProgramFolderOverride(home_);
    QDir::setCurrent(home_);
    return true;
}

bool FormRunApp::StartTrace(const QString& path, QString& error)
{
    trace_ = std::make_unique<SqlTraceFile>(path);
    // On failure nothing is kept, and the error names the path and the trace's reason.
    if (!trace_->IsOpen()) {
        error = QStringLiteral("不能写入跟踪文件 %1: %2").arg(path, trace_->ErrorString());
        trace_.reset();
        return false;
    }
    // Read at each call, so the trace sees the database kind that Connect stores later.
    trace_->SetServerDbType([this] { return state_.db_kind.toInt(); });
    context_.sqlTrace = trace_.get();
    return true;
}

void FormRunApp::PrepareSession(CDbSession& session) const
{
    // Only Connect's direct path sets directConnection, so an empty one means the run went through
    // the server.
    if (context_.directConnection.isEmpty())
        session.UseServer();
    else
        session.SetConnectionString(context_.directConnection);
    session.SetTrace(context_.sqlTrace);
}

// The client's start-up connection: cfg.ini [SERVER] of the program folder
// names the server and the key, and request 101 gives the session token.
bool FormRunApp::Handshake(const FormRunOptions& options, QString& error)
{
    QString host;
    int port = 0;
    // The server text was already checked while parsing the command line, so the split is not
    // tested again here.
    SplitServer(options.server, host, port);
    // IP, PORT and KEY go into the SERVER section before ConnectAtStartUp, which reads them from
    // there.
    WriteIni(kIni, kServer, QStringLiteral("IP"), host);
    WriteIni(kIni, kServer, QStringLiteral("PORT"), QString::number(port));
    WriteIni(kIni, kServer, QStringLiteral("KEY"), options.key);
    CZkSocket socket;
    if (!ConnectAtStartUp(link_, socket)) {
        error = QStringLiteral("连接服务器失败: ") + options.server;
        return false;
    }
    // The link is given the host and port only once the connection succeeded.
    link_.server_ip = host;
    link_.server_port = port;
    return true;
}

bool FormRunApp::Connect(const FormRunOptions& options, QString& error)
{
    CDbSession session;
    if (options.server.isEmpty()) {
        context_.directConnection = options.db;
        session.SetConnectionString(options.db);
    } else {
        if (!Handshake(options, error))
            return false;
        session.ConfigureServer();
    }
    // Both paths trace the login session under the event "LOGIN".
    session.SetTrace(context_.sqlTrace);
    session.traceAction.event = QStringLiteral("LOGIN");
    if (!session.Open()) {
        error = SessionProblem(session);
        return false;
    }
    // A server session's own link then supplies the host and port, replacing what the handshake
    // stored.
    if (CServerLink* link = session.useServer ? ServerLinkOf(session) : nullptr) {
        link_.server_ip = link->host;
        link_.server_port = link->port;
    }
    state_.db_kind = session.GetDbType();
    QString company;
    // The company name is set only when the query finds a row; otherwise state_.cpy stays as it
    // was.
    if (session.IsFind(QStringLiteral("SELECT company_0 FROM c_app WHERE uid_0=1"), company))
        state_.cpy = company;
    if (!LogIn(session, options, error))
        return false;
    // The client repeats the handshake after a login.
    if (!options.server.isEmpty()) {
        CZkSocket socket;
        RepeatHandshake(link_, socket);
    }
    return true;
}

bool FormRunApp::LogIn(CDbSession& session, const FormRunOptions& options, QString& error)
{
    // A named user is checked with the password; without one, the state of uid 1 is loaded with no
    // password check.
    if (!options.user.isEmpty()) {
        if (LogInUser(session, state_, options.user, options.password))
            return true;
        error = QStringLiteral("登录失败: 用户名或密码错误 (%1)").arg(options.user);
        return false;
    }
    const bool found = LoadSessionUser(session, state_, QStringLiteral("1"));
    if (!found) {
        error = QStringLiteral("用户表 c_user 中没有 uid 为 1 的用户");
        if (!session.errorDetail.isEmpty())
            error += u'\n' + session.errorDetail;
    }
    // The session is closed here only on the uid 1 path, found or not.
    session.Close();
    return found;
}

void FormRunApp::Finish()
{
    // The cache is emptied before the files go; rmdir removes only an empty folder, so "temp" is
    // cleared first.
    cache_.Clear();
    ClearFolder(QDir(home_).filePath(QStringLiteral("temp")));
    QDir(home_).rmdir(QStringLiteral("temp"));
}

} // namespace zk::formrun
