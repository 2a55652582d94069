// zk_vendor: the vendor's web service for Zk_ERP installations, answered from a folder.
//
//   zk_vendor [--root DIR] [--listen ADDR] [--port N]   serve (., 127.0.0.1, 8080)
//   zk_vendor keygen [--key KEYFILE]                    a signing key pair (vendor.key)
//   zk_vendor sign FILE --key KEYFILE                   FILE.sig beside FILE
//
// Serving prints "listening on ADDR:PORT" (the real port: --port 0 takes a free one) and
// logs one line per request on standard error; SIGTERM or SIGINT stop it (exit 0).
// Bad arguments: usage on standard error, exit 2; a failure: the reason, exit 1.
#include "vendor/vendor_keys.h"
#include "vendor/vendor_service.h"

#include <QCoreApplication>
#include <QStringList>

#include <httplib.h>

#include <sys/socket.h>

#include <csignal>
#include <cstdio>
#include <thread>

namespace {

const char kUsage[] = "zk_vendor [--root DIR] [--listen ADDR] [--port N]\n"
                      "zk_vendor keygen [--key KEYFILE]\n"
                      "zk_vendor sign FILE --key KEYFILE\n";

int Usage(const QString& problem)
{
    std::fprintf(stderr, "%s\n%s", problem.toLocal8Bit().constData(), kUsage);
    return 2;
}

int Fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 1;
}

// Flags of the form "--name value" after `first`; false when one is unknown or lacks its
// value. The words that are not flags go to `words`.
bool ReadFlags(const QStringList& arguments, qsizetype first, const QStringList& known,
               QMap<QString, QString>& flags, QStringList& words, QString& problem)
{
    for (qsizetype i = first; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!argument.startsWith(QStringLiteral("--"))) {
            words.append(argument);
            continue;
        }
        if (!known.contains(argument)) {
            problem = QStringLiteral("未知参数: ") + argument;
            return false;
        }
        if (i + 1 >= arguments.size()) {
            problem = QStringLiteral("参数缺少值: ") + argument;
            return false;
        }
        flags[argument] = arguments.at(++i);
    }
    return true;
}

int KeyGen(const QMap<QString, QString>& flags)
{
    const QString keyFile = flags.value(QStringLiteral("--key"), QStringLiteral("vendor.key"));
    QString publicKey, message;
    if (!zk::vendor::MakeKeyFile(keyFile, publicKey, message))
        return Fail(message);
    std::printf("secret key: %s\npublic key: %s\n", keyFile.toLocal8Bit().constData(),
                publicKey.toLatin1().constData());
    return 0;
}

int Serve(const QMap<QString, QString>& flags)
{
    const QString listen = flags.value(QStringLiteral("--listen"), QStringLiteral("127.0.0.1"));
    bool portOk = false;
    const int port = flags.value(QStringLiteral("--port"), QStringLiteral("8080")).toInt(&portOk);
    if (!portOk || port < 0 || port > 65535)
        return Usage(QStringLiteral("端口号不对: ") + flags.value(QStringLiteral("--port")));
    zk::vendor::VendorService service(flags.value(QStringLiteral("--root"), QStringLiteral(".")));
    QString message;
    if (!service.Prepare(message))
        return Fail(message);

    // The signals are taken by a thread of their own, which stops the server.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    // The library's default also sets SO_REUSEPORT, with which a second service on a port
    // already served starts and takes half its requests. Only a quick restart may reuse it.
    server.set_socket_options([](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    service.Install(server);
    const std::string host = listen.toStdString();
    const int bound =
        port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound <= 0)
        return Fail(QStringLiteral("不能在 %1:%2 上监听").arg(listen).arg(port));
    std::printf("listening on %s:%d\n", host.c_str(), bound);
    std::fflush(stdout);

    std::thread stopper([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    const bool served = server.listen_after_bind();
    if (!served) {
        // The listener ended without a signal: wake the stopper so it can be joined.
        pthread_kill(stopper.native_handle(), SIGTERM);
    }
    stopper.join();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString command = arguments.value(1);
    QMap<QString, QString> flags;
    QStringList words;
    QString problem;
    if (command == QStringLiteral("keygen")) {
        if (!ReadFlags(arguments, 2, {QStringLiteral("--key")}, flags, words, problem) ||
            !words.isEmpty())
            return Usage(problem.isEmpty() ? QStringLiteral("多余的参数") : problem);
        return KeyGen(flags);
    }
    if (command == QStringLiteral("sign")) {
        if (!ReadFlags(arguments, 2, {QStringLiteral("--key")}, flags, words, problem) ||
            words.size() != 1 || !flags.contains(QStringLiteral("--key")))
            return Usage(problem.isEmpty() ? QStringLiteral("sign 需要一个文件和 --key") : problem);
        QString message;
        if (!zk::vendor::SignFile(words.first(), flags.value(QStringLiteral("--key")), message))
            return Fail(message);
        std::printf("%s.sig\n", words.first().toLocal8Bit().constData());
        return 0;
    }
    if (!ReadFlags(arguments, 1,
                   {QStringLiteral("--root"), QStringLiteral("--listen"), QStringLiteral("--port")},
                   flags, words, problem) ||
        !words.isEmpty())
        return Usage(problem.isEmpty() ? QStringLiteral("未知命令: ") + words.value(0) : problem);
    return Serve(flags);
}
