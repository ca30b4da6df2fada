/*
 * Turns passwords into self-describing PBKDF2 strings and checks passwords against them. Hashing
 * and verifying share one key derivation, which gives the same key again for the same password,
 * salt and iteration count. A failed derivation shows up as an empty key, which both test before
 * using it.
 */
#include "Passwords.h"

#include "DevServer.h"

#include <QtCore/QByteArray>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>

#include <openssl/evp.h>

namespace devserver {

namespace {

constexpr int keyBytes = 32;
constexpr int saltBytes = 16;
const QString scheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray key(keyBytes, Qt::Uninitialized);
    const int done = PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
                                       reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                                       iterations, EVP_sha256(), keyBytes, reinterpret_cast<unsigned char*>(key.data()));
    return done == 1 ? key : QByteArray();
}

}  // namespace

QString hashPassword(const QString& password, int iterations)
{
    QByteArray salt(saltBytes, Qt::Uninitialized);
    // Filled in 32-bit words, here 4 for 16 bytes: saltBytes must stay a multiple of 4, or its
    // last bytes are left uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), saltBytes / 4);
    const QByteArray key = derive(password, salt, iterations);
    if (key.isEmpty()) return {};
    return scheme + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$' +
           QString::fromLatin1(key.toBase64());
}

bool verifyPassword(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != scheme) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray key = derive(password, salt, iterations);
    // Without the empty check, a failed derivation could match a stored key that decodes to
    // nothing.
    return !key.isEmpty() && DevServer::constantTimeEquals(key, expected);
}

// Drops the derived key: only the work counts. It grows with `iterations`, so the count has to
// match that of the stored hashes.
void spendVerificationTime(const QString& password, int iterations)
{
    derive(password, QByteArray(saltBytes, '\0'), iterations);
}

}  // namespace devserver
