/*
 * Works out the figures and texts of the price review from pending updates, each of which carries
 * the new valuation and the value stored before. The total over the list is summed as a signed
 * number and turned into text in a separate step, while percentages and detail lines are made per
 * entry. Nothing here changes an asset.
 */
#include "model/assets/PriceReview.h"

#include "currency/MoneyText.h"
#include "locale/Localize.h"

#include <cmath>

namespace pennrook::model::assets {

double reviewDelta(const QList<PendingUpdate>& updates)
{
    double sum = 0;
    for (const PendingUpdate& u : updates) sum += u.valuation.value - u.previousValue;
    return sum;
}

QString reviewDeltaText(double delta, const pennrook::currency::MoneyDisplay& display)
{
    const QString sign = delta > 0 ? QStringLiteral("+") : delta < 0 ? QStringLiteral("-") : QString();
    // Isolated so that a right-to-left sentence around it cannot move the sign to the other end.
    return QChar(0x2066) + sign + pennrook::currency::formatMoney(std::fabs(delta), display) + QChar(0x2069);
}

std::optional<double> reviewPercent(const PendingUpdate& update)
{
    if (update.valuation.changePct) return update.valuation.changePct;
    if (update.previousValue == 0) return std::nullopt;
    // Dividing by the absolute value keeps the direction of the movement for a negative holding:
    // from -200 to -100 is 100 / 200, so +50%.
    return (update.valuation.value - update.previousValue) / std::fabs(update.previousValue) * 100.0;
}

QString reviewRowDetail(const PendingUpdate& update, const pennrook::currency::MoneyDisplay& display, const PricingWords& words,
                        const QDateTime& now, locale::AppLanguage language, const QTimeZone& zone)
{
    if (update.valuation.status == Valuation::Status::formula) return locale::localize(u"price.formulaValue", {}, language);
    return pennrook::currency::formatMoney(update.previousValue, display) + QStringLiteral(" \u2192 ")
           + pennrook::currency::formatMoney(update.valuation.value, display) + QStringLiteral(" \u00B7 ")
           + priceUpdatedText(update.valuation.priceAt, words, now, zone);
}

}  // namespace pennrook::model::assets
