/*
 * Runs zk_vendor as a child process that serves a temporary folder. Start launches it on port 0
 * and reads the port it chose from its first stdout line. Put writes files into the served folder,
 * and Log gathers stderr request lines into one string that grows across calls. The destructor
 * stops a child that is still running.
 */
#include "vendor_process.h"

#include "tests/common/test_env.h"
#include "util/files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>

namespace zk::test {

VendorProcess::VendorProcess() = default;

VendorProcess::~VendorProcess()
{
    // SIGTERM first, with up to 10 s to exit; after that comes a forced kill and a final 5 s wait
    // so the process is reaped.
    if (process_ && process_->state() != QProcess::NotRunning) {
        ::kill(pid_t(process_->processId()), SIGTERM);
        if (!process_->waitForFinished(10000))
            process_->kill();
        process_->waitForFinished(5000);
    }
}

bool VendorProcess::Start()
{
    process_ = std::make_unique<QProcess>();
    process_->start(
        BinDir() + QStringLiteral("/zk_vendor"),
        {QStringLiteral("--root"), root_.path(), QStringLiteral("--port"), QStringLiteral("0")});
    if (!process_->waitForStarted(10000))
        return false;
    QByteArray out;
    while (!out.contains('\n')) {
        if (!process_->waitForReadyRead(20000))
            return false;
        out += process_->readAllStandardOutput();
    }
    static const QRegularExpression listening(QStringLiteral("^listening on .+:(\\d+)\\n"));
    const QRegularExpressionMatch match = listening.match(QString::fromUtf8(out));
    port_ = match.hasMatch() ? match.captured(1).toInt() : 0;
    return port_ > 0;
}

QString VendorProcess::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

bool VendorProcess::Put(const QString& relativePath, const QByteArray& bytes) const
{
    const QString path = root_.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return WriteFileBytes(path, bytes);
}

QString VendorProcess::Log()
{
    if (process_) {
        // The lines come after the answers: take what arrives within a short while.
        process_->setReadChannel(QProcess::StandardError);
        // Keeps reading as long as data keeps coming within 150 ms, then takes whatever is still
        // buffered.
        while (process_->waitForReadyRead(150))
            log_ += QString::fromUtf8(process_->readAllStandardError());
        log_ += QString::fromUtf8(process_->readAllStandardError());
    }
    return log_;
}

} // namespace zk::test
