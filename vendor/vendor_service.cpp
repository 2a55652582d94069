/*
 * Answers the vendor's web requests from files under one root folder. Install registers handlers
 * that read small text files on every request, so edits take effect without a restart. File names
 * from the query must pass PlainName before they are joined to a folder, and MenuFolder picks the
 * menu set from the type and application id. Version reports are stored through the report book
 * opened by Prepare, and the logger writes one line per request on standard error.
 */
#include "vendor/vendor_service.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <httplib.h>

#include <cstdio>

namespace zk::vendor {

namespace {

const char kText[] = "text/plain; charset=utf-8";
const char kHtml[] = "text/html; charset=utf-8";
const char kBytes[] = "application/octet-stream";

// httplib gives an empty string for a missing parameter, so an absent parameter and an empty one
// read the same here.
QString Param(const httplib::Request& request, const char* name)
{
    return QString::fromStdString(request.get_param_value(name));
}

// toStdString yields UTF-8, matching the charset named in the content types.
void Answer(httplib::Response& response, const QString& text, const char* type = kText)
{
    response.set_content(text.toStdString(), type);
}

void NotFound(httplib::Response& response)
{
    response.status = 404;
    Answer(response, QStringLiteral("没有找到"));
}

bool SendFile(httplib::Response& response, const QString& path, const char* type = kBytes)
{
    QFile file(path);
    // The whole file is read into memory; a missing path, a folder or an unreadable file all
    // answer 404.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        NotFound(response);
        return false;
    }
    const QByteArray bytes = file.readAll();
    response.set_content(bytes.constData(), size_t(bytes.size()), type);
    return true;
}

// The request as it came: the path and its query (decoded).
std::string RequestText(const httplib::Request& request)
{
    std::string text = request.path;
    char separator = '?';
    // The parameters come in the order request.params holds them, not necessarily the order in
    // which they were sent.
    for (const auto& [name, value] : request.params) {
        text += separator + name + '=' + value;
        separator = '&';
    }
    return text;
}

void LogRequest(const httplib::Request& request, const httplib::Response& response)
{
    std::fprintf(stderr, "%s %s %s %s %d\n",
                 QDateTime::currentDateTime()
                     .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                     .toUtf8()
                     .constData(),
                 request.remote_addr.c_str(), request.method.c_str(), RequestText(request).c_str(),
                 response.status);
    std::fflush(stderr);
}

const QString kHelpPage = QStringLiteral(
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Zk_ERP 帮助</title></head>"
    "<body><h1>Zk_ERP 在线帮助</h1><p>本页面的内容放在服务目录的 help "
    "文件夹中。</p></body></html>");

} // namespace

QString FileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

bool PlainName(const QString& name)
{
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z0-9_{}][A-Za-z0-9_.{}-]{0,199}$"));
    // The first character excludes "." and "-", no "/" can appear, and ".." anywhere is refused;
    // so "dll_info.ini" passes while ".x", "a..b" and "a/b" do not.
    return plain.match(name).hasMatch() && !name.contains(QStringLiteral(".."));
}

// Absolute and ending in "/", so every path below is built by plain concatenation.
VendorService::VendorService(const QString& root)
    : root_(QDir(root).absolutePath() + QLatin1Char('/'))
{
}

bool VendorService::Prepare(QString& message)
{
    if (!QFileInfo(root_).isDir()) {
        message = QStringLiteral("服务目录不存在: ") + root_;
        return false;
    }
    return book_.Open(root_ + QStringLiteral("installations.db"), message);
}

QString VendorService::MenuFolder(const QString& type, const QString& appId) const
{
    QStringList candidates;
    const QString menu = root_ + QStringLiteral("menu/");
    // A name that is not plain is dropped, not refused. Example: type "sql" with app "X" tries
    // menu/X/sql/, menu/X/, menu/sql/ and menu/ in that order, while type "a/b" with app "X" tries
    // only menu/X/ and menu/.
    const bool app = !appId.isEmpty() && PlainName(appId);
    const bool kind = !type.isEmpty() && PlainName(type);
    if (app && kind)
        candidates.append(menu + appId + QLatin1Char('/') + type + QLatin1Char('/'));
    if (app)
        candidates.append(menu + appId + QLatin1Char('/'));
    if (kind)
        candidates.append(menu + type + QLatin1Char('/'));
    candidates.append(menu);
    for (const QString& folder : candidates) {
        if (QFileInfo(folder + QStringLiteral("version.txt")).isFile())
            return folder;
    }
    return QString();
}

