/*
 * Implements the keygen and sign commands on top of the signing functions. MakeKeyFile writes a
 * new secret key as hex into a file only the owner can read, and the public key beside it.
 * SignFile reads such a secret key back and writes the signature of a file as text beside that
 * file. Each failure returns false with a message naming the file concerned.
 */
#include "vendor/vendor_keys.h"

#include "update/program_signature.h"
#include "util/files.h"

#include <QFile>
#include <QFileInfo>

namespace zk::vendor {

bool MakeKeyFile(const QString& keyFile, QString& publicKey, QString& message)
{
    if (QFileInfo::exists(keyFile)) {
        message = QStringLiteral("密钥文件已存在，不会覆盖: ") + keyFile;
        return false;
    }
    SigningKeys keys;
    if (!MakeSigningKeys(keys)) {
        message = QStringLiteral("不能生成密钥");
        return false;
    }
    QFile secret(keyFile);
    // NewOnly fails when the file appeared after the existence check, and the permissions are
    // narrowed before any key byte is written.
    if (!secret.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !secret.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        secret.write(KeyToHex(keys.secretKey).toLatin1() + '\n') <= 0 || !secret.flush()) {
        message = QStringLiteral("不能写密钥文件: ") + keyFile;
        return false;
    }
    publicKey = KeyToHex(keys.publicKey);
    if (!WriteFileBytes(keyFile + QStringLiteral(".pub"), publicKey.toLatin1() + '\n')) {
        message = QStringLiteral("不能写公钥文件: ") + keyFile + QStringLiteral(".pub");
        return false;
    }
    return true;
}

bool SignFile(const QString& file, const QString& keyFile, QString& message)
{
    QByteArray keyText, bytes;
    if (!ReadFileBytes(keyFile, keyText)) {
        message = QStringLiteral("不能读取密钥文件: ") + keyFile;
        return false;
    }
    // Decoded with the expected secret key length; an empty result is taken as not a key made by
    // keygen.
    const QByteArray secretKey = KeyFromHex(QString::fromLatin1(keyText), kSecretKeyBytes);
    if (secretKey.isEmpty()) {
        message = QStringLiteral("密钥文件不是 zk_vendor keygen 生成的私钥: ") + keyFile;
        return false;
    }
    if (!ReadFileBytes(file, bytes)) {
        message = QStringLiteral("不能读取文件: ") + file;
        return false;
    }
    const QString signature = SignBytes(bytes, secretKey);
    if (signature.isEmpty() ||
        !WriteFileBytes(file + QStringLiteral(".sig"), signature.toLatin1() + '\n')) {
        message = QStringLiteral("不能写签名文件: ") + file + QStringLiteral(".sig");
        return false;
    }
    return true;
}

} // namespace zk::vendor
