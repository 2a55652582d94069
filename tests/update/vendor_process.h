#pragma once

// zk_vendor started as a program for a test, serving a folder of its own.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace zk::test {

class VendorProcess {
public:
    VendorProcess();
    ~VendorProcess();
    VendorProcess(const VendorProcess&) = delete;
    VendorProcess& operator=(const VendorProcess&) = delete;

    // Starts zk_vendor on a free loopback port; false when it did not report its port.
    bool Start();
    int port() const { return port_; }
    // "127.0.0.1:PORT", what discovery answers.
    QString host() const;
    QString root() const { return root_.path(); }
    // Writes a file of the served folder (folders made as needed).
    bool Put(const QString& relativePath, const QByteArray& bytes) const;
    // The request lines logged so far ("… GET /service/dl.aspx 200").
    QString Log();

private:
    QTemporaryDir root_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    QString log_;
};

} // namespace zk::test
