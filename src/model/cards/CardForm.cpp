/*
 * Turns a stored credit line into form text and the edited form back into a line to save.
 * initialCardForm fills the state, the small state functions keep type, sharing, currency and
 * picture consistent during editing, and canSaveCard and cardAmountIssue judge the typed text.
 * buildCardSave then makes a CardSave, which applyCardSave puts into a document. No state is kept
 * between calls: rates, display currency, time and document come in with the CardFormContext.
 * Amounts are shown in the display currency or the line's own one but stored in the base currency,
 * so text has to be read with the same rate it was written with.
 */
#include "model/cards/CardForm.h"

#include "model/document/RecordPatch.h"

#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "currency/TypedMoney.h"
#include "locale/BaseCurrency.h"
#include "model/document/CreditLineOperations.h"
#include "model/currency/ExchangeRateForm.h"
#include "model/rewards/MilesRewardsCatalog.h"
#include "platform/JsonWriter.h"
#include "platform/TypedText.h"
#include "locale/NumberText.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::cards {

using currency::decimalInputText;
using platform::trimmedSpacesAndTabs;

namespace {

// The form's day text ("yyyy-MM-dd") and back: the first 10 characters of a stored text.
QString dayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// Only the day part counts, so a time after the tenth character is ignored. Absent text, short
// text and impossible days such as "2023-02-30" all give the fallback instead of an invalid date.
QDate readDay(const std::optional<QString>& text, const QDate& fallback)
{
    if (!text) return fallback;
    const QDate day = QDate::fromString(text->left(10), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day : fallback;
}

QString upper(const QString& code)
{
    return code.toUpper();
}

// A line's limit in its own currency for the form: rounded to the currency's decimals, plain, then
// grouped.
QString ownCurrencyLimitText(const CreditLine& line, const CardFormContext& context)
{
    const int decimals = pennrook::currency::moneyRule(line.currency.value_or(QString())).decimals;
    const double value = pennrook::currency::roundHalfAwayFromZero(limitInCardCurrency(line, *context.rates), decimals);
    return locale::groupAmountInput(decimalInputText(value));
}

// Money of the display currency: its decimals, never below zero.
locale::AmountRule displayMoneyRule(const CardFormContext& context) { return pennrook::currency::moneyRule(context.displayCurrencyCode); }

// A limit or starting balance in the line's own currency: that currency's decimals, never below zero.
locale::AmountRule ownLimitRule(const CardFormState& s) { return pennrook::currency::moneyRule(s.currency.value_or(QString())); }

// The typed own-currency limit, in that currency; too large when its base amount would be beyond
// what a document keeps.
std::expected<double, locale::AmountIssue> ownLimitReading(const CardFormState& s, const CardFormContext& context)
{
    // The limit is checked twice: the typed number against the currency's own rule, then its base
    // amount against the same largest value. At a rate of 16000, a typed 500 is tested as 8000000.
    // The negated comparison also refuses a product that is not a number. Without a rate the value
    // passes as read, so callers that need the base amount must check the rate themselves.
    const auto value = locale::readTypedAmount(s.limitText, ownLimitRule(s));
    if (!value || !s.currency) return value;
    if (const auto rate = context.rates->currentRate(*s.currency); rate && !(std::fabs(*value * *rate) <= ownLimitRule(s).largest))
        return std::unexpected(locale::AmountIssue::tooLarge);
    return value;
}

QList<QString> sortedList(const QSet<QString>& set)
{
    // A QSet has no fixed order. Sorting makes equal sets give equal lists, so an untouched choice
    // of categories does not look like an edit when two built lines are compared.
    QList<QString> list(set.begin(), set.end());
    std::sort(list.begin(), list.end());
    return list;
}

}  // namespace

CardFormContext CardFormContext::current(std::shared_ptr<const pennrook::currency::FxRates> rates,
                                         std::optional<AppData> document, QUrl serverBase)
{
    // Display currency, its rate and the time are read once here, so everything computed from one
    // context agrees on them. The rates object is shared, not copied.
    CardFormContext c;
    c.displayCurrencyCode = pennrook::currency::displayCurrencyCode();
    c.displayRate = pennrook::currency::displayRate();
    c.rates = std::move(rates);
    c.now = QDateTime::currentDateTime();
    c.document = std::move(document);
    c.serverBase = std::move(serverBase);
    return c;
}

// ---- typed text ------------------------------------------------------------------------------------

QString last4Filter(const QString& text)
{
    // Works on whole code points, so a digit stored as two UTF-16 units counts once. "12-3a45"
    // gives "1234": the dash and the letter are skipped and the loop stops at the fourth digit.
    // Fewer than four digits are returned as they are.
    QString out;
    for (char32_t c : text.toUcs4()) {
        if (!QChar::isDigit(c) && QChar::category(c) != QChar::Number_Letter && QChar::category(c) != QChar::Number_Other)
            continue;
        out.append(QString::fromUcs4(&c, 1));
        if (out.toUcs4().size() == 4) break;
    }
    return out;
}

QString cardExpiryText(const QString& text)
{
    // Formats from the digits alone, so text that already has its slash comes out unchanged:
    // "12/27" becomes "1227" and then "12/27" again. That lets both the typed text and the stored
    // one pass through here, and the save repeat it.
    const QList<uint> digits = last4Filter(text).toUcs4();
    const QString all = QString::fromUcs4(reinterpret_cast<const char32_t*>(digits.constData()), digits.size());
    if (digits.size() < 2) return all;
    const QString firstTwo = QString::fromUcs4(reinterpret_cast<const char32_t*>(digits.constData()), 2);
    bool ok = false;
    int month = 0;
    // Only ASCII digits read as a month; digits of other scripts give January.
    const bool ascii = firstTwo.size() == 2 && firstTwo[0].isDigit() && firstTwo[0].unicode() < 128 &&
                       firstTwo[1].isDigit() && firstTwo[1].unicode() < 128;
    if (ascii) month = firstTwo.toInt(&ok);
    if (!ok) month = 1;
    // The month is forced into range instead of being refused: "1327" becomes "12/27" and "00"
    // becomes "01".
    month = std::clamp(month, 1, 12);
    const QString mm = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    // Two digits get no slash yet; it appears with the third. Otherwise deleting the slash would
    // bring it straight back.
    if (digits.size() == 2) return mm;
    return mm + u'/' + QString::fromUcs4(reinterpret_cast<const char32_t*>(digits.constData()) + 2, digits.size() - 2);
}

QString cardAmountText(double base, const CardFormContext& context)
{
    // The text holds only the decimals of the display currency, so it can lose part of the stored
    // amount: a base of 12345 at a rate of 0.0001 is 1.2345 and, with two decimals, shows as 1.23.
    // A result that is not finite gives empty text.
    const double value = pennrook::currency::roundHalfAwayFromZero(base * context.displayRate, displayMoneyRule(context).decimals);
    if (!std::isfinite(value)) return QString();
    return locale::groupAmountInput(decimalInputText(value));
}

std::optional<double> readCardAmount(const QString& text, const CardFormContext& context)
{
    // Takes the same rate and rule as cardAmountText, and the same ones cardAmountIssue uses for
    // its messages. No value means the text cannot be stored as money.
    return locale::parseTypedAmount(text, context.displayRate, displayMoneyRule(context));
}

std::optional<double> readPlain(const QString& text)
{
    // The C-locale reading without its words for infinity and not-a-number or its hexadecimal
    // form: a stored line never carries a number JSON cannot write.
    return locale::parseCDecimal(text);
}

namespace {

// The plain numbers of the rewards sections, by the one reading of typed amounts: a cashback rate
// in percent, points awarded and points about to expire.
locale::AmountRule cashbackRateRule() { return locale::AmountRule::number(100); }
locale::AmountRule pointsNumberRule() { return locale::AmountRule::number(); }

std::expected<double, locale::AmountIssue> plainReading(const QString& text, const locale::AmountRule& rule)
{
    return locale::readTypedAmount(text, rule);
}

bool readsOrEmpty(const QString& text, const locale::AmountRule& rule)
{
    // Empty text passes because these fields have a meaning when left blank: the points awarded
    // fall back to 1 and the expiring amount to none. The cashback rate has no such fallback, so
    // canSaveCard does not use this for it.
    const auto r = plainReading(text, rule);
    return r || r.error() == locale::AmountIssue::empty;
}

}  // namespace

// ---- state -----------------------------------------------------------------------------------------

CardFormState initialCardForm(const std::optional<CreditLine>& existing, CreditLineType type, bool cashMode,
                              const CardFormContext& context)
{
    // The type argument counts only for a new card; an existing line brings its own. The result
    // also serves as the opening state that buildCardSave compares with, so a field that is filled
    // differently here than it is read at save would show up as an edit.
    CardFormState s;
    s.existing = existing;
    s.cashMode = cashMode || (existing && isCashWallet(*existing));
    const QDate today = context.now.date();
    s.annualFeeWaiverPeriodStart = today;
    s.pointsExpiryDate = today;
    // A starting value of 10000 in base money, shown in the display currency. It stays for a new
    // card and for a line without a points programme; a stored programme replaces it below.
    s.pointsPerAmountText = cardAmountText(10000, context);
    if (!existing) {
        s.type = type;
        // A line without a currency has its limit typed in the display currency and stored in the
        // base one. When the display currency is not the base, a new card therefore starts with
        // that currency as its own, which keeps the typed limit next to the converted one.
        if (upper(context.displayCurrencyCode) != locale::baseCurrencyCode())
            s.currency = context.displayCurrencyCode;
        return s;
    }
    const CreditLine& line = *existing;
    s.type = line.type;
    s.bankName = line.bankName;
    s.productName = line.productName;
    s.last4 = line.last4.value_or(QString());
    s.expiry = cardExpiryText(line.expiry.value_or(QString()));
    s.currency = line.currency;
    // A line with its own currency shows its limit in that currency, any other line in the display
    // currency. canSaveCard and cardSaveOf choose by the same field when they read the text back.
    s.limitText = line.currency ? ownCurrencyLimitText(line, context) : cardAmountText(line.totalLimit, context);
    s.dueDay = line.dueDay;
    s.statementDay = line.statementDay;
    s.billedAfterDays = line.billedAfterDays.value_or(3);
    s.billedOnStatement = line.billedOnStatement.value_or(false);
    s.theme = line.theme;
    s.cardArtURL = line.imageUrl;
    s.isShared = line.sharedLimitGroupId.has_value();
    s.groupChoice = line.sharedLimitGroupId.value_or(kNewGroupChoice);

    // A stored fee of zero opens with the switch off, although its text is still filled in. The
    // waiver below follows the same rule.
    s.annualFeeEnabled = line.annualFee && *line.annualFee > 0;
    s.annualFeeText = line.annualFee ? cardAmountText(*line.annualFee, context) : QString();
    s.annualFeeDueMonth = line.annualFeeDueMonth.value_or(1);
    s.annualFeeDueDay = line.annualFeeDueDay.value_or(1);
    s.annualFeeWaiverEnabled = line.annualFeeWaiverThreshold && *line.annualFeeWaiverThreshold > 0;
    s.annualFeeWaiverThresholdText =
        line.annualFeeWaiverThreshold ? cardAmountText(*line.annualFeeWaiverThreshold, context) : QString();
    s.annualFeeWaiverPeriodStart = readDay(line.annualFeeWaiverPeriodStart, today);

    // Without a programme the values set above stay: today as the expiry day and the default
    // spending step.
    if (const auto& points = line.pointsProgram) {
        s.pointsEnabled = points->enabled;
        s.pointsPerAmountText = cardAmountText(points->pointsPerAmount, context);
        s.pointsAwardedText = points->pointsAwarded ? decimalInputText(*points->pointsAwarded) : QStringLiteral("1");
        const auto categories = points->doubleCategories.value_or(QList<QString>());
        s.doubleCategories = QSet<QString>(categories.begin(), categories.end());
        // The form's expiry switch is not stored by itself; a stored expiry date is what turns it
        // on, and the save drops the date when the switch is off.
        s.pointsExpiryEnabled = points->manualExpiryDate.has_value();
        s.pointsExpiryDate = readDay(points->manualExpiryDate, today);
        s.pointsExpiryAmountText = points->manualExpiryAmount ? decimalInputText(*points->manualExpiryAmount) : QString();
    }
    if (const auto& cashback = line.cashbackProgram) {
        s.cashbackEnabled = cashback->enabled;
        s.cashbackRateText = decimalInputText(cashback->ratePercent);
        // An absent amount becomes empty text, which cashbackProgramValue turns back into no
        // amount, so "no minimum" and "no cap" survive opening and saving.
        auto money = [&](const std::optional<double>& v) { return v ? cardAmountText(*v, context) : QString(); };
        s.cashbackMinTransactionText = money(cashback->minTransactionAmount);
        s.cashbackMinMonthlySpendText = money(cashback->minMonthlySpend);
        s.cashbackMonthlyCapText = money(cashback->monthlyCap);
        s.cashbackOnlineOnly = cashback->onlineOnly.value_or(false);
        const auto categories = cashback->categories.value_or(QList<QString>());
        s.cashbackCategories = QSet<QString>(categories.begin(), categories.end());
    }
    return s;
}

QList<SharedLimitGroup> groupsForType(const std::optional<AppData>& document, CreditLineType type)
{
    // A group is counted for a type when at least one line of that type uses it. A group without
    // lines is therefore never offered, and one used by lines of two types is offered for both.
    // Document order is kept, and no document gives an empty list.
    QList<SharedLimitGroup> out;
    if (!document) return out;
    for (const SharedLimitGroup& group : document->sharedLimitGroups) {
        const bool used = std::any_of(document->creditLines.begin(), document->creditLines.end(), [&](const CreditLine& l) {
            return l.sharedLimitGroupId == group.id && l.type == type;
        });
        if (used) out.append(group);
    }
    return out;
}

void cardTypeChanged(CardFormState& state, const std::optional<AppData>& document)
{
    // Reads the new type from the state, so the type must be set before this call. A debit card
    // cannot share a limit and loses both the switch and the group.
    if (state.type == CreditLineType::debitCard) {
        state.groupChoice = kNewGroupChoice;
        state.isShared = false;
        return;
    }
    const auto groups = groupsForType(document, state.type);
    const bool offered = std::any_of(groups.begin(), groups.end(),
                                     [&](const SharedLimitGroup& g) { return g.id == state.groupChoice; });
    // Other types keep the sharing switch, but a group not used by the new type falls back to the
    // new-group choice; canSaveCard would otherwise refuse the leftover id when other groups are
    // offered.
    if (!offered) state.groupChoice = kNewGroupChoice;
}

void useCatalogueArt(CardFormState& state, const CardArtOption& option, const QUrl& serverBase)
{
    state.cardArtURL = cards::artPictureUrl(option, serverBase);
    // The id lets a new credit card take its fee, points, cashback and miles from the rewards
    // catalogue at save. The picture is always replaced, but names already typed are kept and only
    // blank ones filled.
    state.matchedRewardsCardId = option.id;
    if (trimmedSpacesAndTabs(state.bankName).isEmpty()) state.bankName = option.bankName;
    if (trimmedSpacesAndTabs(state.productName).isEmpty()) state.productName = option.productName;
}

void removeCardArt(CardFormState& state)
{
    state.cardArtURL.reset();
    // The id goes with the picture; left behind, it would still bring the catalogue's rewards into
    // a new card.
    state.matchedRewardsCardId.reset();
}

bool pickCardCurrency(CardFormState& state, const QString& code, const QString& displayCurrencyCode)
{
    const QString& base = locale::baseCurrencyCode();
    // The base currency is left unset only when it is also the display currency. With another
    // display currency it has to stay explicit, because an unset currency would make the typed
    // limit read as display money.
    if (code == base && upper(displayCurrencyCode) == base) state.currency.reset();
    else state.currency = code;
    // An own currency and a shared limit exclude each other, so picking one ends sharing.
    if (state.currency) state.isShared = false;
    return code != base;
}

std::optional<QString> effectiveCardCurrency(const CardFormState& state)
{
    // A shared line takes its limit from the group, so its own currency does not apply. Debit
    // cards are tested first because their sharing switch has no effect.
    if (state.type != CreditLineType::debitCard && state.isShared) return std::nullopt;
    return state.currency;
}

bool dailyRateMissing(const CardFormState& state, const CardFormContext& context)
{
    // A card without its own currency never reports a missing rate. With one, canSaveCard refuses
    // the same situation, since the base limit could not be computed.
    return state.currency && !context.rates->currentRate(*state.currency);
}

const rewards::RewardsCatalogEntry* matchedRewardsEntry(const CardFormState& state)
{
    // Null both when no catalogue picture was chosen and when the catalogue has no entry for its
    // id, so callers must test the pointer.
    if (!state.matchedRewardsCardId) return nullptr;
    return rewards::RewardsCatalogEntry::byID(*state.matchedRewardsCardId);
}

bool showsRewardsHint(const CardFormState& state)
{
    // Editing gives no hint because cardSaveOf applies catalogue rewards to new cards only. An
    // entry with nothing but an annual fee gives none either.
    if (state.isEditing()) return false;
    const rewards::RewardsCatalogEntry* entry = matchedRewardsEntry(state);
    if (!entry) return false;
    return entry->pointsPerAmount || entry->cashbackRatePercent ||
           !rewards::MilesRewardsCatalogEntry::presets(entry->id).isEmpty();
}

CardChipsRow cardChipsRow(const CardFormState& state)
{
    // Sharing can be offered only to a card that is neither debit, in its own currency, nor
    // already shared. A new card gets at most that one chip; fee, points and cashback are offered
    // when editing a credit card.
    const bool canAddShared = state.type != CreditLineType::debitCard && !state.currency && !state.isShared;
    const bool credit = state.type == CreditLineType::creditCard;
    if (!state.isEditing()) return canAddShared ? CardChipsRow{true, false, true} : CardChipsRow{};
    if (!canAddShared && !credit) return {};
    // With sharing out of reach and all three sections open, nothing is left to add and the row
    // goes away. With points still off, the same card would get the row back.
    if (!canAddShared && credit && state.annualFeeEnabled && state.pointsEnabled && state.cashbackEnabled) return {};
    return CardChipsRow{true, credit, canAddShared};
}

QList<qint64> billedAfterOptions(qint64 current)
{
    QList<qint64> values = {1, 2, 3, 4, 5, 7};
    // A stored value outside the fixed choices is added so that the form can show it: 10 gives 0,
    // 1, 2, 3, 4, 5, 7, 10. Zero is put in front after sorting, and a current value of zero or
    // less adds nothing.
    if (current >= 1 && !values.contains(current)) values.append(current);
    std::sort(values.begin(), values.end());
    values.prepend(0);
    return values;
}

// ---- save ------------------------------------------------------------------------------------------

bool canSaveCard(const CardFormState& s, const CardFormContext& context)
{
    // This is the gate for cardSaveOf, which makes no line when it fails. The order matters: the
    // checks common to all cards come first, then the limit, then the sections of an edited credit
    // card.
    if (trimmedSpacesAndTabs(s.bankName).isEmpty() || trimmedSpacesAndTabs(s.productName).isEmpty()) return false;
    if (s.processingPhoto) return false;
    // A money field that does not read is never stored as nothing or as part of what was typed.
    if (cardAmountIssue(s, context)) return false;
    const bool debit = s.type == CreditLineType::debitCard;
    const bool ownLimit = debit || !s.isShared;
    if (s.currency && ownLimit) {
        // Both the typed value and the rate are needed, because the stored total is their product.
        if (!ownLimitReading(s, context) || !context.rates->currentRate(*s.currency)) return false;
    }
    // A debit card is finished here. With its own currency the limit has already been checked
    // above; otherwise it is display money.
    if (debit) return s.currency ? true : readCardAmount(s.limitText, context).has_value();
    if (s.isShared) {
        const auto groups = groupsForType(context.document, s.type);
        // When no group is offered for the type, any choice counts as a new group, so its limit
        // has to read. cardSaveOf branches the same way.
        if (groups.isEmpty() || s.groupChoice == kNewGroupChoice) {
            if (!readCardAmount(s.newGroupLimitText, context)) return false;
        }
        // The chosen group is looked up again because the context's document may no longer hold
        // it, or no line of this type may use it any more.
        if (!groups.isEmpty() && s.groupChoice != kNewGroupChoice) {
            const bool found = std::any_of(groups.begin(), groups.end(),
                                           [&](const SharedLimitGroup& g) { return g.id == s.groupChoice; });
            if (!found) return false;
        }
    } else if (!s.currency) {
        if (!readCardAmount(s.limitText, context)) return false;
    }
    // The remaining checks cover the sections of an existing credit card. For a new card or
    // another type they are skipped, so their text cannot block the save.
    if (!s.isEditing() || s.type != CreditLineType::creditCard) return true;
    if (s.annualFeeEnabled && !readCardAmount(s.annualFeeText, context)) return false;
    if (s.pointsEnabled && !readCardAmount(s.pointsPerAmountText, context)) return false;
    if (s.pointsEnabled && !readsOrEmpty(s.pointsAwardedText, pointsNumberRule())) return false;
    if (s.pointsEnabled && s.pointsExpiryEnabled && !readsOrEmpty(s.pointsExpiryAmountText, pointsNumberRule())) return false;
    // The rate is read as typed: "1,5" is no number here, so Save waits for "1.5".
    if (s.cashbackEnabled) return plainReading(s.cashbackRateText, cashbackRateRule()).has_value();
    return true;
}

std::optional<QString> cardAmountIssue(const CardFormState& s, const CardFormContext& context)
{
    // Returns the first message in the order of the checks, or none. canSaveCard calls this too,
    // so whatever gives a message here also disables saving.
    const auto displayIssue = [&](const QString& text) {
        return locale::amountIssueMessage(locale::readTypedAmount(text, context.displayRate, displayMoneyRule(context)),
                                          displayMoneyRule(context));
    };
    const bool debit = s.type == CreditLineType::debitCard;
    if (debit || !s.isShared) {
        const auto issue = s.currency ? locale::amountIssueMessage(ownLimitReading(s, context), ownLimitRule(s))
                                      : displayIssue(s.limitText);
        // A card that joins an existing group has no limit text to judge, so only the own limit
        // and the new group's limit are read.
        if (issue) return issue;
    } else if (s.groupChoice == kNewGroupChoice || groupsForType(context.document, s.type).isEmpty()) {
        if (auto issue = displayIssue(s.newGroupLimitText)) return issue;
    }
    if (!s.isEditing() || s.type != CreditLineType::creditCard) return std::nullopt;
    // Only fields whose section is switched on are read, so bad text left in a closed section
    // gives no message. The pointers refer to strings in the form state, which outlives this list.
    QList<const QString*> shown;
    if (s.annualFeeEnabled) shown << &s.annualFeeText;
    if (s.annualFeeEnabled && s.annualFeeWaiverEnabled) shown << &s.annualFeeWaiverThresholdText;
    if (s.pointsEnabled) shown << &s.pointsPerAmountText;
    if (s.cashbackEnabled)
        shown << &s.cashbackMinTransactionText << &s.cashbackMonthlyCapText << &s.cashbackMinMonthlySpendText;
    for (const QString* text : shown)
        if (auto issue = displayIssue(*text)) return issue;
    const auto plainIssue = [](const char16_t* label, const QString& text, const locale::AmountRule& rule) {
        return locale::fieldIssueMessage(label, locale::amountIssueMessage(plainReading(text, rule), rule));
    };
    // Points and percentages are plain numbers and do not go through the display rate, so they are
    // read apart from the money fields.
    if (s.pointsEnabled)
        if (auto issue = plainIssue(u"cards.pointsAwardedLabel", s.pointsAwardedText, pointsNumberRule())) return issue;
    if (s.pointsEnabled && s.pointsExpiryEnabled)
        if (auto issue = plainIssue(u"cards.pointsExpiryAmount", s.pointsExpiryAmountText, pointsNumberRule())) return issue;
    if (s.cashbackEnabled)
        if (auto issue = plainIssue(u"cards.cashbackRatePercent", s.cashbackRateText, cashbackRateRule())) return issue;
    return std::nullopt;
}

std::optional<double> annualFeeValue(const rewards::RewardsCatalogEntry* preset, const CardFormState& s,
                                     const CardFormContext& context)
{
    // The catalogue fee wins over typed text and is used without conversion, while a typed fee
    // goes through the display rate. Callers pass a preset only for a new credit card. A fee of
    // zero counts as none in both cases.
    if (preset && preset->annualFeeIDR && *preset->annualFeeIDR > 0) return preset->annualFeeIDR;
    if (s.type != CreditLineType::creditCard || !s.annualFeeEnabled) return std::nullopt;
    const auto fee = readCardAmount(s.annualFeeText, context);
    if (fee && *fee > 0) return fee;
    return std::nullopt;
}

std::optional<PointsProgram> pointsProgramValue(const rewards::RewardsCatalogEntry* preset, const CardFormState& s,
                                                const CardFormContext& context)
{
    // What the form does not show of the programme (the points total, the rupiah per point) is kept
    // as the line had it when the form opened; the save takes only what the user changed.
    const std::optional<PointsProgram> edited = s.existing ? s.existing->pointsProgram : std::nullopt;
    // A catalogue programme is built from a fresh value and wins over the form's fields. An entry
    // without a positive spending step does not count, and the form decides instead.
    if (preset && preset->pointsPerAmount && *preset->pointsPerAmount > 0) {
        PointsProgram p;
        p.enabled = true;
        p.pointsPerAmount = *preset->pointsPerAmount;
        p.pointsAwarded = preset->pointsAwarded.value_or(1);
        if (preset->doubleCategories) p.doubleCategories = QList<QString>(*preset->doubleCategories);
        if (edited) {
            p.manualExpiryDate = edited->manualExpiryDate;
            p.manualExpiryAmount = edited->manualExpiryAmount;
            p.rupiahPerPoint = edited->rupiahPerPoint;
        }
        return p;
    }
    if (s.type != CreditLineType::creditCard || !s.pointsEnabled) return std::nullopt;
    const auto perAmount = readCardAmount(s.pointsPerAmountText, context);
    // A step of zero or less gives no programme at all, even with the switch on.
    if (!perAmount || *perAmount <= 0) return std::nullopt;
    PointsProgram p = edited.value_or(PointsProgram{});
    p.enabled = true;
    p.pointsPerAmount = *perAmount;
    const auto awarded = locale::parseTypedNumber(s.pointsAwardedText, pointsNumberRule());
    // Empty, unreadable or zero text means one point for each step.
    p.pointsAwarded = awarded && *awarded > 0 ? *awarded : 1;
    p.doubleCategories = s.doubleCategories.isEmpty() ? std::nullopt : std::optional(sortedList(s.doubleCategories));
    // Both expiry fields are cleared first because the programme starts as a copy of the old one;
    // switching expiry off would otherwise leave the old date in place. An empty amount with the
    // switch on keeps the date and stores no amount.
    p.manualExpiryDate.reset();
    p.manualExpiryAmount.reset();
    if (s.pointsExpiryEnabled) {
        p.manualExpiryDate = dayText(s.pointsExpiryDate);
        p.manualExpiryAmount = locale::parseTypedNumber(s.pointsExpiryAmountText, pointsNumberRule());
    }
    return p;
}

std::optional<CashbackProgram> cashbackProgramValue(const rewards::RewardsCatalogEntry* preset, const CardFormState& s,
                                                    const CardFormContext& context)
{
    // The catalogue rate is used only when it is above zero. The minimums stay unset on this path
    // because the catalogue values read here hold only a rate, a cap and categories.
    if (preset && preset->cashbackRatePercent && *preset->cashbackRatePercent > 0) {
        CashbackProgram c;
        c.enabled = true;
        c.ratePercent = *preset->cashbackRatePercent;
        c.monthlyCap = preset->cashbackMonthlyCap;
        if (preset->cashbackCategories) c.categories = QList<QString>(*preset->cashbackCategories);
        c.onlineOnly = false;
        return c;
    }
    if (s.type != CreditLineType::creditCard || !s.cashbackEnabled) return std::nullopt;
    const auto rate = locale::parseTypedNumber(s.cashbackRateText, cashbackRateRule());
    // A rate of zero removes the programme instead of storing one that gives nothing back.
    if (!rate || *rate <= 0) return std::nullopt;
    // The cashback total the form does not show is kept as the line had it when the form opened.
    CashbackProgram c = s.existing ? s.existing->cashbackProgram.value_or(CashbackProgram{}) : CashbackProgram{};
    c.enabled = true;
    c.ratePercent = *rate;
    // Empty text is stored as no amount, not as zero, and replaces what the copied programme held,
    // so clearing the cap in the form really removes it.
    auto money = [&](const QString& text) { return text.isEmpty() ? std::nullopt : readCardAmount(text, context); };
    c.minTransactionAmount = money(s.cashbackMinTransactionText);
    c.minMonthlySpend = money(s.cashbackMinMonthlySpendText);
    c.monthlyCap = money(s.cashbackMonthlyCapText);
    c.categories = s.cashbackCategories.isEmpty() ? std::nullopt : std::optional(sortedList(s.cashbackCategories));
    c.onlineOnly = s.cashbackOnlineOnly;
    return c;
}

std::optional<QList<CardMilesProgram>> milesProgramsValue(const rewards::RewardsCatalogEntry* preset, const CardFormState& s,
                                                          const std::function<QString()>& newId)
{
    if (preset) {
        // Each catalogue entry gets an id of its own from newId. A preset without miles entries
        // falls through to the last line, which keeps the list of an edited line and gives none to
        // a new card.
        const auto presets = rewards::MilesRewardsCatalogEntry::presets(preset->id);
        if (!presets.isEmpty()) {
            QList<CardMilesProgram> out;
            for (const auto& entry : presets) out.append(CardMilesProgram{newId(), entry.catalogId, entry.unitsPerMile});
            return out;
        }
    }
    return s.existing ? s.existing->milesPrograms : std::nullopt;
}

namespace {

std::optional<CardSave> cardSaveOf(const CardFormState& s, const CardFormContext& context,
                                   const std::function<QString()>& newId)
{
    // Builds the line without saying what changed; the callers fill in the opened line. It may run
    // twice for one save, once for the opening state and once for the present one.
    if (!canSaveCard(s, context)) return std::nullopt;
    const bool debit = s.type == CreditLineType::debitCard;
    const CreditLine* edited = s.existing ? &*s.existing : nullptr;
    // An edit starts from the line as the form opened on it, so that what the form does not show
    // (its transactions, creation time, paid fees, owner) is the same in the line made from the
    // opening state and in the one made from the state now, and never part of what the save changes.
    // Every field the form shows is set below, whatever it held.
    CreditLine line = edited ? *edited : CreditLine{};
    // An edited line still carries its old currency or group. Clearing all three lets each branch
    // below set only its own, so a card moved from its own currency to a shared limit keeps no
    // stale currency.
    line.currency.reset();
    line.currencyLimit.reset();
    line.sharedLimitGroupId.reset();
    std::optional<SharedLimitGroup> newGroup;

    if ((debit || !s.isShared) && s.currency) {
        // Read once more against this moment's rates: the check above may have seen other ones.
        const auto value = ownLimitReading(s, context);
        const auto rate = context.rates->currentRate(*s.currency);
        if (!value || !rate) return std::nullopt;
        // A limit of 500 at a rate of 16000 is stored as 8000000 in base money, with 500 and the
        // currency beside it. ownCurrencyLimitText can then show the card's own amount when the
        // form opens again.
        line.totalLimit = *value * *rate;
        line.currencyLimit = *value;
        line.currency = s.currency;
    } else if (debit || !s.isShared) {
        line.totalLimit = readCardAmount(s.limitText, context).value_or(0);
    } else {
        const auto groups = groupsForType(context.document, s.type);
        if (!groups.isEmpty() && s.groupChoice != kNewGroupChoice) {
            const auto found = std::find_if(groups.begin(), groups.end(),
                                            [&](const SharedLimitGroup& g) { return g.id == s.groupChoice; });
            if (found == groups.end()) return std::nullopt;
            line.sharedLimitGroupId = found->id;
            // The group's limit is copied into the line, so the line carries the same total as the
            // group it joins.
            line.totalLimit = found->totalLimit;
        } else {
            const auto limit = readCardAmount(s.newGroupLimitText, context);
            if (!limit) return std::nullopt;
            SharedLimitGroup group;
            group.id = newId();
            const QString name = trimmedSpacesAndTabs(s.newGroupName);
            // A group left without a name takes the bank's name, which canSaveCard has already
            // found not to be blank.
            group.name = name.isEmpty() ? trimmedSpacesAndTabs(s.bankName) : name;
            group.totalLimit = *limit;
            line.sharedLimitGroupId = group.id;
            line.totalLimit = group.totalLimit;
            newGroup = group;
        }
    }

    // Null when editing, so opening and saving an existing card never replaces its rewards with
    // catalogue values.
    const rewards::RewardsCatalogEntry* preset =
        !s.isEditing() && s.type == CreditLineType::creditCard ? matchedRewardsEntry(s) : nullptr;

    // The id of an edited line must stay the same: applyCardSave finds the record in the document
    // by it.
    line.id = edited ? edited->id : newId();
    line.type = s.type;
    line.bankName = trimmedSpacesAndTabs(s.bankName);
    line.productName = trimmedSpacesAndTabs(s.productName);
    const QString last4 = trimmedSpacesAndTabs(s.last4);
    line.last4 = last4.isEmpty() ? std::nullopt : std::optional(last4);
    const QString expiry = cardExpiryText(s.expiry);
    // Five characters are two month digits, the slash and two more digits. An unfinished "12/2"
    // has four and is stored as no expiry.
    line.expiry = expiry.size() == 5 ? std::optional(expiry) : std::nullopt;
    // The due day is not optional like the statement day, so a debit card gets 1 as a filler.
    line.dueDay = debit ? 1 : s.dueDay;
    line.statementDay = debit ? std::nullopt : s.statementDay;
    line.theme = s.theme;
    line.imageUrl = s.cardArtURL;
    if (!edited) line.createdAt = context.now.toUTC().toString(Qt::ISODate);
    line.pointsProgram = pointsProgramValue(preset, s, context);
    line.cashbackProgram = cashbackProgramValue(preset, s, context);
    line.annualFee = annualFeeValue(preset, s, context);
    // The due month and day depend on the fee and are dropped with it; the start of the waiver
    // period depends on the waiver amount in the same way.
    line.annualFeeDueMonth = line.annualFee ? std::optional(s.annualFeeDueMonth) : std::nullopt;
    line.annualFeeDueDay = line.annualFee ? std::optional(s.annualFeeDueDay) : std::nullopt;
    line.annualFeeWaiverThreshold = s.type == CreditLineType::creditCard && s.annualFeeWaiverEnabled
                                        ? readCardAmount(s.annualFeeWaiverThresholdText, context)
                                        : std::nullopt;
    line.annualFeeWaiverPeriodStart =
        line.annualFeeWaiverThreshold ? std::optional(dayText(s.annualFeeWaiverPeriodStart)) : std::nullopt;
    line.milesPrograms = milesProgramsValue(preset, s, newId);
    line.billedAfterDays = s.billedAfterDays;
    line.billedOnStatement = s.billedOnStatement;

    // The former picture address travels along because the line itself already holds the new one.
    return CardSave{std::move(line), std::move(newGroup), s.isEditing(), edited ? edited->imageUrl : std::nullopt, {}};
}

}  // namespace

std::optional<CardSave> buildCardSave(const CardFormState& state, const CardFormContext& context,
                                      const std::function<QString()>& newId)
{
    // Compares with the stored line itself. Amounts rounded for display can then count as changes,
    // which the overload taking the opening state avoids.
    std::optional<CardSave> save = cardSaveOf(state, context, newId);
    if (save && state.existing) save->opened = *state.existing;
    return save;
}

std::optional<CardSave> buildCardSave(const CardFormState& opening, const CardFormState& state,
                                      const CardFormContext& context, const std::function<QString()>& newId)
{
    // The opening state should be the one initialCardForm returned. If a base limit of 12345 was
    // shown as "1.23", both lines read the same text and get the same limit, so no change is found
    // and the document keeps 12345. A new card returns early because it has nothing to compare
    // with.
    std::optional<CardSave> save = buildCardSave(state, context, newId);
    if (!save || !state.existing) return save;
    // Made with the same context as the line it is compared with, so that rates, the time and the
    // document's groups moving meanwhile do not read as edits. An opening state that does not make a
    // line (it could not be saved as it opened) is compared as the line it was opened on.
    if (const std::optional<CardSave> opened = cardSaveOf(opening, context, newId)) save->opened = opened->line;
    return save;
}

SaveOverRecord applyCardSave(const AppData& document, const CardSave& save)
{
    QList<SharedLimitGroup> groups = document.sharedLimitGroups;
    // The new group goes into the same document as the line that names it, so no document is made
    // where the line points to a missing group.
    if (save.newGroup) groups.append(*save.newGroup);
    QList<CreditLine> lines = document.creditLines;
    if (!save.isEditing) {
        lines.append(save.line);
    } else {
        // Only what the user changed, over the line as the document holds it now: a transaction, a
        // paid fee or a points total may have reached the card while the form was open (a sync, the
        // tray's quick entry, the rewards page), and saving the card keeps it.
        const auto patch = RecordPatch<CreditLine>::between(save.opened ? *save.opened : save.line, save.line);
        // The patch is laid over the current record with the same id. If that fails, the error is
        // passed on and no document is returned, so neither the line nor a new group is applied.
        auto patched = patchedIn(lines, save.line.id, patch);
        if (!patched) return std::unexpected(patched.error());
        lines = std::move(*patched);
    }
    return document.withCreditLinesAndGroups(std::move(lines), std::move(groups));
}

qsizetype photoByteBudget(const std::optional<AppData>& document, const std::optional<CreditLine>& existing)
{
    // The photo gets what is left of 1300000 bytes after the document's JSON, held between 80000
    // and 300000. A document of 1150000 bytes leaves 150000. One of 1290000 leaves 10000 and still
    // gets the floor of 80000, so the target can be passed.
    constexpr qsizetype kTarget = 1'300'000;
    constexpr qsizetype kFloor = 80'000;
    constexpr qsizetype kCap = 300'000;
    if (!document) return kCap;
    const auto json = platform::encodeJson(*document);
    // Without a document, or when it cannot be encoded, there is no size to subtract and the
    // largest budget applies.
    if (!json) return kCap;
    qsizetype budget = kTarget - json->size();
    // The card's present picture is already part of the measured size and will be replaced, so its
    // bytes are given back: with 50000 of them, the 150000 above become 200000.
    if (existing && existing->imageUrl) budget += existing->imageUrl->toUtf8().size();
    return std::clamp(budget, kFloor, kCap);
}

}  // namespace pennrook::model::cards
