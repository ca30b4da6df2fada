/*
 * Keeps one admin key per app in the secret store, all under one service name. The coroutine forms
 * hand the store calls to a worker, while save, read and remove make them directly on the calling
 * thread. Both forms use the same store, service and UTF-8 bytes, so a key written by one can be
 * read by the other.
 */
#include "app/admin/AdminKeyStore.h"

#include "platform/AppConfig.h"
#include "platform/SerialWorker.h"

#include <QtCore/QStringDecoder>

namespace pennrook::app::admin {

AdminKeyStore::AdminKeyStore(std::shared_ptr<platform::SecretStore> store, QString service)
    : m_store(std::move(store)),
      m_service(std::move(service)),
      m_worker(std::make_unique<platform::SerialWorker>(QStringLiteral("admin keys")))
{
}

AdminKeyStore::~AdminKeyStore() = default;

namespace {
std::optional<QString> utf8Text(const QByteArray& bytes)
{
    // Stateless makes a cut-off sequence at the end an error instead of holding it back for a next
    // call. decode() does its work on conversion to QString, so hasError() must come after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return std::nullopt;
    return text;
}
}  // namespace

QCoro::Task<std::expected<void, platform::SecretStoreError>> AdminKeyStore::saveKey(QString appId, QString key)
{
    // The work captures copies and not this, so it owns what it uses while it runs.
    auto work = [store = m_store, service = m_service, appId = std::move(appId), bytes = key.toUtf8()] {
        return store->write(service, appId, bytes, QStringLiteral("Pennrook admin API key"));
    };
    co_return co_await m_worker->run(std::move(work));
}

QCoro::Task<QMap<QString, QString>> AdminKeyStore::readKeys(QStringList appIds)
{
    auto work = [store = m_store, service = m_service, appIds = std::move(appIds)] {
        QMap<QString, QString> keys;
        for (const QString& id : appIds) {
            const auto data = store->read(service, id);
            // A failed read, an absent key, bytes that aren't UTF-8 and an empty text are all left
            // out, so one bad entry doesn't keep the others from loading.
            if (!data || !*data) continue;
            if (auto text = utf8Text(**data); text && !text->isEmpty()) keys.insert(id, *text);
        }
        return keys;
    };
    co_return co_await m_worker->run(std::move(work));
}

QCoro::Task<std::expected<void, platform::SecretStoreError>> AdminKeyStore::removeKey(QString appId)
{
    auto work = [store = m_store, service = m_service, appId = std::move(appId)] { return store->remove(service, appId); };
    co_return co_await m_worker->run(std::move(work));
}

QString AdminKeyStore::defaultService() { return platform::AppConfig::applicationId() + QStringLiteral(".admin-apps"); }

AdminKeyStore& AdminKeyStore::shared()
{
    // Made on first use and never deleted, so no destructor runs for it at exit.
    static AdminKeyStore* keys = new AdminKeyStore(platform::SecretStore::system());
    return *keys;
}

std::expected<void, platform::SecretStoreError> AdminKeyStore::save(const QString& appId, const QString& key)
{
    return m_store->write(m_service, appId, key.toUtf8(), QStringLiteral("Pennrook admin API key"));
}

std::expected<std::optional<QString>, platform::SecretStoreError> AdminKeyStore::read(const QString& appId)
{
    auto data = m_store->read(m_service, appId);
    if (!data) return std::unexpected(std::move(data.error()));
    // An absent key is a success without a value, as are bytes that aren't UTF-8; only a failing
    // store gives an error.
    if (!*data) return std::optional<QString>();
    return utf8Text(**data);
}

QString AdminKeyStore::failureText(const platform::SecretStoreError& error)
{
    if (error.kind == platform::SecretStoreError::Kind::Unavailable)
        return QStringLiteral("No system keyring is available, so the Admin API key can't be kept. Start or unlock "
                              "your desktop's keyring (a Secret Service such as GNOME Keyring) and try again.");
    return QStringLiteral("The system keyring refused to keep the Admin API key. Unlock your keyring and try again.");
}

std::expected<void, platform::SecretStoreError> AdminKeyStore::remove(const QString& appId)
{
    return m_store->remove(m_service, appId);
}

}  // namespace pennrook::app::admin
