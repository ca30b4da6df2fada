#pragma once

#include "platform/JsonWriter.h"

#include <QtCore/QMap>
#include <QtCore/QString>

namespace pennrook::server {

// The client error report sent to "/api/errors".
struct ErrorReport {
    QString source;
    QString message;
    QMap<QString, QString> context;

    void encode(platform::JsonWriter& writer) const;
    bool operator==(const ErrorReport&) const = default;
};

// Takes passwords, tokens and codes out of a report before it leaves the computer: the whole value
// of a context key that names such a secret is replaced, and the message and every other value go
// through scrubSecrets. Status and error codes ("500", "-1009", "QNetworkReply 3") stay readable.
ErrorReport redactErrorReport(ErrorReport report);

// Cuts what looks like a secret out of free text, leaving the words around it, so a report still
// says what went wrong:
// - credentials of an Authorization header (any scheme), "Bearer" tokens after any white space,
//   "Basic" credentials, cookie headers and the user information of an address;
// - the query and fragment of absolute and relative addresses ("/api/x?code=1" → "/api/x?…");
// - values of secret-named JSON members and key=value or key: value pairs ("password", "pwd",
//   "pin", "otp", "cvv", "cardNumber", "inviteCode", any "...token", "...secret", codes);
// - runs of 16 or more hexadecimal digits wherever they stand (after "_", "0x" or letters too),
//   long base64 runs that look random (mixed case and digits), and JSON web tokens.
QString scrubSecrets(const QString& text);

// Whether the value of a field or key called `key` is a secret as a whole. `value` tells an error
// or status code apart from a confirmation code under the same name ("code": "-1009" stays).
bool keyNamesASecret(const QString& key, const QString& value);

}  // namespace pennrook::server
