#pragma once

#include "platform/JsonCodec.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <expected>
#include <optional>

namespace pennrook::platform {
class JsonWriter;
class UserDefaults;
}  // namespace pennrook::platform

namespace pennrook::app::admin {

class AdminKeyStore;

// One server the console reads: the product's own (built in) or one the administrator added.
struct AdminApp {
    QString id;
    QString name;
    QUrl baseURL;
    bool hasUsers = true;

    bool isBuiltIn() const;
    bool operator==(const AdminApp&) const = default;

    static std::expected<AdminApp, platform::DecodeError> decode(const platform::JsonReader& reader);
    void encode(platform::JsonWriter& writer) const;

    // The product's own server, read with the signed-in session. Its address is the one the server
    // client talks to; it is never stored.
    static AdminApp builtIn();
};

// The address rule for a typed server: white space trimmed, "https://" put in front of a bare host,
// then only an https address of a host alone (no port, path, query, fragment or user), or a plain
// http address of this computer (127.0.0.1, ::1, localhost) on any port, so that the development
// server can be added. The result is the scheme, host (and loopback port) and nothing else.
std::optional<QUrl> normalizedBaseURL(const QString& typed);

// Spaces and tabs trimmed from both ends, nothing else: a line break a search ends with is part of
// what the server is asked.
QString trimmedOfSpacesAndTabs(const QString& text);

// "Pro" for the maker's other app, whose plan is called so; "Premium" for every other app.
QString premiumLabel(const AdminApp& app);

// The apps the console reads and its scope (an app id, or "all"). The built-in app is always first;
// the others are kept in the preference "admin.connectedApps" and their keys in the key store.
// Lives on the GUI thread.
class AdminApps : public QObject {
    Q_OBJECT
public:
    static constexpr auto kAppsKey = "admin.connectedApps";
    static constexpr auto kScopeKey = "admin.scope";
    static constexpr auto kAllApps = "all";

    // Reads both preferences once. A stored list that does not decode (one bad entry is enough)
    // counts as empty; a stored entry claiming the built-in id is dropped.
    AdminApps(platform::UserDefaults& defaults, AdminKeyStore& keys, QObject* parent = nullptr);

    const QList<AdminApp>& apps() const { return m_apps; }
    const QString& scope() const { return m_scope; }
    bool isFixture() const { return m_isFixture; }
    AdminKeyStore& keys() const { return m_keys; }

    // The app the scope names, else the built-in app (also for "all").
    AdminApp current() const;
    // The scope is "all" and there is more than the built-in app.
    bool showsAllApps() const;
    std::optional<AdminApp> app(const QString& id) const;
    // Every app when showsAllApps, else the current one alone.
    QList<AdminApp> appsInScope() const;

    // Changes the scope for this run only; `selectScope` also keeps it for the next run.
    void setScope(const QString& scope);
    void selectScope(const QString& scope);
    void setFixture(bool fixture);

    // Appends an added app (never the built-in one) and keeps the list.
    void append(const AdminApp& app);
    // Writes every app but the built-in one to the preferences (nothing for sample apps).
    void persist();
    // Removes an app and deletes its key; the scope goes back to all apps when it named the app.
    // The built-in app cannot be removed. False when the key could not be deleted (the app is
    // removed all the same, so that it does not come back; the caller says the key may be left).
    // The list and the scope change at once; the key goes on the key store's worker.
    QCoro::Task<bool> remove(QString id);

Q_SIGNALS:
    void appsChanged();
    void scopeChanged();
    void fixtureChanged();

private:
    void setApps(QList<AdminApp> apps);

    platform::UserDefaults& m_defaults;
    AdminKeyStore& m_keys;
    QList<AdminApp> m_apps;
    QString m_scope;
    bool m_isFixture = false;
};

}  // namespace pennrook::app::admin
