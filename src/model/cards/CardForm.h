#pragma once

#include "currency/FxRates.h"
#include "locale/BaseCurrency.h"
#include "model/document/AppData.h"
#include "model/document/CreditLine.h"
#include "model/document/SaveOverRecord.h"
#include "model/cards/CardArtCatalog.h"
#include "model/rewards/RewardsCatalog.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace pennrook::model::cards {

// The group choice that stands for a group still to be created from the typed name and limit.
inline const QString kNewGroupChoice = QStringLiteral("__new__");

// What the card form holds while the user types: every field the sheet shows or keeps. Nothing of
// it reaches the document before a save succeeds.
struct CardFormState {
    std::optional<CreditLine> existing;
    bool cashMode = false;

    CreditLineType type = CreditLineType::creditCard;
    QString bankName;
    QString productName;
    QString last4;
    QString expiry;
    QString limitText;
    std::optional<QString> currency;
    qint64 dueDay = 25;
    std::optional<qint64> statementDay = 10;
    qint64 billedAfterDays = 3;
    bool billedOnStatement = false;
    CardTheme theme = CardTheme::graphite;
    std::optional<QString> cardArtURL;
    std::optional<QString> matchedRewardsCardId;
    bool isShared = false;
    QString groupChoice = kNewGroupChoice;
    QString newGroupName;
    QString newGroupLimitText;
    bool annualFeeEnabled = false;
    QString annualFeeText;
    qint64 annualFeeDueMonth = 1;
    qint64 annualFeeDueDay = 1;
    bool annualFeeWaiverEnabled = false;
    QString annualFeeWaiverThresholdText;
    QDate annualFeeWaiverPeriodStart;
    bool pointsEnabled = false;
    QString pointsPerAmountText;
    QString pointsAwardedText = QStringLiteral("1");
    QSet<QString> doubleCategories;
    bool pointsExpiryEnabled = false;
    QDate pointsExpiryDate;
    QString pointsExpiryAmountText;
    bool cashbackEnabled = false;
    QString cashbackRateText = QStringLiteral("5");
    QString cashbackMinTransactionText;
    QString cashbackMinMonthlySpendText;
    QString cashbackMonthlyCapText;
    bool cashbackOnlineOnly = false;
    QSet<QString> cashbackCategories;
    bool processingPhoto = false;
    std::optional<QString> photoError;

    bool isEditing() const { return existing.has_value(); }
};

// What the form reads besides its own state, taken once when the sheet opens: the display
// currency and its rate, a snapshot of the shared exchange rates, the current time, the document
// and the server's address. Pure functions below take it, so the rules are testable without views.
struct CardFormContext {
    QString displayCurrencyCode = locale::baseCurrencyCode();
    double displayRate = 1.0;  // display-currency units per IDR
    std::shared_ptr<const pennrook::currency::FxRates> rates = std::make_shared<pennrook::currency::FxRates>();
    QDateTime now = QDateTime::currentDateTime();
    std::optional<AppData> document;
    QUrl serverBase;

    // The current display settings and time, with these rates and this document (none: no store
    // bound).
    static CardFormContext current(std::shared_ptr<const pennrook::currency::FxRates> rates,
                                   std::optional<AppData> document, QUrl serverBase);
};

// The card form's save: the line to store, a new limit group when one is to be created, whether it
// edits a line, and the picture the edited line had (to delete from the server when replaced). An
// edit stores only what differs between `opened`, the line the form's opening state makes, and
// `line`.
struct CardSave {
    CreditLine line;
    std::optional<SharedLimitGroup> newGroup;
    bool isEditing = false;
    std::optional<QString> previousImageUrl;
    std::optional<CreditLine> opened;
};

