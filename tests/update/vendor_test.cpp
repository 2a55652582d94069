// zk_vendor as a vendor uses it: keys and signatures from the command line, and the
// answers its folder gives.

#include "vendor_process.h"

#include "data/http/http_client.h"
#include "tests/common/test_env.h"
#include "tests/server/server_process.h"
#include "update/program_signature.h"
#include "util/files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zk::test {
namespace {

// Runs zk_vendor to completion and returns its exit status together with its stdout and stderr
// text.
RunResult RunVendor(const QStringList& arguments)
{
    return RunBuiltProgram(QStringLiteral("zk_vendor"), arguments);
}

TEST(VendorTest, KeygenAndSignMakeSignaturesTheClientAccepts)
{
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("vendor.key"));
    const RunResult made = RunVendor({QStringLiteral("keygen"), QStringLiteral("--key"), key});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    QByteArray publicText;
    ASSERT_TRUE(ReadFileBytes(key + QStringLiteral(".pub"), publicText));
    // keygen also prints the public key, which must match the .pub file once the file's whitespace
    // is trimmed.
    EXPECT_TRUE(made.out.contains(QString::fromLatin1(publicText.trimmed())));
    // The secret key file must not be readable by its group or by others.
    EXPECT_EQ(QFile::permissions(key) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    // A key is never overwritten.
    EXPECT_EQ(RunVendor({QStringLiteral("keygen"), QStringLiteral("--key"), key}).status, 1);

    const QString program = dir.filePath(QStringLiteral("Zk_ERP.exe"));
    const QByteArray bytes = QByteArray("program") + QByteArray(1000, 'x');
    ASSERT_TRUE(WriteFileBytes(program, bytes));
    const RunResult signed_ =
        RunVendor({QStringLiteral("sign"), program, QStringLiteral("--key"), key});
    ASSERT_EQ(signed_.status, 0) << signed_.err.toStdString();
    QByteArray signature;
    ASSERT_TRUE(ReadFileBytes(program + QStringLiteral(".sig"), signature));
    // The .pub text is hex; KeyFromHex turns it into kPublicKeyBytes raw bytes for VerifyBytes.
    // Appending a single byte to the program must make the signature fail.
    const QByteArray publicKey = KeyFromHex(QString::fromLatin1(publicText), kPublicKeyBytes);
    EXPECT_TRUE(VerifyBytes(bytes, QString::fromLatin1(signature), publicKey));
    EXPECT_FALSE(VerifyBytes(bytes + "!", QString::fromLatin1(signature), publicKey));

    // The exit codes tested: a missing --key or an unknown option gives 2, and a file that is not
    // a key gives 1.
    EXPECT_EQ(RunVendor({QStringLiteral("sign"), program}).status, 2);
    EXPECT_EQ(RunVendor({QStringLiteral("sign"), program, QStringLiteral("--key"), program}).status,
              1);
    EXPECT_EQ(RunVendor({QStringLiteral("--bogus"), QStringLiteral("1")}).status, 2);
}

// A port another service holds is refused, never shared.
TEST(VendorTest, APortAlreadyServedIsRefused)
{
    // The first vendor holds a port; a second run on the same port must exit 1 with a message
    // naming that loopback address.
    VendorProcess vendor;
    ASSERT_TRUE(vendor.Start());
    QTemporaryDir root;
    const QString port = QString::number(vendor.port());
    const RunResult second =
        RunVendor({QStringLiteral("--root"), root.path(), QStringLiteral("--port"), port});
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(
        second.err.contains(QStringLiteral("不能在 127.0.0.1:") + port + QStringLiteral(" 上监听")))
        << second.err.toStdString();
}

TEST(VendorTest, TheFolderAnswersEveryRequest)
{
    VendorProcess vendor;
    const QString app = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    // Every file is written before Start. readip.txt ends in CRLF and version.txt in a newline,
    // and the expected answers carry neither.
    vendor.Put(QStringLiteral("readip.txt"), "vendor.example:8080\r\n");
    vendor.Put(QStringLiteral("version.txt"), "1.2.3.5\n");
    vendor.Put(QStringLiteral("files/dll_info.ini"), "[DLL]");
    vendor.Put(QStringLiteral("menu/version.txt"), "10");
    vendor.Put(QStringLiteral("menu/dh_menu.txt"), "common");
    vendor.Put(QStringLiteral("menu/3/version.txt"), "11");
    vendor.Put(QStringLiteral("menu/3/dh_menu.txt"), "postgres");
    vendor.Put(QStringLiteral("menu/") + app + QStringLiteral("/version.txt"), "12");
    vendor.Put(QStringLiteral("menu/") + app + QStringLiteral("/dh_menu.txt"), "own company");
    vendor.Put(QStringLiteral("accounts.txt"), "# code=address\nacme = 10.1.2.3\n");
    vendor.Put(QStringLiteral("help/login.html"), "<p>登录帮助</p>");
    ASSERT_TRUE(vendor.Start());
    const QString base = QStringLiteral("http://") + vendor.host();
    struct Case {
        QString path;
        QString answer; // GetUrlText: empty for anything but 200
    };
    // A type=3 request with an empty app_id reads menu/3, a type=2 request reads the common menu/,
    // and a known app_id reads the company's own folder. An id of "../version.txt" gets nothing,
    // while app_id ".." still yields the common "10" rather than the top-level 1.2.3.5. In
    // accounts.txt the comment line is skipped and the spaces around '=' are dropped.
    const QList<Case> cases = {
        {QStringLiteral("/service/readip.aspx"), QStringLiteral("vendor.example:8080")},
        {QStringLiteral("/readip.aspx"), QStringLiteral("vendor.example:8080")},
        {QStringLiteral("/service/v.aspx?e=Zk_ERP&v=1-2-3-4&id=x"), QStringLiteral("1.2.3.5")},
        {QStringLiteral("/service/v1.aspx?type=2&app_id="), QStringLiteral("10")},
        {QStringLiteral("/service/v1.aspx?type=3&app_id="), QStringLiteral("11")},
        {QStringLiteral("/service/v1.aspx?type=3&app_id=") + app, QStringLiteral("12")},
        {QStringLiteral("/service/dl.aspx?id=dll_info.ini"), QStringLiteral("[DLL]")},
        {QStringLiteral("/service/dl.aspx?type=2&app_id=&id=dh_menu.txt"),
         QStringLiteral("common")},
        {QStringLiteral("/service/dl.aspx?type=3&app_id=&id=dh_menu.txt"),
         QStringLiteral("postgres")},
        {QStringLiteral("/service/dl.aspx?type=2&app_id=") + app +
             QStringLiteral("&id=dh_menu.txt"),
         QStringLiteral("own company")},
        {QStringLiteral("/service/dl.aspx?id=../version.txt"), QString()},
        {QStringLiteral("/service/dl.aspx?type=2&app_id=..&id=version.txt"), QStringLiteral("10")},
        {QStringLiteral("/service/dl.aspx?id=missing.exe"), QString()},
        {QStringLiteral("/user/ag.aspx?id=acme"), QStringLiteral("10.1.2.3")},
        {QStringLiteral("/user/ag.aspx?id=nobody"), QString()},
        {QStringLiteral("/help/help.aspx?s=login&appid=") + app, QStringLiteral("<p>登录帮助</p>")},
    };
    // GetUrlText is empty for any status other than 200, so refusals and missing files are
    // compared against an empty string.
    for (const Case& c : cases)
        EXPECT_EQ(GetUrlText(base + c.path), c.answer) << c.path.toStdString();
    // A help request with no page of its own still gets an answer containing the fixed text.
    EXPECT_TRUE(GetUrlText(base + QStringLiteral("/help/help.aspx?s=dh"))
                    .contains(QStringLiteral("在线帮助")));
}

} // namespace
} // namespace zk::test
