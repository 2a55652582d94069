/*
 * Signs and verifies program files with libsodium's Ed25519 detached signatures, carrying keys and
 * signatures as hex text. Each function that calls into libsodium first passes SodiumReady, so
 * callers need no set-up of their own. Hex text becomes bytes only after KeyFromHex checks its
 * length and digits, and VerifyBytes relies on that check to reject a malformed signature.
 */
#include "update/program_signature.h"

#include <sodium.h>

#include <cctype>

namespace zk {

namespace {

// sodium_init gives 0 on first success and 1 when already initialised; only a negative result
// fails.
bool SodiumReady()
{
    // sodium_init may be called from several threads; it is safe and idempotent.
    return sodium_init() >= 0;
}

} // namespace

bool MakeSigningKeys(SigningKeys& keys)
{
    if (!SodiumReady())
        return false;
    keys.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    keys.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    return crypto_sign_keypair(reinterpret_cast<unsigned char*>(keys.publicKey.data()),
                               reinterpret_cast<unsigned char*>(keys.secretKey.data())) == 0;
}

QString SignBytes(const QByteArray& bytes, const QByteArray& secretKey)
{
    if (!SodiumReady() || secretKey.size() != crypto_sign_SECRETKEYBYTES)
        return QString();
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<unsigned long long>(bytes.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return KeyToHex(signature);
}

bool VerifyBytes(const QByteArray& bytes, const QString& signatureText, const QByteArray& publicKey)
{
    // Any text but exactly 128 hex digits yields empty bytes and is rejected below without calling
    // libsodium.
    const QByteArray signature = KeyFromHex(signatureText.trimmed(), crypto_sign_BYTES);
    if (!SodiumReady() || signature.isEmpty() || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long long>(bytes.size()),
               reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

QByteArray KeyFromHex(const QString& text, int bytes)
{
    const QByteArray hex = text.trimmed().toLatin1();
    // For a 32-byte key the trimmed text must have 64 characters, so "0a1b" asked for 32 bytes
    // returns empty.
    if (hex.size() != bytes * 2)
        return QByteArray();
    // QByteArray::fromHex silently skips non-hex characters, so each character is checked first; a
    // non-Latin-1 character becomes '?' in toLatin1 and fails here.
    for (const char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return QByteArray();
    }
    return QByteArray::fromHex(hex);
}

QString KeyToHex(const QByteArray& key)
{
    return QString::fromLatin1(key.toHex());
}

QByteArray PublicKeyOf(const QByteArray& secretKey)
{
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES)
        return QByteArray();
    return secretKey.right(crypto_sign_PUBLICKEYBYTES);
}

} // namespace zk
