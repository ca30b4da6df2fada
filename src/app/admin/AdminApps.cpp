/*
 * Holds the connected admin apps and the chosen scope, and decides which server addresses are
 * acceptable. The constructor puts the built-in app, made from the configuration, at the front and
 * adds the others from a JSON array in the preferences. Later changes go through setApps() and
 * setScope(), which signal only when the value differs; selectScope(), append() and remove() also
 * store the result. In fixture mode these methods leave the preferences and the key store alone.
 */
#include "app/admin/AdminApps.h"

#include "app/admin/AdminKeyStore.h"
#include "model/admin/AdminAccounts.h"
#include "platform/AppConfig.h"
#include "platform/JsonWriter.h"
#include "platform/UserDefaults.h"

#include <QtNetwork/QHostAddress>

namespace pennrook::app::admin {

bool AdminApp::isBuiltIn() const { return id == model::admin::builtInAppId(); }

std::expected<AdminApp, platform::DecodeError> AdminApp::decode(const platform::JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    AdminApp a;
    a.id = o.required<QString>("id");
    a.name = o.required<QString>("name");
    const QString base = o.required<QString>("baseURL");
    a.hasUsers = o.required<bool>("hasUsers");
    if (o.ok()) {
        // A stored address is held to the same rule as a typed one, so a hand-edited preference
        // cannot send a key to a path, a port or another scheme.
        const auto url = normalizedBaseURL(base);
        if (!url) o.fail(o.member("baseURL").error(platform::DecodeError::Kind::dataCorrupted,
                                                    QStringLiteral("not a server address")));
        else a.baseURL = *url;
    }
    return o.finish(std::move(a));
}

void AdminApp::encode(platform::JsonWriter& writer) const
{
    writer.beginObject();
    writer.field("id", id);
    writer.field("name", name);
    writer.field("baseURL", baseURL.toString());
    writer.field("hasUsers", hasUsers);
    writer.endObject();
}

AdminApp AdminApp::builtIn()
{
    // Falls back to the default address when none is configured.
    const auto configured = platform::AppConfig::serverBaseUrl();
    return AdminApp{model::admin::builtInAppId(), model::admin::builtInAppName(),
                    configured ? *configured : QUrl(platform::AppConfig::defaultServerUrl()), true};
}

namespace {
bool isLoopbackHost(const QString& host)
{
    // The name is compared as text and not resolved. Any other host must be a literal loopback
    // address, since a QHostAddress made from a host name is null.
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
}  // namespace

std::optional<QUrl> normalizedBaseURL(const QString& typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty()) return std::nullopt;
    // A scheme is supplied only when none was typed: "localhost" becomes https, so plain http has
    // to be written out.
    if (!text.contains(QStringLiteral("://"))) text.prepend(QStringLiteral("https://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    // QUrl returns the scheme in lower case, so an address typed with "HTTPS" matches the
    // comparisons below.
    const QString scheme = url.scheme();
    const QString host = url.host();
    if (host.isEmpty()) return std::nullopt;
    if (!url.userInfo().isEmpty()) return std::nullopt;
    if (!url.path().isEmpty() && url.path() != QLatin1String("/")) return std::nullopt;
    if (url.hasQuery() || url.hasFragment()) return std::nullopt;

    // Built anew from the checked parts, so a single trailing slash is dropped and both spellings
    // give equal addresses.
    QUrl result;
    result.setHost(host);
    if (scheme == QLatin1String("https")) {
        // port() is -1 when none was typed; even an explicit 443 is refused.
        if (url.port() != -1) return std::nullopt;
        result.setScheme(QStringLiteral("https"));
    } else if (scheme == QLatin1String("http") && isLoopbackHost(host)) {
        result.setScheme(QStringLiteral("http"));
        // For a loopback host the port is kept; -1 leaves it unset.
        result.setPort(url.port());
    } else {
        return std::nullopt;
    }
    return result;
}

QString trimmedOfSpacesAndTabs(const QString& text)
{
    // Example: for a space, "a" and a tab, begin stops at 1 and end at 2, which gives "a". In a
    // text of blanks only, begin reaches end and the result is empty.
    qsizetype begin = 0, end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

QString premiumLabel(const AdminApp& app)
{
    if (app.isBuiltIn()) return QStringLiteral("Premium");
    const QString host = app.baseURL.host(QUrl::FullyEncoded);
    // Name and host are searched together, so a match in either is enough; the space keeps a match
    // from spanning the two.
    const QString text = app.name + u' ' + (host.isEmpty() ? app.baseURL.toString() : host);
    return text.contains(QStringLiteral("tamsel"), Qt::CaseInsensitive) ? QStringLiteral("Pro")
                                                                         : QStringLiteral("Premium");
}

AdminApps::AdminApps(platform::UserDefaults& defaults, AdminKeyStore& keys, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_keys(keys)
{
    // Added before anything is read, so the list has a front() for current() even when nothing is
    // stored.
    m_apps.append(AdminApp::builtIn());
    if (const auto stored = m_defaults.dataValue(QString::fromLatin1(kAppsKey))) {
        // Data that does not decode is passed over, and a stored entry with the built-in id is
        // skipped, so that app is not listed twice.
        if (auto decoded = platform::decodeJson<QList<AdminApp>>(*stored))
            for (auto& a : *decoded)
                if (!a.isBuiltIn()) m_apps.append(std::move(a));
    }
    // The stored scope is not compared with the list; an id that no app has makes current() answer
    // with the first app.
    m_scope = m_defaults.stringValue(QString::fromLatin1(kScopeKey)).value_or(QString::fromLatin1(kAllApps));
}

AdminApp AdminApps::current() const
{
    for (const auto& a : m_apps)
        if (a.id == m_scope) return a;
    return m_apps.front();
}

// With a single app the all-apps scope does not count as such, and appsInScope() gives that app
// through current().
bool AdminApps::showsAllApps() const { return m_scope == QLatin1String(kAllApps) && m_apps.size() > 1; }

std::optional<AdminApp> AdminApps::app(const QString& id) const
{
    for (const auto& a : m_apps)
        if (a.id == id) return a;
    return std::nullopt;
}

QList<AdminApp> AdminApps::appsInScope() const
{
    if (showsAllApps()) return m_apps;
    return {current()};
}

void AdminApps::setScope(const QString& scope)
{
    if (m_scope == scope) return;
    m_scope = scope;
    Q_EMIT scopeChanged();
}

void AdminApps::selectScope(const QString& scope)
{
    setScope(scope);
    // setScope() alone lasts only as long as this object; this write is what the next start reads.
    if (!m_isFixture) m_defaults.setString(QString::fromLatin1(kScopeKey), scope);
}

void AdminApps::setFixture(bool fixture)
{
    if (m_isFixture == fixture) return;
    m_isFixture = fixture;
    Q_EMIT fixtureChanged();
}

void AdminApps::setApps(QList<AdminApp> apps)
{
    if (m_apps == apps) return;
    m_apps = std::move(apps);
    Q_EMIT appsChanged();
}

void AdminApps::append(const AdminApp& app)
{
    if (app.isBuiltIn()) return;
    QList<AdminApp> apps = m_apps;
    apps.append(app);
    setApps(std::move(apps));
    // Has to follow setApps(), because persist() writes what m_apps holds at that moment.
    persist();
}

void AdminApps::persist()
{
    if (m_isFixture) return;
    platform::JsonWriter writer;
    writer.beginArray();
    for (const auto& a : m_apps)
        if (!a.isBuiltIn()) a.encode(writer);
    writer.endArray();
    auto bytes = writer.finish();
    // When the writer fails, the previously stored list stays in place.
    if (bytes) m_defaults.setData(QString::fromLatin1(kAppsKey), *bytes);
}

QCoro::Task<bool> AdminApps::remove(QString id)
{
    if (id == model::admin::builtInAppId()) co_return true;
    // Edited as a copy: setApps() compares with m_apps, so removing in place would leave no
    // difference and no signal.
    QList<AdminApp> apps = m_apps;
    apps.removeIf([&](const AdminApp& a) { return a.id == id; });
    setApps(std::move(apps));
    // The scope would otherwise go on naming an app that has left the list, here and in the
    // preferences.
    if (m_scope == id) {
        setScope(QString::fromLatin1(kAllApps));
        if (!m_isFixture) m_defaults.setString(QString::fromLatin1(kScopeKey), QString::fromLatin1(kAllApps));
    }
    persist();
    if (m_isFixture) co_return true;
    // The key store outlives the registry (it is the process's), so nothing here needs checking.
    const auto removed = co_await m_keys.removeKey(std::move(id));
    // The app has left the list by now whatever the answer; false says that removing its key
    // failed.
    co_return removed.has_value();
}

}  // namespace pennrook::app::admin

#include "moc_AdminApps.cpp"
