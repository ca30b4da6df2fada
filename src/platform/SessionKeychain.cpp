#include "platform/SessionKeychain.h"

#include "platform/AppConfig.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QStringDecoder>

Q_LOGGING_CATEGORY(lcKeychain, "pennrook.keychain")

namespace pennrook::platform {

SessionKeychain::SessionKeychain(std::shared_ptr<SecretStore> store, QString service)
    : m_store(std::move(store)), m_service(std::move(service))
{
}

SessionKeychain& SessionKeychain::shared()
{
    static SessionKeychain keychain(SecretStore::system(), AppConfig::applicationId() + QStringLiteral(".session"));
    return keychain;
}

std::expected<std::optional<QString>, SecretStoreError> SessionKeychain::Access::readChecked(const QString& key) const
{
    auto data = m_keychain.m_store->read(m_keychain.m_service, key);
    if (!data) return std::unexpected(data.error());
    if (!*data) return std::optional<QString>();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(**data);
    if (utf8.hasError()) return std::optional<QString>();
    return std::optional<QString>(std::move(text));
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
    return m_keychain.m_store->write(m_keychain.m_service, key, value.toUtf8(),
                                     QStringLiteral("Pennrook session (") + key + QStringLiteral(")"));
}

void SessionKeychain::Access::save(const QString& value, const QString& key) const
{
    if (auto r = saveChecked(value, key); !r)
        qCWarning(lcKeychain) << "cannot save" << key << "in the keyring:" << r.error().detail;
}

std::expected<void, SecretStoreError> SessionKeychain::Access::removeChecked(const QString& key) const
{
    return m_keychain.m_store->remove(m_keychain.m_service, key);
}

void SessionKeychain::Access::remove(const QString& key) const
{
    if (auto r = removeChecked(key); !r)
        qCWarning(lcKeychain) << "cannot delete" << key << "from the keyring:" << r.error().detail;
}

std::optional<QString> SessionKeychain::sessionToken() const { return hold().read(kSessionToken); }

std::expected<std::optional<QString>, SecretStoreError> SessionKeychain::sessionTokenChecked() const
{
    return hold().readChecked(kSessionToken);
}

bool SessionKeychain::deleteIfMatches(const std::optional<QString>& token) const
{
    const Access access = hold();
    if (!token) return false;
    const auto stored = access.read(kSessionToken);
    if (!stored || *stored != *token) return false;
    access.remove(kSessionToken);
    return true;
}

}  // namespace pennrook::platform
