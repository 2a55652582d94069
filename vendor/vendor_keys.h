#pragma once

#include <QString>

namespace zk::vendor {

// `zk_vendor keygen`: a new key pair; the secret key goes into keyFile (hex, readable by
// the owner only; an existing file is never overwritten), the public key into
// keyFile + ".pub" and into `publicKey`. False with a message.
bool MakeKeyFile(const QString& keyFile, QString& publicKey, QString& message);

// `zk_vendor sign`: writes file + ".sig", the detached signature of the file under the
// secret key of keyFile. False with a message.
bool SignFile(const QString& file, const QString& keyFile, QString& message);

} // namespace zk::vendor
