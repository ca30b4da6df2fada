#pragma once

#include <QtCore/QString>

namespace devserver {

// Salted slow hashes: "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>". The iteration
// count travels with each hash, so a server started with another setting still verifies it.
QString hashPassword(const QString& password, int iterations);
bool verifyPassword(const QString& password, const QString& stored);

// Spends the time of one verification; used when there is no account to check against, so that
// the answer's timing does not tell which e-mail addresses have accounts.
void spendVerificationTime(const QString& password, int iterations);

}  // namespace devserver
