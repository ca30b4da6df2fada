#pragma once

#include "model/assets/PriceRecords.h"
#include "model/assets/PriceTexts.h"
#include "locale/AppLanguage.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

#include <optional>

namespace pennrook::currency {
struct MoneyDisplay;
}

// The figures the price review shows: how much the whole list would move the holdings, and per
// entry its change in percent and its detail line. Pure; any thread.
namespace pennrook::model::assets {

// The sum of new value less stored value over the entries.
double reviewDelta(const QList<PendingUpdate>& updates);
// "+Rp1,500" / "-Rp1,500" / "Rp0" kept in one direction inside a sentence.
QString reviewDeltaText(double delta, const pennrook::currency::MoneyDisplay& display);
// The quote's own change when it has one, else the change against the stored value; nothing
// against a stored value of 0.
std::optional<double> reviewPercent(const PendingUpdate& update);
// "old → new · updated when", or the formula note for a bond or deposit.
QString reviewRowDetail(const PendingUpdate& update, const pennrook::currency::MoneyDisplay& display, const PricingWords& words,
                        const QDateTime& now, locale::AppLanguage language,
                        const QTimeZone& zone = QTimeZone::systemTimeZone());

}  // namespace pennrook::model::assets