// ---- typed text ----------------------------------------------------------------------------------
// Only characters that count as numbers, the first four.
QString last4Filter(const QString& text);
// "MM/YY" as the user types: numbers only, the month clamped to 1..12.
QString cardExpiryText(const QString& text);
// A stored base amount as editable money text in the display currency, grouped with ",", with as
// many decimals as the display currency has (so it reads back by the field's own rule).
QString cardAmountText(double base, const CardFormContext& context);
// Money text read back into the base currency by the one reading of typed amounts (the display
// currency's decimals, never below zero); nothing when unreadable.
std::optional<double> readCardAmount(const QString& text, const CardFormContext& context);
// A plain C-locale number, the whole text (finite; no hexadecimal, no words for infinity).
std::optional<double> readPlain(const QString& text);

// ---- state -----------------------------------------------------------------------------------------
CardFormState initialCardForm(const std::optional<CreditLine>& existing, CreditLineType type, bool cashMode,
                              const CardFormContext& context);
// The document's limit groups that a line of `type` already uses, in document order.
QList<SharedLimitGroup> groupsForType(const std::optional<AppData>& document, CreditLineType type);
void cardTypeChanged(CardFormState& state, const std::optional<AppData>& document);
void useCatalogueArt(CardFormState& state, const CardArtOption& option, const QUrl& serverBase);
void removeCardArt(CardFormState& state);
// Returns whether a rate check for the code should follow.
bool pickCardCurrency(CardFormState& state, const QString& code, const QString& displayCurrencyCode);
std::optional<QString> effectiveCardCurrency(const CardFormState& state);
bool dailyRateMissing(const CardFormState& state, const CardFormContext& context);
const rewards::RewardsCatalogEntry* matchedRewardsEntry(const CardFormState& state);
bool showsRewardsHint(const CardFormState& state);

struct CardChipsRow {
    bool shown = false;
    bool rewardChips = false;
    bool sharedChip = false;
};
CardChipsRow cardChipsRow(const CardFormState& state);
// (value, days) of the billed-after picker: 0 (off) first, then 1, 2, 3, 4, 5, 7 and the current.
QList<qint64> billedAfterOptions(qint64 current);

// ---- save ------------------------------------------------------------------------------------------
bool canSaveCard(const CardFormState& state, const CardFormContext& context);
// Why a money field the form shows does not read (a limit below zero, decimals in rupiah, "1.2.3"),
// the first in the form's order; none while every one reads or waits empty.
std::optional<QString> cardAmountIssue(const CardFormState& state, const CardFormContext& context);
std::optional<double> annualFeeValue(const rewards::RewardsCatalogEntry* preset, const CardFormState& state,
                                     const CardFormContext& context);
std::optional<PointsProgram> pointsProgramValue(const rewards::RewardsCatalogEntry* preset, const CardFormState& state,
                                                const CardFormContext& context);
std::optional<CashbackProgram> cashbackProgramValue(const rewards::RewardsCatalogEntry* preset, const CardFormState& state,
                                                    const CardFormContext& context);
std::optional<QList<CardMilesProgram>> milesProgramsValue(const rewards::RewardsCatalogEntry* preset, const CardFormState& state,
                                                          const std::function<QString()>& newId);
// The line (and group) the state makes; nothing when the form cannot be saved right now. An edit is
// compared with the line the form was opened on.
std::optional<CardSave> buildCardSave(const CardFormState& state, const CardFormContext& context,
                                      const std::function<QString()>& newId);
// The save of a form opened in `opening` and now in `state`: an edit is compared with the line the
// opening state makes, both read with `context`.
std::optional<CardSave> buildCardSave(const CardFormState& opening, const CardFormState& state,
                                      const CardFormContext& context, const std::function<QString()>& newId);
// A new line appended, or an edit's changes laid over the line as the document holds it; refused
// when the edited line is no longer in the document.
SaveOverRecord applyCardSave(const AppData& document, const CardSave& save);

// The budget, in Base64 characters, of an inline photo: what keeps the document near its target size.
qsizetype photoByteBudget(const std::optional<AppData>& document, const std::optional<CreditLine>& existing);

}  // namespace pennrook::model::cards
