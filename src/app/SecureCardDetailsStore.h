#pragma once

#include "app/AppLock.h"
#include "app/SecureCardPasteboard.h"
#include "interface/CardDetailsKeeper.h"
#include "platform/SecretStore.h"
#include "platform/SerialWorker.h"
#include "model/cards/SecureCardDetails.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace pennrook::app {

// A card's full number, expiry and security code, kept on this computer only, in the desktop's
// secret store: one item per local account and card (service: the application id and
// ".cardDetails"; account: the account key, ":" and the card id).
//
// The Secret Service has no per-item presence check: once the keyring is unlocked, any program of
// the user may read the items. So reading asks the computer's owner first (the app lock's
// authentication) and gives nothing unless that succeeds; nothing is read, written or copied while
// the app is locked. Keyring calls run on a worker, and every result is checked again on the GUI
// thread against the account and the lock before it is used.
class SecureCardDetailsStore : public CardDetailsKeeper {
    Q_OBJECT
public:
    // `activeAccountKey` names the signed-in local account (none: nothing per card is done).
    SecureCardDetailsStore(std::shared_ptr<platform::SecretStore> store, QString service, AppLock& lock,
                           SecureCardPasteboard& pasteboard, std::function<std::optional<QString>()> activeAccountKey,
                           QObject* parent = nullptr);
    ~SecureCardDetailsStore() override;
    static SecureCardDetailsStore& shared();

    // The application id and ".cardDetails".
    static QString defaultService();
    static QString itemAccount(const QString& cardId, const QString& accountKey)
    {
        return accountKey + QLatin1Char(':') + cardId;
    }
    QString service() const { return m_service; }

    // Creates or updates the card's item. False when locked, invalid, without an account, on a
    // keyring failure, or when the account changed meanwhile (an item this call created is then
    // removed again).
    QCoro::Task<bool> save(model::cards::SecureCardDetails details, QString cardId) override;
    // The card's details, after the owner authenticated; none on no item, a refused or failed
    // authentication, unreadable data, or a lock or account change meanwhile.
    QCoro::Task<std::optional<model::cards::SecureCardDetails>> read(QString cardId) override;
    // One card's item of one account (a deleted card), and every item of every account (the
    // feature switched off, signing out); the latter also wipes copied details.
    void remove(const QString& cardId, const QString& accountKey);
    void removeForActiveAccount(const QString& cardId) override;
    void deleteAll() override;

    // The Security settings' switch: switching off deletes every stored detail at once, outside
    // demonstration mode (whose switch is disabled; a change by other means deletes nothing).
    void setFeatureEnabled(platform::UserDefaults& defaults, bool on, bool isDemo) override;

private:
    std::shared_ptr<platform::SecretStore> m_store;
    QString m_service;
    AppLock& m_lock;
    SecureCardPasteboard& m_pasteboard;
    std::function<std::optional<QString>()> m_activeAccountKey;
    std::unique_ptr<platform::SerialWorker> m_worker;
};

}  // namespace pennrook::app
