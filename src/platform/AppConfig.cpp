/*
 * Looks each setting up again on every call and caches nothing here. Values are trimmed, and blank
 * ones count as not set. A malformed server origin comes back as an error, while a malformed web
 * site or support mailbox gives way to its default. Both kinds of origin pass through
 * validateServerOrigin, whose result validateWebsiteOrigin then narrows to HTTPS.
 */
#include "platform/AppConfig.h"

#include "platform/UserDefaults.h"

#include <QtNetwork/QHostAddress>

namespace pennrook::platform::AppConfig {

QString defaultServerUrl() { return QStringLiteral("http://127.0.0.1:8765"); }
QString defaultApplicationId() { return QStringLiteral("app.pennrook.desktop"); }

QString applicationId()
{
    const QString env = qEnvironmentVariable(kApplicationIdEnv).trimmed();
    if (!env.isEmpty()) return env;
    const auto stored = UserDefaults::standard().stringValue(QString::fromLatin1(kApplicationIdKey));
    if (stored && !stored->trimmed().isEmpty()) return stored->trimmed();
    return defaultApplicationId();
}

namespace {
QUrl originOnly(QUrl url)
{
    // The path is empty or "/" by now; clearing it makes an origin typed with a trailing slash
    // equal to one without. A port is kept.
    url.setPath(QString());
    return url;
}
}  // namespace

std::expected<QUrl, QString> validateServerOrigin(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::unexpected(QStringLiteral("not a valid server address: ") + text);
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment() ||
        !(url.path().isEmpty() || url.path() == QStringLiteral("/")))
        return std::unexpected(QStringLiteral("a server address is an origin only: ") + text);
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https")) return originOnly(url);
    if (scheme == QStringLiteral("http")) {
        // Plain HTTP carries the session token in the clear: only to this machine.
        const QString host = url.host();
        // Parses literal addresses only and looks no name up, so a host name gives a null address;
        // that is why "localhost" is compared as text.
        const QHostAddress address(host);
        const bool loopback = host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
                              (!address.isNull() && address.isLoopback());
        if (loopback) return originOnly(url);
        return std::unexpected(QStringLiteral("plain HTTP is allowed only to this computer: ") + text);
    }
    return std::unexpected(QStringLiteral("unsupported scheme in server address: ") + text);
}

std::expected<QUrl, QString> serverBaseUrl()
{
    const QString env = qEnvironmentVariable(kServerUrlEnv).trimmed();
    // The first source that is set decides, even when it fails the check: a mistyped environment
    // value is reported as an error and does not fall through to the preferences.
    if (!env.isEmpty()) return validateServerOrigin(env);
    const auto stored = UserDefaults::standard().stringValue(QString::fromLatin1(kServerUrlKey));
    if (stored && !stored->trimmed().isEmpty()) return validateServerOrigin(*stored);
    return validateServerOrigin(defaultServerUrl());
}

QString defaultWebsiteOrigin() { return QStringLiteral("https://pennrook.app"); }
QString defaultSupportEmail() { return QStringLiteral("support@pennrook.app"); }

std::expected<QUrl, QString> validateWebsiteOrigin(const QString& text)
{
    auto origin = validateServerOrigin(text);
    if (!origin) return origin;
    // Legal pages open in the user's browser: never over plain HTTP, not even to this machine.
    if (origin->scheme().toLower() != QStringLiteral("https"))
        return std::unexpected(QStringLiteral("the web site is served over HTTPS only: ") + text);
    return origin;
}

QUrl websiteOrigin()
{
    const auto stored = UserDefaults::standard().stringValue(QString::fromLatin1(kWebsiteKey));
    if (stored && !stored->trimmed().isEmpty())
        if (auto origin = validateWebsiteOrigin(*stored)) return *origin;
    // Dereferenced without a test, so the built-in default must itself pass validateWebsiteOrigin:
    // a bare HTTPS origin, with no path beyond "/".
    return *validateWebsiteOrigin(defaultWebsiteOrigin());
}

bool isPlainEmailAddress(const QString& text)
{
    if (text.count(u'@') != 1) return false;
    const qsizetype at = text.indexOf(u'@');
    if (at == 0 || at == text.size() - 1) return false;
    for (const QChar c : text) {
        // What a mailto: link reads as the start of more recipients, headers or a fragment.
        if (c.isSpace() || c.category() == QChar::Other_Control) return false;
        if (QStringView(u"?&#,;:/\\%<>\"'()[]").contains(c)) return false;
    }
    return text.indexOf(u'.', at) > at + 1;
}

QString supportEmail()
{
    const auto stored = UserDefaults::standard().stringValue(QString::fromLatin1(kSupportEmailKey));
    if (stored && isPlainEmailAddress(stored->trimmed())) return stored->trimmed();
    return defaultSupportEmail();
}

}  // namespace pennrook::platform::AppConfig
