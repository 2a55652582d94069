#pragma once

#include "vendor/report_book.h"

#include <QByteArray>
#include <QString>

namespace httplib {
class Server;
}

namespace zk::vendor {

// The answers of the vendor's web service, all taken from one folder (docs/VENDOR.md):
//   readip.txt               discovery (/service/readip.aspx, /readip.aspx); without it
//                            the address the request was sent to (its Host header)
//   version.txt              the newest program version (/service/v.aspx)
//   files/NAME               /service/dl.aspx?id=NAME (programs, their NAME.sig, dll_info.ini)
//   menu/…/version.txt       the newest menu version (/service/v1.aspx?type=T&app_id=A)
//   menu/…/NAME              /service/dl.aspx?type=T&app_id=A&id=NAME
//   accounts.txt             CODE=ADDRESS lines (/user/ag.aspx?id=CODE)
//   help/S.html, index.html  /help/help.aspx?s=S&appid=A
//   installations.db         every version report (created)
// The menu set of an installation is the first of menu/A/T/, menu/A/, menu/T/ and menu/
// that holds a version.txt.
class VendorService {
public:
    explicit VendorService(const QString& root);

    // Opens the report book; false with a message when it cannot.
    bool Prepare(QString& message);
    // Registers the handlers on the server.
    void Install(httplib::Server& server);

    // The folder of the menu set for a database type and application id; empty when
    // there is none (or the names are not plain).
    QString MenuFolder(const QString& type, const QString& appId) const;

private:
    QString root_; // ends with "/"
    ReportBook book_;
};

// The text of a small file without surrounding blanks; empty when it is missing.
QString FileText(const QString& path);

// A name that may be used as a file name of the folder: letters, digits, "_", "-", "."
// and "{}", not starting with ".", at most 200 characters.
bool PlainName(const QString& name);

} // namespace zk::vendor
