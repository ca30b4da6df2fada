/*
 * Turns the alternative a SessionError holds into text: message() gives the wording for the user,
 * describe() a short diagnostic form that keeps the kind of failure and what it carries.
 */
#include "server/SessionError.h"

namespace pennrook::server {

QString SessionError::message() const
{
    if (const auto* e = api()) return e->message();
    if (const auto* e = keyring()) return e->message();
    return QStringLiteral("The request was cancelled.");
}

QString SessionError::describe() const
{
    // Each listed kind returns from the switch. A kind without a case would fall through to the
    // last line and read as cancelled, so a new one needs its case here.
    if (const auto* e = api()) {
        switch (e->kind()) {
        case APIError::Kind::server: return QStringLiteral("server(\"%1\")").arg(e->text());
        case APIError::Kind::decoding: return QStringLiteral("decoding(\"%1\")").arg(e->text());
        case APIError::Kind::transport:
            return QStringLiteral("transport(%1 %2: %3)")
                .arg(e->transportError().domain)
                .arg(e->transportError().code)
                .arg(e->transportError().description);
        case APIError::Kind::unauthorized: return QStringLiteral("unauthorized");
        case APIError::Kind::encoding: return QStringLiteral("encoding(\"%1\")").arg(e->text());
        }
    }
    if (const auto* e = keyring()) return QStringLiteral("keyring(\"%1\")").arg(e->detail);
    return QStringLiteral("cancelled");
}

}  // namespace pennrook::server
