#pragma once

#include "model/cards/SecureCardDetails.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace pennrook::platform {
class UserDefaults;
}

namespace pennrook::app {

// A card's full number, expiry and security code as the views keep them: on this computer only,
// read only after the owner authenticated. The secure card details store is the one
// implementation.
class CardDetailsKeeper : public QObject {
    Q_OBJECT
public:
    // Whether the feature is offered at all (the Security settings switch it).
    static inline const QString kEnabledKey = QStringLiteral("cards.fullDetailsEnabled");

    using QObject::QObject;

    // The application's card details.
    static CardDetailsKeeper& shared();

    // Creates or updates the card's details; false when they could not be kept.
    virtual QCoro::Task<bool> save(model::cards::SecureCardDetails details, QString cardId) = 0;
    // The card's details, after the owner authenticated; none otherwise.
    virtual QCoro::Task<std::optional<model::cards::SecureCardDetails>> read(QString cardId) = 0;
    virtual void removeForActiveAccount(const QString& cardId) = 0;
    // Every stored detail of every account, and any copied.
    virtual void deleteAll() = 0;
    // The Security settings' switch: switching off deletes every stored detail.
    virtual void setFeatureEnabled(platform::UserDefaults& defaults, bool on, bool isDemo) = 0;
};

}  // namespace pennrook::app
