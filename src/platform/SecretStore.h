#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace pennrook::platform {

struct SecretStoreError {
    enum class Kind {
        // No Secret Service answers on the session bus (none running, no session bus at all).
        Unavailable,
        // The service answered but refused or failed the operation (a locked or damaged keyring).
        Failed,
    };
    Kind kind = Kind::Failed;
    QString detail;  // the service's own words, for the log

    // What the user is told: the application keeps secrets only in the system keyring and cannot
    // work without one, so the text says what to fix instead of pretending to be signed out.
    QString message() const;
    bool operator==(const SecretStoreError&) const = default;
};

// Generic passwords kept by the desktop's secret store, each found by its service and account.
// Calls are synchronous and may be made from any thread; callers that need a read-modify-write
// sequence to be atomic serialise it themselves. Secrets never go to a plain file or the
// preferences: without a reachable store, every call fails.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // nullopt when no such item exists.
    virtual std::expected<std::optional<QByteArray>, SecretStoreError> read(const QString& service,
                                                                            const QString& account) = 0;
    // Creates the item, or replaces the secret of the existing one (never a second item).
    virtual std::expected<void, SecretStoreError> write(const QString& service, const QString& account,
                                                        const QByteArray& secret, const QString& label) = 0;
    // Removing an item that does not exist succeeds.
    virtual std::expected<void, SecretStoreError> remove(const QString& service, const QString& account) = 0;
    // Removes every item of `service`, whatever its account.
    virtual std::expected<void, SecretStoreError> removeAll(const QString& service) = 0;
    // Whether a store answers at all; cheap enough to call once at launch.
    virtual std::expected<void, SecretStoreError> checkAvailable() = 0;

    // Ends a watch when destroyed; after that its callback is not called again.
    class Watch {
    public:
        virtual ~Watch() = default;
    };
    using ChangeCallback = std::function<void()>;
    // Calls `onChange` after any item of this store may have been created, changed or deleted, by
    // this process or any other, and when the store itself goes away or comes back. The callback
    // says only that something changed (re-read what you need), may come from any thread, and must
    // be cheap and must not call back into the store. Null when the store cannot promise to tell:
    // then nobody may keep a copy of a secret it read.
    virtual std::unique_ptr<Watch> watchChanges(ChangeCallback onChange) = 0;

    // The desktop's Secret Service (libsecret), shared by the whole process.
    static std::shared_ptr<SecretStore> system();
};

// The Secret Service through libsecret's synchronous API.
class LibsecretStore final : public SecretStore {
public:
    std::expected<std::optional<QByteArray>, SecretStoreError> read(const QString& service,
                                                                    const QString& account) override;
    std::expected<void, SecretStoreError> write(const QString& service, const QString& account,
                                                const QByteArray& secret, const QString& label) override;
    std::expected<void, SecretStoreError> remove(const QString& service, const QString& account) override;
    std::expected<void, SecretStoreError> removeAll(const QString& service) override;
    std::expected<void, SecretStoreError> checkAvailable() override;
    // Listens on the session bus for the Secret Service's item signals (ItemCreated, ItemChanged,
    // ItemDeleted on any collection), its collection signals, and the service leaving or arriving.
    // Signals are delivered on the application's main thread, so that thread's event loop must
    // run; null without a session bus or before the application object exists.
    std::unique_ptr<Watch> watchChanges(ChangeCallback onChange) override;
};

// The same contract in memory, for the unit tests of callers. It can play an unreachable store.
class InMemorySecretStore final : public SecretStore {
public:
    InMemorySecretStore();
    std::expected<std::optional<QByteArray>, SecretStoreError> read(const QString& service,
                                                                    const QString& account) override;
    std::expected<void, SecretStoreError> write(const QString& service, const QString& account,
                                                const QByteArray& secret, const QString& label) override;
    std::expected<void, SecretStoreError> remove(const QString& service, const QString& account) override;
    std::expected<void, SecretStoreError> removeAll(const QString& service) override;
    std::expected<void, SecretStoreError> checkAvailable() override;
    // Every write, removal and change of availability is told at once, on the caller's thread.
    std::unique_ptr<Watch> watchChanges(ChangeCallback onChange) override;

    void setUnavailable(bool unavailable);
    int itemCount() const;

private:
    struct Impl;
    std::shared_ptr<Impl> m_impl;
};

}  // namespace pennrook::platform
