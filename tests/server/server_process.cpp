/*
 * Runs the built zk_server as a child process for tests and ties it to a scratch database.
 * ServerProcess starts the program, learns its port from the first line it prints, and stops it
 * with SIGTERM, followed by a hard kill if needed. Everything the server writes to stderr is kept
 * in log_ across restarts. RunBuiltProgram instead runs a program to its end within 30 s.
 * ServedDatabase starts a server with "--port 0" and paths inside its own temporary folder,
 * handshakes for a token, and installs a ScopedServerContext so the test's sessions reach that
 * server.
 */
#include "server_process.h"

#include "data/link/app_handshake.h"
#include "data/link/link_protocol.h"
#include "data/link/zk_socket.h"
#include "data/schema/company_init.h"
#include "tests/common/test_env.h"

#include <QFile>
#include <QRegularExpression>

#include <csignal>

namespace zk::test {

bool ServerProcess::Start(const QStringList& arguments)
{
    // Stop first, so a second Start ends any earlier process and keeps its stderr in log_ before
    // process_ is replaced.
    Stop();
    process_ = std::make_unique<QProcess>();
    process_->start(BinDir() + QStringLiteral("/zk_server"), arguments);
    if (!process_->waitForStarted(10000))
        return false;
    static const QRegularExpression listening(QStringLiteral("^listening on (.+):(\\d+)\\n"));
    QByteArray out;
    // Output may arrive in pieces, so reading goes on until a whole line is buffered. Each wait
    // allows 20 s, and silence or an exit makes Start fail.
    while (!out.contains('\n')) {
        if (!process_->waitForReadyRead(20000))
            return false;
        out += process_->readAllStandardOutput();
    }
    const QRegularExpressionMatch match = listening.match(QString::fromUtf8(out));
    // Without a match port_ stays 0 and Start returns false, while the process is left to Stop or
    // the destructor.
    port_ = match.hasMatch() ? match.captured(2).toInt() : 0;
    return port_ > 0;
}

int ServerProcess::Stop()
{
    if (!process_)
        return -1;
    int status = -1;
    if (process_->state() != QProcess::NotRunning) {
        ::kill(pid_t(process_->processId()), SIGTERM);
        if (!process_->waitForFinished(30000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
    // A killed or crashed process does not report NormalExit, so status stays -1.
    if (process_->exitStatus() == QProcess::NormalExit)
        status = process_->exitCode();
    // stderr is collected before process_ is reset, so the text of this run survives into later
    // Log calls.
    Log();
    process_.reset();
    return status;
}

QString ServerProcess::Log()
{
    // Appends only output not read yet; log_ also keeps the text of processes stopped earlier.
    if (process_)
        log_ += QString::fromUtf8(process_->readAllStandardError());
    return log_;
}

RunResult RunServer(const QStringList& arguments)
{
    return RunBuiltProgram(QStringLiteral("zk_server"), arguments);
}

RunResult RunBuiltProgram(const QString& name, const QStringList& arguments)
{
    QProcess process;
    process.start(BinDir() + QLatin1Char('/') + name, arguments);
    RunResult result;
    // On timeout the program is killed and the default RunResult comes back: status -1 with empty
    // out and err.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash also gives -1, so status alone does not tell a crash from a timeout.
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

ServedDatabase::ServedDatabase(Engine engine, const QStringList& extra)
    : database_(engine)
    , extra_(extra)
{
    // An empty connection means no scratch database for this engine; the server is not started and
    // problem_ says so.
    if (database_.connection().isEmpty()) {
        problem_ = QStringLiteral("no scratch database");
        return;
    }
    // Port 0 here; the real port is taken from the listening line by Start.
    if (!server_.Start(Arguments(0))) {
        problem_ = QStringLiteral("zk_server did not start: ") + server_.Log();
        return;
    }
    token_ = Handshake();
    if (token_.isEmpty())
        problem_ = QStringLiteral("no token");
    // Created only when the server started, even with an empty token. The lambda calls context()
    // each time, so it reads port and token when asked.
    context_ = std::make_unique<ScopedServerContext>([this] { return context(); });
}

ServedDatabase::~ServedDatabase()
{
    // The context's lambda reads server_ and token_, so it goes first.
    context_.reset();
    server_.Stop();
}

QStringList ServedDatabase::Arguments(int port) const
{
    // Store, secret and log all live in dir_, so each ServedDatabase has its own. extra_ comes
    // last.
    return QStringList{QStringLiteral("--port"),   QString::number(port),
                       QStringLiteral("--key"),    kKey,
                       QStringLiteral("--db"),     database_.connection(),
                       QStringLiteral("--files"),  dir_.filePath(QStringLiteral("files")),
                       QStringLiteral("--secret"), dir_.filePath(QStringLiteral("secret")),
                       QStringLiteral("--log"),    dir_.filePath(QStringLiteral("server.log"))} +
           extra_;
}

bool ServedDatabase::Restart()
{
    // The port is read before Stop, so the restarted server keeps the address context() gives;
    // token_ is not renewed.
    const int port = server_.port();
    server_.Stop();
    return server_.Start(Arguments(port));
}

bool ServedDatabase::OpenCompany(CDbSession& direct, QString& problem) const
{
    if (!problem_.isEmpty()) {
        problem = problem_;
        return false;
    }
    direct.SetConnectionString(connection());
    if (!direct.Open()) {
        problem = direct.errorText;
        return false;
    }
    // Reached only when setup succeeded and direct is open; InitCompanyDatabase reports its own
    // failure in problem.
    return InitCompanyDatabase(direct, CompanySetup{QStringLiteral("服务公司")}, problem);
}

QString ServedDatabase::LogText() const
{
    QFile file(dir_.filePath(QStringLiteral("server.log")));
    // Gives an empty string while the log file does not exist or cannot be opened.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

ServerContext ServedDatabase::context() const
{
    return {QStringLiteral("127.0.0.1"), server_.port(), token_};
}

QString ServedDatabase::Handshake(const QString& key) const
{
    CZkSocket socket;
    QString reply;
    // The request text is link::kInitPrefix followed by the key; whatever InitHandshake leaves in
    // reply is returned.
    InitHandshake(socket, QStringLiteral("127.0.0.1"), server_.port(), link::kInitPrefix + key,
                  reply);
    return reply;
}

} // namespace zk::test
