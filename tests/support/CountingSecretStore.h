#pragma once

#include "platform/SecretStore.h"

#include <atomic>
#include <memory>

namespace testsupport {

// Passes every call on to another secret store and counts them, to show which work reaches the
// keyring (each call to the Secret Service is a D-Bus round trip). It can also play a store that
// cannot tell of changes.
class CountingSecretStore final : public pennrook::platform::SecretStore {
public:
    using Error = pennrook::platform::SecretStoreError;

    explicit CountingSecretStore(std::shared_ptr<SecretStore> inner, bool tellsOfChanges = true)
        : m_inner(std::move(inner)), m_tellsOfChanges(tellsOfChanges)
    {
    }

    std::expected<std::optional<QByteArray>, Error> read(const QString& service, const QString& account) override
    {
        ++reads;
        return m_inner->read(service, account);
    }
    std::expected<void, Error> write(const QString& service, const QString& account, const QByteArray& secret,
                                     const QString& label) override
    {
        ++writes;
        return m_inner->write(service, account, secret, label);
    }
    std::expected<void, Error> remove(const QString& service, const QString& account) override
    {
        ++removals;
        return m_inner->remove(service, account);
    }
    std::expected<void, Error> removeAll(const QString& service) override
    {
        ++removals;
        return m_inner->removeAll(service);
    }
    std::expected<void, Error> checkAvailable() override
    {
        ++checks;
        return m_inner->checkAvailable();
    }
    std::unique_ptr<Watch> watchChanges(ChangeCallback onChange) override
    {
        return m_tellsOfChanges ? m_inner->watchChanges(std::move(onChange)) : nullptr;
    }

    int calls() const { return reads + writes + removals + checks; }
    void resetCounts() { reads = writes = removals = checks = 0; }

    std::atomic<int> reads{0};
    std::atomic<int> writes{0};
    std::atomic<int> removals{0};
    std::atomic<int> checks{0};

private:
    std::shared_ptr<SecretStore> m_inner;
    bool m_tellsOfChanges;
};

}  // namespace testsupport
