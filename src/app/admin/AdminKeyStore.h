#pragma once

#include "platform/SecretStore.h"

#include <QtCore/QString>

#include <expected>
#include <memory>
#include <optional>

namespace pennrook::app::admin {

// The Admin API key of each added app, one secret-store item per app (service: the application
// identifier + ".admin-apps", account: the app's id). Keys live nowhere else: no preference, no
// file, no log. Without a secret service every call fails, and callers say so.
class AdminKeyStore {
public:
    explicit AdminKeyStore(std::shared_ptr<platform::SecretStore> store, QString service = defaultService());

    static QString defaultService();
    static AdminKeyStore& shared();

    // Creates or replaces the app's key.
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
};

}  // namespace pennrook::app::admin
