/*
 * Builds one run's SyncSettings from the [SERVER] section of cfg.ini. ReadSyncSettings resolves
 * the server address, turns DISCOVERY (with VENDOR as fallback) into full request URLs through
 * DiscoveryAddresses, and chooses the vendor key through ApplyVendorKey. Both helpers take plain
 * strings, so they can be called without a cfg.ini.
 */
#include "update/sync_settings.h"

#include "data/link/server_address.h"
#include "update/program_signature.h"
#include "util/ini.h"
#include "util/module_version.h"
#include "util/numbers.h"

#include <QRegularExpression>

namespace zk {

namespace {

QString ServerSetting(const QString& key)
{
    return ReadIni(QStringLiteral("cfg.ini"), QStringLiteral("SERVER"), key);
}

const QString kReadIpPath = QStringLiteral("/service/readip.aspx");

} // namespace

QStringList DiscoveryAddresses(const QString& discovery, const QString& vendor)
{
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    QStringList addresses;
    for (const QString& entry : discovery.split(separators, Qt::SkipEmptyParts)) {
        if (entry.contains(QStringLiteral("://")))
            addresses.append(entry);
        else
            addresses.append(QStringLiteral("http://") + entry + kReadIpPath);
    }
    QString base = vendor.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // VENDOR counts only when DISCOVERY yields no entry.
    if (addresses.isEmpty() && !base.isEmpty())
        addresses.append(base + kReadIpPath);
    return addresses;
}

void ApplyVendorKey(SyncSettings& settings, const QString& configured, const QString& builtIn)
{
    // A configured key wins; a value of only spaces counts as empty and falls back to the built-in
    // key.
    const QString text = configured.trimmed().isEmpty() ? builtIn.trimmed() : configured.trimmed();
    settings.verifyPrograms = !text.isEmpty();
    settings.vendorKey.clear();
    settings.keyProblem.clear();
    if (!settings.verifyPrograms)
        return;
    settings.vendorKey = KeyFromHex(text, kPublicKeyBytes);
    // An empty result means the text was not a usable key; verifyPrograms stays true, so downloads
    // are refused.
    if (settings.vendorKey.isEmpty())
        settings.keyProblem =
            QStringLiteral("厂商公钥 VENDOR_KEY 不是64位十六进制数字，所有下载的程序都将被拒绝");
}

SyncSettings ReadSyncSettings(const QString& programFolder)
{
    SyncSettings settings;
    settings.programFolder = programFolder;
    settings.ownVersion = FileVersionText();
    QString address;
    // PORT is read only when the address resolves; otherwise serverHost stays empty and serverPort
    // stays 0.
    if (ResolveServerAddress(ServerSetting(QStringLiteral("IP")), address)) {
        settings.serverHost = address;
        settings.serverPort = static_cast<int>(ToInt(ServerSetting(QStringLiteral("PORT"))));
    }
    settings.discovery = DiscoveryAddresses(ServerSetting(QStringLiteral("DISCOVERY")),
                                            ServerSetting(QStringLiteral("VENDOR")));
    ApplyVendorKey(settings, ServerSetting(QStringLiteral("VENDOR_KEY")),
                   QStringLiteral(ZK_VENDOR_PUBLIC_KEY));
    return settings;
}

} // namespace zk
