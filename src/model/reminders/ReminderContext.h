#pragma once

#include "currency/MoneyText.h"
#include "model/document/AppDataFwd.h"
#include "model/calendar/Clock.h"
#include "model/categories/CategoryLooks.h"
#include "locale/AppLanguage.h"
#include "model/reminders/ReminderPreferences.h"
#include "model/calendar/UpcomingItem.h"
#include "model/document/SyncRecords.h"

#include <QtCore/QList>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model {
namespace spending { class SpendingDisplayEntry; }
}

namespace pennrook::model::reminders {

// What one rebuild of the reminders reads: a copy of the document and everything computed from it
// once, the preferences as they stand, the moment and zone, and how money is written. The builders
// are pure functions of this, so a test drives them with a fixed clock in any zone.
struct ReminderContext {
    const AppData& document;
    const QList<calendar::UpcomingItem>& upcoming;               // upcomingItems of the document
    const QList<spending::SpendingDisplayEntry>& spending;       // the merged spending list of the document
    const pennrook::currency::FxRates& rates;
    ReminderPreferences preferences;
    const calendar::Clock& clock;
    pennrook::currency::MoneyDisplay money;
    // The language and the category names and choices the texts name categories with.
    locale::AppLanguage language = locale::AppLanguage::en;
    categories::CategoryLooks looks;
    // The household partner whose records the document holds beside the user's own, if any.
    std::optional<SyncPartnerRef> partner;

    // Whether a record with this owner mark is the partner's.
    bool isPartners(const std::optional<qint64>& owner) const { return owner && partner && *owner == partner->id; }
    // The name of a record as a notice says it: as it stands for the user's own, with whose it is
    // for the partner's ("bob's Holiday").
    QString ownedName(const QString& name, const std::optional<qint64>& owner) const;

    // Money in a notification text: "•••••" when amounts are hidden.
    QString moneyText(double amount) const
    {
        if (preferences.notifications.hideAmounts) return QStringLiteral("\u2022\u2022\u2022\u2022\u2022");
        return pennrook::currency::formatMoney(amount, money);
    }
};

}  // namespace pennrook::model::reminders
