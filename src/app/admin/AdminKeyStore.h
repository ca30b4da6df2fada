#pragma once

#include "platform/SecretStore.h"

#include <QCoro/QCoroTask>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <expected>
#include <memory>
#include <optional>

namespace pennrook::platform {
class SerialWorker;
}

namespace pennrook::app::admin {

// The Admin API key of each added app, one secret-store item per app (service: the application
// identifier + ".admin-apps", account: the app's id). Keys live nowhere else: no preference, no
// file, no log. Without a secret service every call fails, and callers say so.
//
// The secret service is another process, so the console's calls run on a worker of their own and
// are awaited; the synchronous forms are for that worker and for tests.
class AdminKeyStore {
public:
    explicit AdminKeyStore(std::shared_ptr<platform::SecretStore> store, QString service = defaultService());
    ~AdminKeyStore();

    static QString defaultService();
    static AdminKeyStore& shared();

    // Creates or replaces the app's key.
    QCoro::Task<std::expected<void, platform::SecretStoreError>> saveKey(QString appId, QString key);
    // The keys of the apps that have one; an app whose key cannot be read (no secret service, a
    // locked keyring, bytes that are not UTF-8) is left out like one that has none.
    QCoro::Task<QMap<QString, QString>> readKeys(QStringList appIds);
    QCoro::Task<std::expected<void, platform::SecretStoreError>> removeKey(QString appId);

    std::expected<void, platform::SecretStoreError> save(const QString& appId, const QString& key);
    // None when the app has no key; a key that is not UTF-8 counts as none.
    std::expected<std::optional<QString>, platform::SecretStoreError> read(const QString& appId);
    std::expected<void, platform::SecretStoreError> remove(const QString& appId);

    const QString& service() const { return m_service; }

    // What the console says when a key could not be kept.
    static QString failureText(const platform::SecretStoreError& error);

private:
    std::shared_ptr<platform::SecretStore> m_store;
    QString m_service;
    std::unique_ptr<platform::SerialWorker> m_worker;
};

}  // namespace pennrook::app::admin