void VendorService::Install(httplib::Server& server)
{
    const auto readIp = [this](const httplib::Request& request, httplib::Response& response) {
        // Read on each request; when readip.txt is missing or blank, the Host header of the
        // request is echoed back.
        const QString configured = FileText(root_ + QStringLiteral("readip.txt"));
        Answer(response, configured.isEmpty()
                             ? QString::fromStdString(request.get_header_value("Host"))
                             : configured);
    };
    server.Get("/service/readip.aspx", readIp);
    server.Get("/readip.aspx", readIp);

    server.Get("/service/v.aspx",
               [this](const httplib::Request& request, httplib::Response& response) {
                   // The fields follow VersionReport's order, and the answer is sent whether or
                   // not the row was stored.
                   book_.Record({QString::fromStdString(request.remote_addr), Param(request, "e"),
                                 Param(request, "v"), Param(request, "id"), Param(request, "name"),
                                 Param(request, "ip"), Param(request, "type"), Param(request, "c"),
                                 Param(request, "app")});
                   Answer(response, FileText(root_ + QStringLiteral("version.txt")));
               });

    server.Get(
        "/service/v1.aspx", [this](const httplib::Request& request, httplib::Response& response) {
            const QString folder = MenuFolder(Param(request, "type"), Param(request, "app_id"));
            Answer(response,
                   folder.isEmpty() ? QString() : FileText(folder + QStringLiteral("version.txt")));
        });

    server.Get(
        "/service/dl.aspx", [this](const httplib::Request& request, httplib::Response& response) {
            const QString id = Param(request, "id");
            if (!PlainName(id))
                return NotFound(response);
            // Files are served from files/ only when neither parameter is present; either one,
            // even when empty, selects the menu folder.
            if (!request.has_param("type") && !request.has_param("app_id")) {
                SendFile(response, root_ + QStringLiteral("files/") + id);
                return;
            }
            const QString folder = MenuFolder(Param(request, "type"), Param(request, "app_id"));
            if (folder.isEmpty())
                return NotFound(response);
            SendFile(response, folder + id);
        });

    server.Get("/user/ag.aspx",
               [this](const httplib::Request& request, httplib::Response& response) {
                   const QString code = Param(request, "id").trimmed();
                   const QStringList lines =
                       FileText(root_ + QStringLiteral("accounts.txt")).split(QLatin1Char('\n'));
                   for (const QString& line : lines) {
                       // The first non-comment line whose text before its first "=" equals the
                       // trimmed code wins. An empty code, or a line with nothing before "=",
                       // never matches, and no match gives 404.
                       const qsizetype equals = line.indexOf(QLatin1Char('='));
                       if (!code.isEmpty() && !line.trimmed().startsWith(QLatin1Char('#')) &&
                           equals > 0 && line.left(equals).trimmed() == code)
                           return Answer(response, line.mid(equals + 1).trimmed());
                   }
                   NotFound(response);
               });

    server.Get(
        "/help/help.aspx", [this](const httplib::Request& request, httplib::Response& response) {
            const QString place = Param(request, "s");
            const QString help = root_ + QStringLiteral("help/");
            // Falls back from help/S.html to help/index.html, and to the built-in page when
            // neither file exists.
            if (PlainName(place) && QFileInfo(help + place + QStringLiteral(".html")).isFile())
                SendFile(response, help + place + QStringLiteral(".html"), kHtml);
            else if (QFileInfo(help + QStringLiteral("index.html")).isFile())
                SendFile(response, help + QStringLiteral("index.html"), kHtml);
            else
                Answer(response, kHelpPage, kHtml);
        });

    // The logger runs after each handled request, with that request's final status.
    server.set_logger(&LogRequest);
}

} // namespace zk::vendor
