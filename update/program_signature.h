#pragma once

#include <QByteArray>
#include <QString>

namespace zk {

// Detached Ed25519 signatures of program files. The vendor's service publishes
// "NAME.sig" beside every program file NAME; the signature is written as 128 hex
// digits (a line of text). Keys are written as hex too: the public key has 64 digits,
// the secret key 128.

struct SigningKeys {
    QByteArray publicKey; // 32 bytes
    QByteArray secretKey; // 64 bytes
};

// A new key pair; false when the crypto library cannot start.
bool MakeSigningKeys(SigningKeys& keys);

// The signature of the bytes as hex text; empty when the secret key is not 64 bytes.
QString SignBytes(const QByteArray& bytes, const QByteArray& secretKey);

// True when the hex signature text (surrounding blanks and line ends allowed) is a valid
// signature of the bytes under the 32-byte public key.
bool VerifyBytes(const QByteArray& bytes, const QString& signatureText,
                 const QByteArray& publicKey);

// Hex text of a key to its bytes; empty when the text is not `bytes` bytes of hex.
QByteArray KeyFromHex(const QString& text, int bytes);
QString KeyToHex(const QByteArray& key);

// The public half of a 64-byte secret key (libsodium keeps it in the second half).
QByteArray PublicKeyOf(const QByteArray& secretKey);

constexpr int kPublicKeyBytes = 32;
constexpr int kSecretKeyBytes = 64;

} // namespace zk
