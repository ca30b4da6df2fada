#pragma once

#include "platform/SecretStore.h"

#include <QtCore/QString>

#include <expected>
#include <memory>
#include <mutex>
#include <optional>

namespace pennrook::platform {

// The session token and this installation's device identifier, kept in the secret store under
// the service "<application id>.session" (accounts "sessionToken" and "deviceId").
//
// The session token is read on the GUI thread several times per save (every step of the data store
// checks that its session is still the current one), and each read from the Secret Service is a
// D-Bus round trip that a locked keyring can stall. So the token is also kept in memory, for as
// long as the store tells of changes (SecretStore::watchChanges): our own saves and deletes (sign-in,
// sign-out, a 401) set the copy, and a change by anyone else (another process signing out, the
// keyring going away) drops it, so the next read asks the store again. Without such news, nothing
// is kept and every read goes to the store.
//
// One process-wide, non-re-entrant lock serialises every access. Reads, saves and deletes happen
// through an Access, which holds the lock for its lifetime: a short sequence (read the device
// identifier, create and save it when missing; read the token, then delete it) is atomic with
// respect to every other.
class SessionKeychain {
public:
    static inline const QString kSessionToken = QStringLiteral("sessionToken");
    static inline const QString kDeviceId = QStringLiteral("deviceId");

    SessionKeychain(std::shared_ptr<SecretStore> store, QString service);
    ~SessionKeychain();
    SessionKeychain(const SessionKeychain&) = delete;
    SessionKeychain& operator=(const SessionKeychain&) = delete;

    // The process's keychain: the system's secret store, service from the application id (worked
    // out once, on first use). It lives as long as the process.
    static SessionKeychain& shared();

    QString service() const { return m_service; }
    SecretStore& store() const { return *m_store; }

    class Access {
    public:
        // Failures read as nothing: a token that cannot be read looks signed out to the reader. Use
        // the checked forms where that difference matters.
        std::optional<QString> read(const QString& key) const;
        void save(const QString& value, const QString& key) const;
        void remove(const QString& key) const;

        // Data that is not UTF-8 text reads as nothing; a store failure is an error.
        std::expected<std::optional<QString>, SecretStoreError> readChecked(const QString& key) const;
        std::expected<void, SecretStoreError> saveChecked(const QString& value, const QString& key) const;
        std::expected<void, SecretStoreError> removeChecked(const QString& key) const;

    private:
        friend class SessionKeychain;
        explicit Access(const SessionKeychain& keychain) : m_keychain(keychain), m_lock(keychain.m_mutex) {}
        const SessionKeychain& m_keychain;
        std::unique_lock<std::mutex> m_lock;
    };

    // Takes the lock; it is released when the Access goes away. Never hold one across a wait.
    Access hold() const { return Access(*this); }

    // One read of the session token under the lock.
    std::optional<QString> sessionToken() const;
    std::expected<std::optional<QString>, SecretStoreError> sessionTokenChecked() const;

    // Deletes the stored session token only when it still equals `token`; true when it did. A 401
    // to an old request can so only remove the token that request carried. Takes the lock itself.
    bool deleteIfMatches(const std::optional<QString>& token) const;

    std::expected<void, SecretStoreError> checkAvailable() const { return m_store->checkAvailable(); }

private:
    struct TokenCache;
    // Starts the store's watch on first use (the process's keychain exists before the application
    // object that the watch needs). The caller holds the lock.
    void ensureWatching() const;

    std::shared_ptr<SecretStore> m_store;
    QString m_service;
    mutable std::mutex m_mutex;
    std::shared_ptr<TokenCache> m_cache;
    mutable std::unique_ptr<SecretStore::Watch> m_watch;  // under m_mutex
    mutable bool m_watchStarted = false;                  // under m_mutex
};

}  // namespace pennrook::platform
