/*
 * Reads, saves and deletes text items in the secret store under one service name, and answers
 * repeated reads of the session token from memory while that copy can be relied on. The public
 * calls take the keychain's lock through an Access, whose methods consult the cache, call the
 * store and then record the outcome in the cache. The watch's callback touches the cache alone,
 * under the cache's own mutex, so the two locks nest in one order: keychain first, cache second.
 */
#include "platform/SessionKeychain.h"

#include "platform/AppConfig.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QStringDecoder>

Q_LOGGING_CATEGORY(lcKeychain, "pennrook.keychain")

namespace pennrook::platform {

// The in-memory session token. Kept only while the store's watch runs; a change anyone makes
// drops it. Its own small lock, never held while the store is called, so the watch's callback
// (which may run inside a store call, or on another thread) can always take it.
struct SessionKeychain::TokenCache {
    std::mutex mutex;
    bool watching = false;
    bool known = false;
    // Empty while `known` is true means the store was asked and gave no usable token, which is an
    // answer in its own right.
    std::optional<QString> token;
    // Counts changes, so that a read that overlapped one does not keep what it read.
    quint64 changes = 0;

    // The outer optional says whether the cache can answer, the inner one what the answer is: an
    // outer nullopt sends the caller to the store, an inner one means signed out.
    std::optional<std::optional<QString>> lookup()
    {
        std::lock_guard lock(mutex);
        if (watching && known) return token;
        return std::nullopt;
    }
    quint64 changeCount()
    {
        std::lock_guard lock(mutex);
        return changes;
    }
    void keepRead(quint64 changesBefore, const std::optional<QString>& value)
    {
        std::lock_guard lock(mutex);
        // If `changes` was 4 before the store was read and a callback made it 5 meanwhile, the
        // value may already be stale: it still goes to the caller but is not kept.
        if (!watching || changes != changesBefore) return;
        known = true;
        token = value;
    }
    void keepWritten(const std::optional<QString>& value)
    {
        std::lock_guard lock(mutex);
        ++changes;
        // Without a watch nothing would report a later change by another process, so the value is
        // not kept.
        known = watching;
        token = watching ? value : std::nullopt;
    }
    // Leaves `watching` on, so the next read from the store can fill the cache again.
    void forget()
    {
        std::lock_guard lock(mutex);
        ++changes;
        known = false;
        token.reset();
    }
    void setWatching(bool on)
    {
        std::lock_guard lock(mutex);
        ++changes;
        watching = on;
        known = false;
        token.reset();
    }
};

SessionKeychain::SessionKeychain(std::shared_ptr<SecretStore> store, QString service)
    : m_store(std::move(store)), m_service(std::move(service)), m_cache(std::make_shared<TokenCache>())
{
}

SessionKeychain::~SessionKeychain()
{
    // The callback never takes `m_mutex`, so ending the watch while holding it cannot deadlock
    // with a callback in progress.
    std::lock_guard lock(m_mutex);
    m_watch.reset();
}

SessionKeychain& SessionKeychain::shared()
{
    // Never destroyed: its watch listens on the session bus, which is gone by the time static
    // objects are destroyed.
    static SessionKeychain* const keychain =
        new SessionKeychain(SecretStore::system(), AppConfig::applicationId() + QStringLiteral(".session"));
    return *keychain;
}

void SessionKeychain::ensureWatching() const
{
    // Before the application object exists this returns without setting the flag, so a later call
    // tries again. After that there is a single attempt, even if it yields no watch.
    if (m_watchStarted || !QCoreApplication::instance()) return;
    m_watchStarted = true;
    // Weak, so that a callback running late neither keeps the cache alive nor touches a destroyed
    // one.
    std::weak_ptr<TokenCache> cache = m_cache;
    m_watch = m_store->watchChanges([cache] {
        if (const auto c = cache.lock()) c->forget();
    });
    if (m_watch) m_cache->setWatching(true);
    else qCInfo(lcKeychain) << "the keyring cannot tell of changes; the session token is read from it every time";
}

std::expected<std::optional<QString>, SecretStoreError> SessionKeychain::Access::readChecked(const QString& key) const
{
    const bool isToken = key == kSessionToken;
    quint64 changesBefore = 0;
    if (isToken) {
        // Must come before changeCount(): starting the watch raises the counter, and a count taken
        // earlier would make keepRead() reject this first read.
        m_keychain.ensureWatching();
        if (auto kept = m_keychain.m_cache->lookup()) return *kept;
        changesBefore = m_keychain.m_cache->changeCount();
    }
    auto data = m_keychain.m_store->read(m_keychain.m_service, key);
    if (!data) return std::unexpected(data.error());
    std::optional<QString> value;
    if (*data) {
        // Stateless makes a sequence cut off at the end an error instead of state kept for a next
        // call: data ending in a lone 0xC3 byte reads as nothing.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(**data);
        if (!utf8.hasError()) value = std::move(text);
    }
    // Reached for a missing or undecodable item too, so that absence is cached; a store failure
    // has returned above and is not.
    if (isToken) m_keychain.m_cache->keepRead(changesBefore, value);
    return value;
}

std::optional<QString> SessionKeychain::Access::read(const QString& key) const
{
    auto value = readChecked(key);
    if (!value) {
        qCWarning(lcKeychain) << "cannot read" << key << "from the keyring:" << value.error().detail;
        return std::nullopt;
    }
    return *value;
}

std::expected<void, SecretStoreError> SessionKeychain::Access::saveChecked(const QString& value,
                                                                           const QString& key) const
{
    // Started before the write, because keepWritten() retains the value only if the watch is
    // already running.
    if (key == kSessionToken) m_keychain.ensureWatching();
    auto written = m_keychain.m_store->write(m_keychain.m_service, key, value.toUtf8(),
                                             QStringLiteral("Pennrook session (") + key + QStringLiteral(")"));
    if (key == kSessionToken) {
        // A failed write may have done anything: the store is asked next time.
        if (written) m_keychain.m_cache->keepWritten(value);
        else m_keychain.m_cache->forget();
    }
    return written;
}

void SessionKeychain::Access::save(const QString& value, const QString& key) const
{
    if (auto r = saveChecked(value, key); !r)
        qCWarning(lcKeychain) << "cannot save" << key << "in the keyring:" << r.error().detail;
}

std::expected<void, SecretStoreError> SessionKeychain::Access::removeChecked(const QString& key) const
{
    if (key == kSessionToken) m_keychain.ensureWatching();
    auto removed = m_keychain.m_store->remove(m_keychain.m_service, key);
    if (key == kSessionToken) {
        // A successful removal is cached as a known absence, so the next read can answer without
        // the store.
        if (removed) m_keychain.m_cache->keepWritten(std::nullopt);
        else m_keychain.m_cache->forget();
    }
    return removed;
}

void SessionKeychain::Access::remove(const QString& key) const
{
    if (auto r = removeChecked(key); !r)
        qCWarning(lcKeychain) << "cannot delete" << key << "from the keyring:" << r.error().detail;
}

// The temporary Access lives to the end of the full expression, so the lock covers the whole read.
std::optional<QString> SessionKeychain::sessionToken() const { return hold().read(kSessionToken); }

std::expected<std::optional<QString>, SecretStoreError> SessionKeychain::sessionTokenChecked() const
{
    return hold().readChecked(kSessionToken);
}

bool SessionKeychain::deleteIfMatches(const std::optional<QString>& token) const
{
    // Held from the comparison to the deletion, so no save through this keychain can slip in
    // between. Calling sessionToken() here would lock the same non-recursive mutex twice.
    const Access access = hold();
    if (!token) return false;
    const auto stored = access.read(kSessionToken);
    // If the request carried token A and a new sign-in has since saved B, the two differ and B
    // stays.
    if (!stored || *stored != *token) return false;
    access.remove(kSessionToken);
    return true;
}

}  // namespace pennrook::platform
