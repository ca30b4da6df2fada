/*
 * Turns a lot into the texts of a form and those texts back into a lot. `seedLotDraft` writes the
 * fields; one reader each for units, price and fee gives a number or an issue. The total, the save
 * check, the messages and `buildLot` all go through these readers, so they agree on what a text
 * means. A text still as the form wrote it stands for the stored figure, so rounding in the text
 * does not reach the lot. Nothing is kept between calls.
 */
#include "model/assets/LotForm.h"

#include "model/document/RecordPatch.h"

#include "model/assets/AmountText.h"
#include "model/assets/AssetTexts.h"
#include "model/assets/AssetTransferLots.h"
#include "currency/TypedMoney.h"
#include "locale/Localize.h"
#include "locale/NumberText.h"

#include <cmath>

namespace pennrook::model::assets {

namespace {

const QString kLotDot = QStringLiteral(" \u00B7 ");

using Reading = std::expected<double, locale::AmountIssue>;

locale::AmountRule unitsRule() { return locale::AmountRule::number(1e15, false); }

locale::AmountRule feeRule(const LotFormContext& form) { return pennrook::currency::moneyRule(form.display.code); }

// The units typed, or the edited lot's own while its text is as the form wrote it.
Reading unitsReading(const LotFormContext& form, const QString& unitsText)
{
    // The form writes at most eight decimals, so units with more would come back rounded if their
    // own text were read. The date handed to `seedLotDraft` has no part in the units text, so an
    // empty one will do.
    if (form.lot && !unitsText.isEmpty() && unitsText == seedLotDraft(form, QDate()).unitsText) return form.lot->units;
    return locale::readTypedAmount(unitsText, unitsRule());
}

// The price per unit, or the issue that keeps the text from being one. The display rate takes part
// only when the price is typed in the display currency; otherwise the text is already in the price
// currency.
Reading priceReading(const LotFormContext& form, const QString& priceText)
{
    const std::optional<double> stored = form.lot ? std::optional(form.lot->price) : std::nullopt;
    if (isTypedInDisplayCurrency(form)) {
        if (const auto price = parseAmountText(priceText, stored, form.display.rate)) return *price;
        if (priceText.isEmpty()) return std::unexpected(locale::AmountIssue::empty);
        return locale::readTypedAmount(priceText, form.display.rate, unitsRule());
    }
    // A stored 1.123456789 is written as "1.12345679"; while that text stands, the price keeps its
    // ninth decimal.
    if (stored && !priceText.isEmpty() && priceText == lotNumberText(*stored)) return *stored;
    return locale::readTypedAmount(priceText, unitsRule());
}

Reading feeReading(const LotFormContext& form, const LotDraft& draft)
{
    // A new lot, or one without a fee, has no stored figure and so no seeded text to match. The
    // seeded text must be made just as `seedLotDraft` makes it, or an untouched fee would be read
    // from its text.
    const std::optional<double> stored = form.lot ? form.lot->fee : std::nullopt;
    return pennrook::currency::readSeededMoney(draft.feeText, stored,
                                     stored ? pennrook::currency::moneyInputText(*stored, std::nullopt, form.display) : QString(),
                                     form.display, feeRule(form));
}

double lotFeeValue(const LotFormContext& form, const LotDraft& draft) { return feeReading(form, draft).value_or(0); }

double lotUnitsValue(const LotFormContext& form, const QString& unitsText)
{
    return unitsReading(form, unitsText).value_or(0);
}

// The units a sale into a listed wallet may take: those held, with the edited lot's own put back.
std::optional<double> unitsForSale(const LotFormContext& form, const LotDraft& draft)
{
    if (draft.walletId.isEmpty() || draft.kind == AssetLotKind::buy) return std::nullopt;
    double held = form.asset.units.value_or(0);
    // With 100 units held, an edited sale of 30 may take up to 130, since its own units return
    // first. A purchase of 30 turned into a sale may take 70, since the units it brought in are
    // gone. The result can fall below zero.
    if (form.lot) held += form.lot->type == AssetLotKind::sell ? form.lot->units : -form.lot->units;
    return held;
}

}  // namespace

QString editableNumberText(double value)
{
    // The bound keeps the cast within what a qint64 holds; a whole number from 1e15 up takes the
    // path below and ends in ".00".
    if (value == std::round(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    QString text = QString::asprintf("%.8f", value);
    while (text.endsWith(u'0')) {
        const qsizetype point = text.indexOf(u'.');
        // Stops at two decimals: "0.50000000" is cut to "0.50", where the point and what follows
        // take three characters. Without a point nothing is cut, so the zeros of a whole number
        // stay.
        if (point < 0 || text.size() - point < 4) break;
        text.chop(1);
    }
    return text;
}

QString lotNumberText(double value) { return locale::groupAmountInput(editableNumberText(value)); }

bool isTypedInDisplayCurrency(const LotFormContext& form)
{
    return form.currency == u"IDR" && form.asset.instrument && form.asset.instrument->isHandPricedFund();
}

LotDraft seedLotDraft(const LotFormContext& form, const QDate& today)
{
    LotDraft d;
    d.date = today;
    if (!form.lot) return d;
    const AssetLot& lot = *form.lot;
    d.kind = lot.type;
    const int digits = lot.units == std::round(lot.units) ? 0 : std::min(8, unitFractionDigits(lot.units));
    d.unitsText = locale::groupAmountInput(formatUnits(digits, lot.units).remove(u','));
    d.priceText = isTypedInDisplayCurrency(form) ? displayRateText(lot.price, form.display.rate) : lotNumberText(lot.price);
    const QDate day = QDate::fromString(lot.date, QStringLiteral("yyyy-MM-dd"));
    // A stored date that does not read leaves today in the draft, and `buildLot` then writes
    // today.
    if (day.isValid()) d.date = day;
    if (lot.fee) d.feeText = pennrook::currency::moneyInputText(*lot.fee, std::nullopt, form.display);
    d.note = lot.note.value_or(QString());
    d.walletId = lot.fromLineId.value_or(QString());
    // A stored fee of zero still gets its text, but its row is not shown.
    d.showsFee = lot.fee && *lot.fee > 0;
    d.showsNote = !d.note.isEmpty();
    return d;
}

double lotPriceValue(const LotFormContext& form, const QString& priceText)
{
    return priceReading(form, priceText).value_or(0);
}

// The lot's own rate comes before today's valuation rate, so editing an old lot does not revalue
// it: one stored at 16,000 keeps 16,000 when the service says 16,500. The holding's rate and then
// 1 are the last resorts.
double lotFxRate(const LotFormContext& form)
{
    if (form.currency == u"IDR") return 1;
    if (form.lot && form.lot->fxRate && *form.lot->fxRate > 0) return *form.lot->fxRate;
    if (form.valuationRate) return *form.valuationRate;
    if (form.asset.fxRate && *form.asset.fxRate > 0) return *form.asset.fxRate;
    return 1;
}

// The fee stays outside the rate because it is already in IDR. At rate 1, 10 units at 9,250 with a
// fee of 5,000 make 97,500 for a purchase and 87,500 for a sale. A text that does not read counts
// as 0.
double lotTotal(const LotFormContext& form, const LotDraft& draft)
{
    const double gross = lotUnitsValue(form, draft.unitsText) * lotPriceValue(form, draft.priceText) * lotFxRate(form);
    const double fee = lotFeeValue(form, draft);
    return draft.kind == AssetLotKind::buy ? gross + fee : gross - fee;
}

bool lotCanSave(const LotFormContext& form, const LotDraft& draft)
{
    const Reading units = unitsReading(form, draft.unitsText);
    if (!units || !priceReading(form, draft.priceText)) return false;
    const Reading fee = feeReading(form, draft);
    // An empty fee means no fee and does not stop the save; any other unread fee does.
    if (!fee && fee.error() != locale::AmountIssue::empty) return false;
    const std::optional<double> held = unitsForSale(form, draft);
    return !held || *units <= *held;
}

std::optional<QString> lotIssue(const LotFormContext& form, const LotDraft& draft, const PricingWords& words)
{
    const Reading units = unitsReading(form, draft.unitsText);
    if (auto issue = locale::amountIssueMessage(units, unitsRule()))
        return locale::labelledIssue(lotUnitsLabel(form.asset.instrument), issue);
    if (auto issue = locale::amountIssueMessage(priceReading(form, draft.priceText), unitsRule()))
        return locale::fieldIssueMessage(u"price.pricePerUnit", issue);
    // Getting here only means that no message came back for the units, so the reading is checked
    // again before it is used. Held units below zero are shown as 0.
    if (const std::optional<double> held = unitsForSale(form, draft); held && units && *units > *held)
        return locale::localize(u"price.sellMoreThanHeld", {{u"units", unitsText(form.asset, std::max(*held, 0.0), words)}});
    return std::nullopt;
}

std::optional<QString> lotFeeIssue(const LotFormContext& form, const LotDraft& draft)
{
    return locale::fieldIssueMessage(u"price.fee", locale::amountIssueMessage(feeReading(form, draft), feeRule(form)));
}

QString lotSummaryText(const LotFormContext& form, const LotDraft& draft, const PricingWords& words)
{
    const double units = lotUnitsValue(form, draft.unitsText);
    const double price = lotPriceValue(form, draft.priceText);
    if (units > 0 && price > 0) {
        return form.asset.name + kLotDot + unitsText(form.asset, units, words) + QStringLiteral(" \u00D7 ")
               + assetPriceText(form.currency, &form.asset, price, form.display);
    }
    return locale::localize(u"price.lotTotal") + kLotDot + form.asset.name;
}

QString lotUnitsLabel(const std::optional<AssetInstrument>& instrument)
{
    if (!instrument) return locale::localize(u"price.units");
    switch (instrument->kind) {
    case InstrumentKind::stockId:
    case InstrumentKind::stockUs: return locale::localize(u"price.unitsShares");
    case InstrumentKind::crypto: return locale::localize(u"price.unitsCoins");
    case InstrumentKind::gold: return locale::localize(u"price.unitsGrams");
    case InstrumentKind::fund:
    case InstrumentKind::fx:
    case InstrumentKind::bond:
    // These kinds share the plain label with a holding that has no instrument.
    case InstrumentKind::deposit: break;
    }
    return locale::localize(u"price.units");
}

// Must write prices as `seedLotDraft` does, since `priceReading` knows an untouched price by that
// text.
QString lotPriceInputText(const LotFormContext& form, double price)
{
    return isTypedInDisplayCurrency(form) ? displayRateText(price, form.display.rate) : lotNumberText(price);
}

AssetLot buildLot(const LotFormContext& form, const LotDraft& draft, const QString& newId)
{
    // An edit starts from the lot as opened, so that what the form does not show (its mirror, its
    // rate) is the same in every lot it makes and never counts as changed.
    AssetLot lot = form.lot.value_or(AssetLot{});
    // Units or a price that do not read are stored as 0 below, so the result is fit to save only
    // when `lotCanSave` holds for the same draft.
    if (!form.lot) lot.id = newId;
    lot.date = calendar::dayKey(draft.date);
    lot.type = draft.kind;
    lot.units = lotUnitsValue(form, draft.unitsText);
    lot.price = lotPriceValue(form, draft.priceText);
    const double fee = lotFeeValue(form, draft);
    lot.fee = fee > 0 ? std::optional(fee) : std::nullopt;
    lot.fromLineId = draft.walletId.isEmpty() ? std::nullopt : std::optional(draft.walletId);
    const QString note = draft.note.trimmed();
    lot.note = note.isEmpty() ? std::nullopt : std::optional(note);
    // A lot that already has a rate keeps it; one in another currency than IDR gets the rate its
    // total was worked out with.
    if (!lot.fxRate && form.currency != u"IDR") lot.fxRate = lotFxRate(form);
    return lot;
}

// Both sides go through `buildLot`, so its tidying (a zero fee dropped, a note trimmed, a rate
// filled in) happens to both and does not show up as an edit. The empty id is the same on both
// sides too.
RecordPatch<AssetLot> lotFormEdits(const LotFormContext& form, const LotDraft& opened, const LotDraft& current)
{
    return RecordPatch<AssetLot>::between(buildLot(form, opened, QString()), buildLot(form, current, QString()));
}

std::optional<QString> lotUnitsNotice(const LotFormContext& form, const LotDraft& draft, const PricingWords& words)
{
    const bool throughCard = !draft.walletId.isEmpty();
    if (throughCard || !(unrecordedUnits(form.asset) > 0) || !(lotUnitsValue(form, draft.unitsText) > 0)) return std::nullopt;
    // The id names a new lot for this sum only; an edited lot keeps its own.
    const double after = unitsAfterSaving(form.asset, buildLot(form, draft, QStringLiteral("lot-being-saved")), throughCard);
    return locale::localize(u"price.lotReplacesTypedUnits",
                            {{u"held", unitsText(form.asset, form.asset.units.value_or(0), words)},
                             {u"after", unitsText(form.asset, after, words)}});
}

}  // namespace pennrook::model::assets
