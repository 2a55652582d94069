#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zk {

// What one run of the synchronisation works with. ReadSyncSettings fills it from
// cfg.ini; the tests build their own.
struct SyncSettings {
    QString programFolder; // ends with "/"; the files go to its "update/" folder
    QString ownVersion;    // the running program's version, four dotted numbers
    // The server of cfg.ini [SERVER] IP and PORT, resolved; empty host: no server.
    QString serverHost;
    int serverPort = 0;
    // The discovery requests, asked in order (full URLs).
    QStringList discovery;
    // Set when the installation holds the vendor's public key: programs from the web
    // service are then placed only when their signature verifies. keyProblem says why a
    // configured key cannot be used (every download is then refused).
    bool verifyPrograms = false;
    QByteArray vendorKey;
    QString keyProblem;
};

// cfg.ini [SERVER]: IP and PORT (through ResolveServerAddress), DISCOVERY (a list of
// discovery addresses separated by ";" or ",": a full URL is asked as it is, a bare
// host[:port] at "/service/readip.aspx"; without the key, VENDOR + "/service/readip.aspx"
// when VENDOR is set), VENDOR_KEY (the vendor's public key, 64 hex digits; else the key
// built in with ZK_VENDOR_PUBLIC_KEY, if any). ownVersion is FileVersionText().
SyncSettings ReadSyncSettings(const QString& programFolder);

// The discovery list of a DISCOVERY value (and the VENDOR fallback).
QStringList DiscoveryAddresses(const QString& discovery, const QString& vendor);

// The key of a VENDOR_KEY value (or the built-in key when the value is empty).
void ApplyVendorKey(SyncSettings& settings, const QString& configured, const QString& builtIn);

} // namespace zk
