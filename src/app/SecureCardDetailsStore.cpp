/*
 * Keeps card details in the secret store under the account key and card id, and hands them back
 * only after the owner authenticates. Saving and reading test the lock and the account on entry,
 * run the keyring call on a serial worker and test again after the wait, since this object, the
 * account or the lock may have changed while the coroutine was suspended. Removal calls the store
 * directly on the caller's thread, without the worker.
 */
#include "app/SecureCardDetailsStore.h"

#include "platform/AccountGeneration.h"
#include "platform/AppConfig.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "server/LocalAccountStorage.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>

Q_LOGGING_CATEGORY(lcCardDetails, "pennrook.cardDetails")

namespace pennrook::app {

SecureCardDetailsStore::SecureCardDetailsStore(std::shared_ptr<platform::SecretStore> store, QString service,
                                               AppLock& lock, SecureCardPasteboard& pasteboard,
                                               std::function<std::optional<QString>()> activeAccountKey,
                                               QObject* parent)
    : CardDetailsKeeper(parent),
      m_store(std::move(store)),
      m_service(std::move(service)),
      m_lock(lock),
      m_pasteboard(pasteboard),
      m_activeAccountKey(std::move(activeAccountKey)),
      m_worker(std::make_unique<platform::SerialWorker>(QStringLiteral("card details")))
{
}

SecureCardDetailsStore::~SecureCardDetailsStore() = default;

SecureCardDetailsStore& SecureCardDetailsStore::shared()
{
    // Allocated on first use and never deleted, so the reference stays valid even for code that
    // runs during static destruction.
    static SecureCardDetailsStore* store =
        new SecureCardDetailsStore(platform::SecretStore::system(), defaultService(), AppLock::shared(),
                                   SecureCardPasteboard::shared(), [] { return server::LocalAccountStorage::activeAccountKey(); });
    return *store;
}

CardDetailsKeeper& CardDetailsKeeper::shared() { return SecureCardDetailsStore::shared(); }

QString SecureCardDetailsStore::defaultService() { return platform::AppConfig::applicationId() + QStringLiteral(".cardDetails"); }

QCoro::Task<bool> SecureCardDetailsStore::save(model::cards::SecureCardDetails details, QString cardId)
{
    if (m_lock.isLocked() || !details.isValid()) co_return false;
    const std::optional<QString> key = m_activeAccountKey();
    if (!key) co_return false;
    // Taken before the co_await, so that the check after it covers the whole time the write was
    // running.
    const platform::AccountGenerationGuard generation;
    auto encoded = platform::encodeJson(details);
    if (!encoded) co_return false;

    struct Written {
        bool stored = false;
        bool created = false;
    };
    // The lambda holds its own copies of the store pointer, the service and the account string and
    // touches no member, so it can run on the worker even when this object goes away. With key "A"
    // and card "7" the account is "A:7".
    auto write = [store = m_store, service = m_service, account = itemAccount(cardId, *key),
                  data = std::move(*encoded)]() -> Written {
        // The keyring does not say whether a write added or replaced, so look first: only an item
        // this call added may be taken back.
        const auto existing = store->read(service, account);
        const bool existed = existing && existing->has_value();
        const auto written = store->write(service, account, data, QStringLiteral("Pennrook card details"));
        if (!written) qCWarning(lcCardDetails) << "cannot save card details:" << written.error().detail;
        return Written{bool(written), bool(written) && !existed};
    };
    QPointer<SecureCardDetailsStore> self(this);
    const Written result = co_await m_worker->run(std::move(write));
    if (!self) co_return false;
    // A lock that arrived during the write leaves the item stored, yet makes the answer false.
    if (generation.isCurrent() && m_activeAccountKey() == key) co_return result.stored && !m_lock.isLocked();
    // Signed out or another account meanwhile: nothing of ours may stay behind for it.
    if (result.created) remove(cardId, *key);
    co_return false;
}

QCoro::Task<std::optional<model::cards::SecureCardDetails>> SecureCardDetailsStore::read(QString cardId)
{
    if (m_lock.isLocked()) co_return std::nullopt;
    const std::optional<QString> key = m_activeAccountKey();
    if (!key) co_return std::nullopt;
    const platform::AccountGenerationGuard generation;
    // Evaluated afresh on each call, after the authentication and again after the lookup. It reads
    // members through `this`, so `self` has to be tested before it, as both conditions below do.
    const auto stillOurs = [&] { return generation.isCurrent() && m_activeAccountKey() == key && !m_lock.isLocked(); };

    QPointer<SecureCardDetailsStore> self(this);
    // The owner is asked before the keyring is touched, so a refusal causes no lookup.
    const bool owner = co_await m_lock.authenticate();
    if (!self || !owner || !stillOurs()) co_return std::nullopt;

    auto lookup = [store = m_store, service = m_service, account = itemAccount(cardId, *key)]()
        -> std::optional<model::cards::SecureCardDetails> {
        const auto data = store->read(service, account);
        // A store error and an absent item both become none; the caller cannot tell them apart.
        if (!data || !*data) return std::nullopt;
        return model::cards::SecureCardDetails::fromSecret(**data);
    };
    auto details = co_await m_worker->run(std::move(lookup));
    // Details already fetched are dropped here if the app locked or the account changed during the
    // lookup.
    if (!self || !stillOurs()) co_return std::nullopt;
    co_return details;
}

// Takes the account key as an argument because save() calls it with the key it started with, when
// another account may already be active. A failure is logged and not reported to the caller.
void SecureCardDetailsStore::remove(const QString& cardId, const QString& accountKey)
{
    if (auto removed = m_store->remove(m_service, itemAccount(cardId, accountKey)); !removed)
        qCWarning(lcCardDetails) << "cannot delete card details:" << removed.error().detail;
}

void SecureCardDetailsStore::removeForActiveAccount(const QString& cardId)
{
    if (const auto key = m_activeAccountKey()) remove(cardId, *key);
}

void SecureCardDetailsStore::deleteAll()
{
    if (auto removed = m_store->removeAll(m_service); !removed)
        qCWarning(lcCardDetails) << "cannot delete card details:" << removed.error().detail;
    // Runs even when the keyring removal failed, so a copy on the clipboard does not depend on the
    // keyring.
    m_pasteboard.clearIfStillCopied();
}

void SecureCardDetailsStore::setFeatureEnabled(platform::UserDefaults& defaults, bool on, bool isDemo)
{
    // The preference is written in demonstration mode too; only the deletion is skipped then.
    defaults.setBool(kEnabledKey, on);
    if (!on && !isDemo) deleteAll();
}

}  // namespace pennrook::app

#include "moc_SecureCardDetailsStore.cpp"
