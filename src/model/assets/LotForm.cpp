#include "model/assets/LotForm.h"

#include "model/assets/AmountText.h"
#include "model/assets/AssetTexts.h"
#include "locale/Localize.h"

#include <cmath>

namespace pennrook::model::assets {

namespace {

const QString kLotDot = QStringLiteral(" \u00B7 ");

double lotFeeValue(const LotFormContext& form, const QString& feeText)
{
    QString text = feeText;
    text.remove(u',');
    return currency::parseMoneyInput(text, std::nullopt, form.display).value_or(0);
}

double lotUnitsValue(const QString& unitsText) { return readDecimalText(unitsText).value_or(0); }

}  // namespace

QString editableNumberText(double value)
{
    if (value == std::round(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    QString text = QString::asprintf("%.8f", value);
    while (text.endsWith(u'0')) {
        const qsizetype point = text.indexOf(u'.');
        if (point < 0 || text.size() - point < 4) break;
        text.chop(1);
    }
    return text;
}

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
    const int digits = lot.units == std::round(lot.units) ? 0 : std::min(8, AssetPricing::fractionDigits(lot.units));
    d.unitsText = AssetPricing::formatUnits(digits, lot.units).remove(u',');
    d.priceText = isTypedInDisplayCurrency(form) ? displayRateText(lot.price, form.display.rate) : editableNumberText(lot.price);
    const QDate day = QDate::fromString(lot.date, QStringLiteral("yyyy-MM-dd"));
    if (day.isValid()) d.date = day;
    if (lot.fee) d.feeText = currency::moneyInputText(*lot.fee, std::nullopt, form.display);
    d.note = lot.note.value_or(QString());
    d.walletId = lot.fromLineId.value_or(QString());
    d.showsFee = lot.fee && *lot.fee > 0;
    d.showsNote = !d.note.isEmpty();
    return d;
}

double lotPriceValue(const LotFormContext& form, const QString& priceText)
{
    if (isTypedInDisplayCurrency(form)) return parseAmountText(priceText, std::nullopt, form.display.rate).value_or(0);
    return readDecimalText(priceText).value_or(0);
}

double lotFxRate(const LotFormContext& form)
{
    if (form.currency == u"IDR") return 1;
    if (form.lot && form.lot->fxRate && *form.lot->fxRate > 0) return *form.lot->fxRate;
    if (form.valuationRate) return *form.valuationRate;
    if (form.asset.fxRate && *form.asset.fxRate > 0) return *form.asset.fxRate;
    return 1;
}

double lotTotal(const LotFormContext& form, const LotDraft& draft)
{
    const double gross = lotUnitsValue(draft.unitsText) * lotPriceValue(form, draft.priceText) * lotFxRate(form);
    const double fee = lotFeeValue(form, draft.feeText);
    return draft.kind == AssetLotKind::buy ? gross + fee : gross - fee;
}

bool lotCanSave(const LotFormContext& form, const LotDraft& draft)
{
    const std::optional<double> units = readDecimalText(draft.unitsText);
    if (!units || !(*units > 0) || !std::isfinite(*units)) return false;
    const double price = lotPriceValue(form, draft.priceText);
    if (!(price > 0) || !std::isfinite(price)) return false;
    if (draft.walletId.isEmpty() || draft.kind == AssetLotKind::buy) return true;
    double held = form.asset.units.value_or(0);
    if (form.lot) held += form.lot->type == AssetLotKind::sell ? form.lot->units : -form.lot->units;
    return *units <= held;
}

QString lotSummaryText(const LotFormContext& form, const LotDraft& draft, const AssetPricing::Words& words)
{
    const std::optional<double> units = readDecimalText(draft.unitsText);
    const double price = lotPriceValue(form, draft.priceText);
    if (units && *units > 0 && price > 0) {
        return form.asset.name + kLotDot + unitsText(form.asset, *units, words) + QStringLiteral(" \u00D7 ")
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
    case InstrumentKind::deposit: break;
    }
    return locale::localize(u"price.units");
}

QString lotPriceInputText(const LotFormContext& form, double price)
{
    return isTypedInDisplayCurrency(form) ? displayRateText(price, form.display.rate) : editableNumberText(price);
}

AssetLot buildLot(const LotFormContext& form, const LotDraft& draft, const QString& newId)
{
    AssetLot lot;
    lot.id = form.lot ? form.lot->id : newId;
    lot.date = dayKey(draft.date);
    lot.type = draft.kind;
    lot.units = lotUnitsValue(draft.unitsText);
    lot.price = lotPriceValue(form, draft.priceText);
    QString feeText = draft.feeText;
    feeText.remove(u',');
    if (const auto fee = currency::parseMoneyInput(feeText, std::nullopt, form.display); fee && *fee > 0) lot.fee = fee;
    if (!draft.walletId.isEmpty()) lot.fromLineId = draft.walletId;
    if (form.lot) lot.fromTransactionId = form.lot->fromTransactionId;
    const QString note = draft.note.trimmed();
    if (!note.isEmpty()) lot.note = note;
    if (form.lot && form.lot->fxRate) lot.fxRate = form.lot->fxRate;
    else if (form.currency != u"IDR") lot.fxRate = lotFxRate(form);
    return lot;
}

}  // namespace pennrook::model::assets
