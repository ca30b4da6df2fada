/*
 * Follows the card and cash wallet forms from opening to saving: a form state is filled from a
 * line or from defaults, edited as a user would, checked, built into a save and, in some tests,
 * applied to a document. The check and the build must agree, so a state that may not be saved also
 * yields no save. A fixed context supplies the day, the exchange rates and the document, and a
 * counter supplies new ids, which keeps results repeatable. Saving an open form must also keep
 * what reached the line in the meantime.
 */
#include "model/cards/CardForm.h"
#include "model/cards/CashForm.h"

#include "locale/Localize.h"

#include <QtCore/QUuid>

#include <gtest/gtest.h>

namespace cardFormTest {

using namespace pennrook;
using namespace pennrook::model;

namespace {

// The two rates run in opposite directions: displayRate is display units per rupiah, such as 1 /
// 16000 for dollars, while today holds rupiah per unit, such as 16000. Tests that show another
// currency pass both.
cards::CardFormContext context(QString display = QStringLiteral("IDR"), double displayRate = 1.0,
                        QHash<QString, double> today = {}, std::optional<AppData> document = std::nullopt)
{
    cards::CardFormContext c;
    c.displayCurrencyCode = display;
    c.displayRate = displayRate;
    auto rates = std::make_shared<pennrook::currency::FxRates>();
    rates->today = std::move(today);
    rates->todayDate = QStringLiteral("2025-03-10");
    c.rates = rates;
    // Today is 10 March 2025 for the forms, the day that defaults and unreadable dates fall back
    // to.
    c.now = QDateTime(QDate(2025, 3, 10), QTime(8, 15), Qt::UTC);
    c.document = std::move(document);
    c.serverBase = QUrl(QStringLiteral("https://api.pennrook.test"));
    return c;
}

std::function<QString()> ids()
{
    // The counter is held by pointer because copies of a std::function copy its captures; with a
    // shared counter two copies cannot hand out the same id.
    auto n = std::make_shared<int>(0);
    return [n] { return QStringLiteral("id-%1").arg(++*n); };
}

// A rupiah credit card that can be saved as it stands, so a test that spoils one field knows what
// caused the refusal.
CreditLine creditCard(QString id = QStringLiteral("c1"))
{
    CreditLine l;
    l.id = id;
    l.type = CreditLineType::creditCard;
    l.bankName = QStringLiteral("BCA");
    l.productName = QStringLiteral("Everyday");
    l.totalLimit = 10'000'000;
    l.dueDay = 15;
    l.statementDay = 1;
    l.createdAt = QStringLiteral("2024-01-01T00:00:00Z");
    return l;
}

// A card without names cannot be saved, so tests about other fields fill them in first.
cards::CardFormState named(cards::CardFormState s)
{
    s.bankName = QStringLiteral("Harbor Bank");
    s.productName = QStringLiteral("Classic");
    return s;
}

}  // namespace

TEST(CardForm, TypedLastDigitsAndExpiry)
{
    // Non-digits are dropped and the first four digits stay, so "12a345" gives 1234. Arabic-Indic
    // digits count as digits and are kept as typed.
    const std::pair<const char16_t*, const char16_t*> last4[] = {
        {u"12a345", u"1234"}, {u"ab 9-8", u"98"}, {u"\u0661\u0662\u0663\u0664\u0665", u"\u0661\u0662\u0663\u0664"}, {u"", u""}};
    for (const auto& [typed, kept] : last4)
        EXPECT_EQ(cards::last4Filter(QString::fromUtf16(typed)), QString::fromUtf16(kept));

    // A slash goes in once a third digit follows the month. A complete month is held to 01 to 12,
    // so "13" shows 12 and "00" shows 01, while a lone "1" is left alone because another digit may
    // follow. "12/2027" keeps its first four digits and shows 12/20, and "12/5" comes back
    // unchanged, so the text can be filtered again at each keystroke. A month in Arabic-Indic
    // digits reads as 01.
    const std::pair<const char16_t*, const char16_t*> expiry[] = {
        {u"1", u"1"},       {u"13", u"12"},     {u"00", u"01"},   {u"0527", u"05/27"},  {u"125", u"12/5"},
        {u"12/2027", u"12/20"}, {u"ab", u""},   {u"12/5", u"12/5"}, {u"\u0661\u0662\u0663", u"01/\u0663"},
    };
    for (const auto& [typed, shown] : expiry)
        EXPECT_EQ(cards::cardExpiryText(QString::fromUtf16(typed)), QString::fromUtf16(shown)) << QString::fromUtf16(typed).toStdString();
}

TEST(CardForm, NewCardDefaults)
{
    const auto s = cards::initialCardForm(std::nullopt, CreditLineType::creditCard, false, context());
    // No currency means the card is kept in rupiah.
    EXPECT_FALSE(s.currency);
    EXPECT_EQ(s.dueDay, 25);
    EXPECT_EQ(s.statementDay, 10);
    EXPECT_EQ(s.billedAfterDays, 3);
    EXPECT_FALSE(s.billedOnStatement);
    EXPECT_EQ(s.theme, CardTheme::graphite);
    EXPECT_EQ(s.pointsPerAmountText, QStringLiteral("10,000"));
    EXPECT_EQ(s.pointsAwardedText, QStringLiteral("1"));
    EXPECT_EQ(s.cashbackRateText, QStringLiteral("5"));
    EXPECT_EQ(s.groupChoice, cards::kNewGroupChoice);
    // Both dates start on the context's day even though their rows are still off, so switching a
    // row on shows a usable date.
    EXPECT_EQ(s.annualFeeWaiverPeriodStart, QDate(2025, 3, 10));
    EXPECT_EQ(s.pointsExpiryDate, QDate(2025, 3, 10));
    EXPECT_FALSE(cards::canSaveCard(s, context()));  // no names yet

    // With dollars as the display currency and a quote for them, a new card starts in dollars.
    EXPECT_EQ(cards::initialCardForm(std::nullopt, CreditLineType::creditCard, false,
                                context(QStringLiteral("USD"), 1 / 16000.0, {{QStringLiteral("USD"), 16000}}))
                  .currency,
              QStringLiteral("USD"));
}

TEST(CardForm, EditedLinePrefill)
{
    CreditLine line = creditCard();
    line.currency = QStringLiteral("USD");
    // The form shows two decimals and grouped thousands, so 1234.567 becomes 1,234.57.
    line.currencyLimit = 1234.567;
    // An edited line without a statement day keeps it empty; the 10 of a new card must not slip
    // in.
    line.statementDay.reset();
    // A stored timestamp is read for its day alone.
    line.annualFeeWaiverPeriodStart = QStringLiteral("2024-07-15T00:00:00Z");
    line.cashWallet = true;
    line.type = CreditLineType::debitCard;
    // The type passed here says credit card, yet the line's own wallet flag decides the mode
    // checked last.
    const auto s = cards::initialCardForm(line, CreditLineType::creditCard, false, context());
    EXPECT_EQ(s.limitText, QStringLiteral("1,234.57"));
    // The line stores no billing delay and no fee month, so those fields take their defaults.
    EXPECT_EQ(s.billedAfterDays, 3);
    EXPECT_FALSE(s.billedOnStatement);
    EXPECT_EQ(s.annualFeeDueMonth, 1);
    EXPECT_FALSE(s.statementDay);
    EXPECT_EQ(s.annualFeeWaiverPeriodStart, QDate(2024, 7, 15));
    EXPECT_TRUE(s.cashMode);  // an edited cash wallet opens the wallet form
}

// For every kind of limit, the check and the build are asked with the same state and context and
// must give the same answer.
TEST(CardForm, SaveRuleAndLineForEachLimitKind)
{
    const QHash<QString, double> usd = {{QStringLiteral("USD"), 16000}};
    struct Case {
        const char* name;
        CreditLineType type;
        std::optional<QString> currency;
        QString limitText;
        QHash<QString, double> rates;
        bool canSave;
        // In rupiah whatever the card's currency; currencyLimit keeps the amount as typed in that
        // currency. Neither is compared for a case that cannot be saved.
        double totalLimit;
        std::optional<double> currencyLimit;
    };
    // 100 dollars at 16,000 are stored as 1,600,000 rupiah beside the original 100. Without a
    // quote there is no rupiah value to store, so the save is refused. "inf", "nan" and "0x10" are
    // spellings the C number parser accepts, and 1e400 is beyond the range of a double; none of
    // them may become a limit.
    const Case cases[] = {
        {"IDR credit", CreditLineType::creditCard, std::nullopt, QStringLiteral("5,000,000"), {}, true, 5'000'000, std::nullopt},
        {"unreadable limit", CreditLineType::creditCard, std::nullopt, QStringLiteral("abc"), {}, false, 0, std::nullopt},
        {"USD debit with a quote", CreditLineType::debitCard, QStringLiteral("USD"), QStringLiteral("100"), usd, true, 1'600'000, 100},
        {"USD debit without a quote", CreditLineType::debitCard, QStringLiteral("USD"), QStringLiteral("100"), {}, false, 0, std::nullopt},
        {"empty debit balance", CreditLineType::debitCard, std::nullopt, QString(), {}, false, 0, std::nullopt},
        {"infinite limit", CreditLineType::debitCard, QStringLiteral("USD"), QStringLiteral("inf"), usd, false, 0, std::nullopt},
        {"not a number", CreditLineType::creditCard, QStringLiteral("USD"), QStringLiteral("nan"), usd, false, 0, std::nullopt},
        {"hexadecimal", CreditLineType::creditCard, QStringLiteral("USD"), QStringLiteral("0x10"), usd, false, 0, std::nullopt},
        {"huge", CreditLineType::creditCard, QStringLiteral("USD"), QStringLiteral("1e400"), usd, false, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        auto s = named(cards::initialCardForm(std::nullopt, c.type, false, context()));
        // Set after opening, because a form opened with rupiah on display starts without a
        // currency.
        s.currency = c.currency;
        s.limitText = c.limitText;
        const auto ctx = context(QStringLiteral("IDR"), 1.0, c.rates);
        EXPECT_EQ(cards::canSaveCard(s, ctx), c.canSave) << c.name;
        const auto save = cards::buildCardSave(s, ctx, ids());
        ASSERT_EQ(save.has_value(), c.canSave) << c.name;
        // A refused case has no line to compare.
        if (!save) continue;
        EXPECT_DOUBLE_EQ(save->line.totalLimit, c.totalLimit) << c.name;
        // Compares optionals, so a value that should be absent fails as well as a wrong one.
        EXPECT_EQ(save->line.currencyLimit, c.currencyLimit) << c.name;
        EXPECT_EQ(save->line.currency, c.currency) << c.name;
        // A debit card has no bill to repay: its due day is a fixed 1 and it gets no statement
        // day.
        if (c.type == CreditLineType::debitCard) {
            EXPECT_EQ(save->line.dueDay, 1);
            EXPECT_FALSE(save->line.statementDay);
        }
    }
}

// Each state starts from a card that can be saved and has one row switched on, so the text typed
// there is what allows or refuses the save.
TEST(CardForm, EditedCreditCardTextsThatDisableSave)
{
    struct Case {
        const char* rate;
        bool canSave;
        std::optional<double> stored;
    };
    // A comma is not taken for a decimal point, so "1,5" is refused and becomes neither 1.5 nor
    // 15. A rate of 0 does save, but leaves the card without a cashback programme.
    const Case cases[] = {{"1,5", false, std::nullopt}, {"1.5", true, 1.5}, {"inf", false, std::nullopt},
                          {"nan", false, std::nullopt}, {"0x10", false, std::nullopt}, {"0", true, std::nullopt}};
    for (const auto& c : cases) {
        auto s = cards::initialCardForm(creditCard(), CreditLineType::creditCard, false, context());
        s.cashbackEnabled = true;
        s.cashbackRateText = QString::fromLatin1(c.rate);
        EXPECT_EQ(cards::canSaveCard(s, context()), c.canSave) << c.rate;
        const auto save = cards::buildCardSave(s, context(), ids());
        if (!save) continue;
        // Whether a programme exists is settled first, since its rate is read through the optional
        // below.
        ASSERT_EQ(save->line.cashbackProgram.has_value(), c.stored.has_value()) << c.rate;
        if (c.stored) {
            EXPECT_DOUBLE_EQ(save->line.cashbackProgram->ratePercent, *c.stored);
        }
    }

    // A fee of 0 saves, without a fee and without its month and day.
    auto s = cards::initialCardForm(creditCard(), CreditLineType::creditCard, false, context());
    // The row is on but its amount is 0, which counts as having no fee.
    s.annualFeeEnabled = true;
    s.annualFeeText = QStringLiteral("0");
    const auto save = cards::buildCardSave(s, context(), ids());
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->line.annualFee);
    EXPECT_FALSE(save->line.annualFeeDueMonth);
    // Points awarded: empty or 0 give 1; what does not read is refused and said, never taken for 1
    // or read with a comma for a point.
    for (const char* refused : {"x", "1,5", "1e3", "-2"}) {
        auto p = cards::initialCardForm(creditCard(), CreditLineType::creditCard, false, context());
        p.pointsEnabled = true;
        p.pointsAwardedText = QString::fromLatin1(refused);
        EXPECT_FALSE(cards::canSaveCard(p, context())) << refused;
        EXPECT_FALSE(cards::buildCardSave(p, context(), ids())) << refused;
        // The refusal must also be explained, in a message that starts with the field's label. The
        // label is looked up the same way the form does it, so the check does not depend on one
        // language's wording.
        const auto said = cards::cardAmountIssue(p, context());
        ASSERT_TRUE(said) << refused;
        EXPECT_TRUE(said->startsWith(locale::localize(u"cards.pointsAwardedLabel"))) << refused;
    }
    for (const auto& [typed, stored] : std::initializer_list<std::pair<const char*, double>>{{"0", 1}, {"", 1}, {"1.5", 1.5}}) {
        auto p = cards::initialCardForm(creditCard(), CreditLineType::creditCard, false, context());
        p.pointsEnabled = true;
        p.pointsAwardedText = QString::fromLatin1(typed);
        // Chosen as transport then groceries, stored as groceries then transport: the stored order
        // is fixed and does not follow the user's choices.
        p.doubleCategories = {QStringLiteral("transport"), QStringLiteral("groceries")};
        const auto saved = cards::buildCardSave(p, context(), ids());
        // Both the save and its programme are optional, and both are read below.
        ASSERT_TRUE(saved && saved->line.pointsProgram) << typed;
        EXPECT_DOUBLE_EQ(*saved->line.pointsProgram->pointsAwarded, stored) << typed;
        EXPECT_EQ(saved->line.pointsProgram->doubleCategories,
                  (QList<QString>{QStringLiteral("groceries"), QStringLiteral("transport")}));
    }
}

// One state runs through the whole test: it is opened from stored dates, given new ones, stripped
// of its expiry amount, and then copied for each case that switches something off.
TEST(CardForm, WaiverStartAndPointsExpiryDatesAreStoredOnlyWhileTheirRowsAreOn)
{
    CreditLine line = creditCard();
    line.annualFee = 300'000;
    line.annualFeeWaiverThreshold = 50'000'000;
    // Stored with a time here, while a date picked in the form is written back without one.
    line.annualFeeWaiverPeriodStart = QStringLiteral("2024-07-15T00:00:00Z");
    PointsProgram points;
    points.enabled = true;
    points.pointsPerAmount = 10'000;
    points.manualExpiryDate = QStringLiteral("2025-12-31");
    points.manualExpiryAmount = 1'200;
    line.pointsProgram = points;

    auto s = cards::initialCardForm(line, CreditLineType::creditCard, false, context());
    // The rows open switched on because the line holds a threshold and an expiry date.
    EXPECT_TRUE(s.annualFeeWaiverEnabled);
    EXPECT_TRUE(s.pointsExpiryEnabled);
    EXPECT_EQ(s.annualFeeWaiverPeriodStart, QDate(2024, 7, 15));
    EXPECT_EQ(s.pointsExpiryDate, QDate(2025, 12, 31));

    // Days picked in the form are written as plain days.
    s.annualFeeWaiverPeriodStart = QDate(2025, 2, 1);
    s.pointsExpiryDate = QDate(2026, 6, 30);
    auto saved = cards::buildCardSave(s, context(), ids());
    ASSERT_TRUE(saved && saved->line.pointsProgram);
    EXPECT_EQ(saved->line.annualFeeWaiverPeriodStart, QStringLiteral("2025-02-01"));
    EXPECT_EQ(saved->line.pointsProgram->manualExpiryDate, QStringLiteral("2026-06-30"));
    EXPECT_EQ(saved->line.pointsProgram->manualExpiryAmount, 1'200);

    // An expiry without an amount keeps its date alone.
    s.pointsExpiryAmountText.clear();
    saved = cards::buildCardSave(s, context(), ids());
    ASSERT_TRUE(saved && saved->line.pointsProgram);
    EXPECT_EQ(saved->line.pointsProgram->manualExpiryDate, QStringLiteral("2026-06-30"));
    EXPECT_FALSE(saved->line.pointsProgram->manualExpiryAmount);

    // Turning the rows off clears the dates; a waiver without a readable threshold has no start.
    struct Case {
        const char* name;
        std::function<void(cards::CardFormState&)> edit;
        // Whether the waiver's start, and with it the threshold, is expected in the saved line;
        // expiryDate says the same for the points expiry.
        bool waiverStart;
        bool expiryDate;
    };
    // The waiver and the points expiry are independent: each edit clears one and must leave the
    // other in place.
    const Case cases[] = {
        {"waiver off", [](cards::CardFormState& f) { f.annualFeeWaiverEnabled = false; }, false, true},
        {"threshold empty", [](cards::CardFormState& f) { f.annualFeeWaiverThresholdText.clear(); }, false, true},
        {"expiry off", [](cards::CardFormState& f) { f.pointsExpiryEnabled = false; }, true, false},
        {"points removed", [](cards::CardFormState& f) { f.pointsEnabled = false; }, true, false},
    };
    for (const auto& c : cases) {
        // Edits go to a copy, so one case cannot switch off a row for the next.
        auto edited = s;
        c.edit(edited);
        const auto result = cards::buildCardSave(edited, context(), ids());
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->line.annualFeeWaiverPeriodStart.has_value(), c.waiverStart) << c.name;
        // Held to the same flag as the start: the two are stored together or dropped together.
        EXPECT_EQ(result->line.annualFeeWaiverThreshold.has_value(), c.waiverStart) << c.name;
        // A missing programme and a programme without a date both count as having no expiry.
        const bool expiry = result->line.pointsProgram && result->line.pointsProgram->manualExpiryDate;
        EXPECT_EQ(expiry, c.expiryDate) << c.name;
        if (!c.expiryDate && result->line.pointsProgram) {
            EXPECT_FALSE(result->line.pointsProgram->manualExpiryAmount) << c.name;
        }
    }

    // Stored texts that are no day open the rows on today.
    line.annualFeeWaiverPeriodStart = QStringLiteral("soon");
    // This has the shape of a date, but there is no month 13 or day 40. The row still opens
    // switched on, since something is stored, and only the day falls back to today.
    line.pointsProgram->manualExpiryDate = QStringLiteral("2025-13-40");
    const auto unreadable = cards::initialCardForm(line, CreditLineType::creditCard, false, context());
    EXPECT_EQ(unreadable.annualFeeWaiverPeriodStart, QDate(2025, 3, 10));
    EXPECT_EQ(unreadable.pointsExpiryDate, QDate(2025, 3, 10));
    EXPECT_TRUE(unreadable.pointsExpiryEnabled);
}

// The preset takes effect when the save is built, not when the picture is chosen: the same state
// gives a fee, points and miles as a credit card and none of them as a debit card.
TEST(CardForm, CataloguePictureBringsItsRewardsPresetToANewCreditCardOnly)
{
    const auto& rows = cards::cardArtCatalog();
    // Looked up by id, so the row may move within the table without breaking this test.
    const auto everyday = std::find_if(rows.begin(), rows.end(), [](const cards::CardArtOption& o) { return o.id == u"bca-everyday-card"; });
    ASSERT_NE(everyday, rows.end());

    auto s = cards::initialCardForm(std::nullopt, CreditLineType::creditCard, false, context());
    // A name of spaces counts as empty and is replaced by the picture's bank, while the product
    // name the user typed is kept.
    s.bankName = QStringLiteral("  ");
    s.productName = QStringLiteral("My own name");
    // The picture brings no limit, and a credit card cannot be saved without a readable one.
    s.limitText = QStringLiteral("1,000,000");
    cards::useCatalogueArt(s, *everyday, context().serverBase);
    EXPECT_EQ(s.bankName, QStringLiteral("BCA"));
    EXPECT_EQ(s.productName, QStringLiteral("My own name"));
    EXPECT_EQ(s.cardArtURL, cards::artPictureUrl(*everyday, context().serverBase));
    EXPECT_TRUE(cards::showsRewardsHint(s));

    const auto save = cards::buildCardSave(s, context(), ids());
    ASSERT_TRUE(save);
    EXPECT_EQ(save->line.annualFee, 125000);
    ASSERT_TRUE(save->line.pointsProgram);
    // The preset earns 3 points for every 1,000 spent, in place of the form's default of 1 for
    // every 10,000.
    EXPECT_EQ(save->line.pointsProgram->pointsPerAmount, 1000);
    EXPECT_EQ(save->line.pointsProgram->pointsAwarded, 3);
    ASSERT_TRUE(save->line.milesPrograms);
    EXPECT_EQ(save->line.milesPrograms->size(), 5);
    EXPECT_EQ(save->line.milesPrograms->front().catalogId, QStringLiteral("krisflyer"));

    s.type = CreditLineType::debitCard;  // the hint stays, the preset does not apply
    EXPECT_TRUE(cards::showsRewardsHint(s));
    // Built from the same state with only the type changed, so a missing reward here is due to the
    // type.
    const auto debit = cards::buildCardSave(s, context(), ids());
    ASSERT_TRUE(debit);
    EXPECT_FALSE(debit->line.annualFee);
    EXPECT_FALSE(debit->line.pointsProgram);
    EXPECT_FALSE(debit->line.milesPrograms);

    // The hint belongs to the picture and goes away with it.
    cards::removeCardArt(s);
    EXPECT_FALSE(cards::showsRewardsHint(s));
}

// A shared card takes its limit from its group. The test saves a member of an existing group,
// changes its type twice, and then creates a new group along with a new card.
TEST(CardForm, SharedLimitGroupsAndTypeChanges)
{
    AppData doc;
    // The group's 50,000,000 differs from the member's own 10,000,000, so the saved total shows
    // which of the two was used.
    doc.sharedLimitGroups = {SharedLimitGroup{QStringLiteral("g1"), QStringLiteral("BCA"), 50'000'000, std::nullopt}};
    CreditLine member = creditCard(QStringLiteral("m1"));
    member.sharedLimitGroupId = QStringLiteral("g1");
    doc.creditLines = {member};
    const auto ctx = context(QStringLiteral("IDR"), 1, {}, doc);

    auto s = cards::initialCardForm(member, CreditLineType::creditCard, false, ctx);
    EXPECT_TRUE(s.isShared);
    EXPECT_EQ(s.groupChoice, QStringLiteral("g1"));
    s.limitText = QStringLiteral("garbage");  // ignored for a shared line
    s.currency = QStringLiteral("USD");       // a shared credit line has no own currency
    const auto save = cards::buildCardSave(s, ctx, ids());
    ASSERT_TRUE(save);
    // The limit comes from the group, so the unreadable text above does not block the save.
    EXPECT_EQ(save->line.totalLimit, 50'000'000);
    EXPECT_EQ(save->line.sharedLimitGroupId, QStringLiteral("g1"));
    EXPECT_FALSE(save->line.currency);
    const AppData after = *cards::applyCardSave(doc, *save);
    // Saving an edited card replaces its line, so the document still holds one.
    ASSERT_EQ(after.creditLines.size(), 1);
    EXPECT_EQ(after.creditLines[0], save->line);

    s.type = CreditLineType::paylater;
    // Called after the type is set, to bring the sharing fields into line with it. The only member
    // of g1 is a credit card, so for pay-later the choice moves to a new group with sharing left
    // on; a debit card cannot share, so sharing is switched off.
    cards::cardTypeChanged(s, doc);
    EXPECT_EQ(s.groupChoice, cards::kNewGroupChoice);
    EXPECT_TRUE(s.isShared);
    s.type = CreditLineType::debitCard;
    cards::cardTypeChanged(s, doc);
    EXPECT_FALSE(s.isShared);

    // A new group with a blank name takes the trimmed bank name.
    auto fresh = named(cards::initialCardForm(std::nullopt, CreditLineType::paylater, false, ctx));
    fresh.bankName = QStringLiteral(" Harbor Bank\t");
    fresh.isShared = true;
    fresh.newGroupLimitText = QStringLiteral("2,000,000");
    const auto added = cards::buildCardSave(fresh, ctx, ids());
    // The new group travels beside the line, and applying the save adds both to the document.
    ASSERT_TRUE(added && added->newGroup);
    EXPECT_EQ(added->newGroup->name, QStringLiteral("Harbor Bank"));
    // The line must name the id made for this group, or it would point to a group the document
    // does not hold.
    EXPECT_EQ(added->line.sharedLimitGroupId, added->newGroup->id);
    const AppData grown = *cards::applyCardSave(doc, *added);
    EXPECT_EQ(grown.creditLines.size(), 2);
    EXPECT_EQ(grown.sharedLimitGroups.size(), 2);
}

// A form opened on a card, saved after a transaction and a paid fee reached the card from elsewhere
// (a sync, the tray's quick entry): the save changes what the form shows and keeps what came.
TEST(CardForm, SavingAnOpenFormKeepsWhatReachedTheCardMeanwhile)
{
    CreditLine opened = creditCard();
    opened.transactions = {Transaction{}};
    opened.transactions.edit(0, [](auto& t) { t.id = QStringLiteral("t1"); });
    // The wallet starts as a copy of the card, so both hold transaction t1 when their forms open.
    CreditLine cash = opened;
    cash.id = QStringLiteral("w1");
    cash.type = CreditLineType::debitCard;
    cash.cashWallet = true;
    cash.statementDay.reset();

    // Takes the line by value, so the opened lines stay as the forms saw them and only the copies
    // in the document carry the changes.
    const auto meanwhile = [](CreditLine line) {
        Transaction came;
        came.id = QStringLiteral("t2");
        line.transactions.append(came);
        line.paidPeriods = QList<QString>{QStringLiteral("2025")};
        line.ownerAccountId = 7;
        return line;
    };
    AppData doc;
    doc.creditLines = {meanwhile(opened), meanwhile(cash)};
    // This document already has the later changes, while both forms below are filled from the
    // earlier lines; that gap is what the test is about.
    const auto ctx = context(QStringLiteral("IDR"), 1, {}, doc);

    auto card = cards::initialCardForm(opened, CreditLineType::creditCard, false, ctx);
    card.bankName = QStringLiteral("Harbor Bank");
    const auto cardSave = cards::buildCardSave(card, ctx, ids());
    ASSERT_TRUE(cardSave);
    auto wallet = cards::initialCashForm(cash, ctx);
    wallet.name = QStringLiteral("Pocket");
    const auto walletSave = cards::buildCashSave(wallet, ctx, ids());
    ASSERT_TRUE(walletSave);

    struct Case {
        const char* name;
        AppData after;
        // Position of the line in the document: the card is first, the wallet second.
        qsizetype at;
        QString bankName;
    };
    // The wallet's save is applied together with the wallet as it was opened, so the user's edits
    // can be told apart from what arrived since.
    const Case cases[] = {
        {"card", *cards::applyCardSave(doc, *cardSave), 0, QStringLiteral("Harbor Bank")},
        {"cash wallet", *cards::applyCashSave(doc, *walletSave, cash), 1, cards::cashWalletName(wallet)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both saves replace a line in place, so the count stays at two.
        ASSERT_EQ(c.after.creditLines.size(), 2);
        const CreditLine& saved = c.after.creditLines[c.at];
        EXPECT_EQ(saved.bankName, c.bankName);
        // The second entry is the one the form never saw; without it, index 1 below would not
        // exist.
        ASSERT_EQ(saved.transactions.size(), 2);
        EXPECT_EQ(saved.transactions[1].id, QStringLiteral("t2"));
        EXPECT_EQ(saved.paidPeriods, QList<QString>{QStringLiteral("2025")});
        EXPECT_EQ(saved.ownerAccountId, 7);
    }
}

TEST(CardForm, ChipsRowAndBilledAfterOptions)
{
    auto adding = named(cards::initialCardForm(std::nullopt, CreditLineType::creditCard, false, context()));
    EXPECT_TRUE(cards::cardChipsRow(adding).shown);
    EXPECT_FALSE(cards::cardChipsRow(adding).rewardChips);
    // The same new card in dollars shows no chips at all.
    adding.currency = QStringLiteral("USD");
    EXPECT_FALSE(cards::cardChipsRow(adding).shown);

    auto editing = cards::initialCardForm(creditCard(), CreditLineType::creditCard, false, context());
    editing.currency = QStringLiteral("USD");
    // With the fee, points and cashback all switched on and the card in dollars, the row has
    // nothing to show.
    editing.annualFeeEnabled = editing.pointsEnabled = editing.cashbackEnabled = true;
    EXPECT_FALSE(cards::cardChipsRow(editing).shown);
    editing.type = CreditLineType::debitCard;
    editing.currency.reset();
    EXPECT_FALSE(cards::cardChipsRow(editing).shown);

    // The fixed choices are 0 to 5 and 7. A stored value outside them is added in its sorted
    // place, 6 between 5 and 7 and 10 at the end, so the picker can show the current setting; a
    // value already listed is not repeated.
    EXPECT_EQ(cards::billedAfterOptions(3), (QList<qint64>{0, 1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(cards::billedAfterOptions(6), (QList<qint64>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(cards::billedAfterOptions(10), (QList<qint64>{0, 1, 2, 3, 4, 5, 7, 10}));
    EXPECT_EQ(cards::billedAfterOptions(0), (QList<qint64>{0, 1, 2, 3, 4, 5, 7}));
}

// The room for a new photo shrinks as the document's stored pictures grow, from 300,000 with no
// document or an empty one to 80,000 with a picture of 1,250,000 characters.
TEST(CardForm, PhotoBudgetFollowsTheDocumentSize)
{
    EXPECT_EQ(cards::photoByteBudget(std::nullopt, std::nullopt), 300'000);
    AppData doc;
    EXPECT_EQ(cards::photoByteBudget(doc, std::nullopt), 300'000);
    CreditLine big = creditCard();
    big.imageUrl = QStringLiteral("data:image/jpeg;base64,") + QString(1'250'000, u'A');
    doc.creditLines = {big};
    const qsizetype adding = cards::photoByteBudget(doc, std::nullopt);
    EXPECT_EQ(adding, 80'000);
    // Editing that card counts its own picture back.
    EXPECT_EQ(cards::photoByteBudget(doc, big), 300'000);
    // Only the line passed in changes; the document keeps its own copy with the large picture.
    // About 100,000 characters are counted back instead of 1,250,000, so the budget lands between
    // the two earlier values.
    big.imageUrl = QStringLiteral("data:image/jpeg;base64,") + QString(100'000, u'A');
    const qsizetype fromSmaller = cards::photoByteBudget(doc, big);
    EXPECT_GT(fromSmaller, 80'000);
    EXPECT_LT(fromSmaller, 300'000);
}

TEST(CashForm, LooksNamesAndTheOneRateOfCheckAndSave)
{
    CreditLine wallet = creditCard(QStringLiteral("w1"));
    wallet.type = CreditLineType::debitCard;
    wallet.cashWallet = true;
    // The look is worked out from the stored colour: this one reads as the standard green, another
    // becomes a custom look, and with no colour the theme decides.
    wallet.accentColor = QStringLiteral("#2b5b4a");
    wallet.transactions = {Transaction{}};
    wallet.transactions.edit(0, [&](auto& t) { t.id = QStringLiteral("t1"); });
    auto s = cards::initialCashForm(wallet, context());
    EXPECT_EQ(s.look, cards::CashLook::green());
    wallet.accentColor = QStringLiteral("#112233");
    EXPECT_EQ(cards::initialCashForm(wallet, context()).look, cards::CashLook::custom(QStringLiteral("#112233")));
    wallet.accentColor.reset();
    wallet.theme = CardTheme::clay;
    EXPECT_EQ(cards::initialCashForm(wallet, context()).look, cards::CashLook::ofTheme(CardTheme::clay));

    auto fresh = cards::initialCashForm(std::nullopt, context());
    EXPECT_EQ(fresh.look, cards::CashLook::green());
    EXPECT_TRUE(fresh.name.isEmpty() && fresh.balanceText.isEmpty());
    fresh.name = QStringLiteral("   ");
    const auto saved = cards::buildCashSave(fresh, context(), ids());
    ASSERT_TRUE(saved);
    // A blank name is replaced by a default one, the same that cashWalletName gives for this
    // state.
    EXPECT_EQ(saved->bankName, cards::cashWalletName(fresh));
    // An empty balance saves as 0 here, whereas the card form refuses it for a debit card.
    EXPECT_EQ(saved->totalLimit, 0);
    EXPECT_EQ(saved->accentColor, cards::kCashGreen);
    EXPECT_TRUE(saved->cashWallet.value_or(false));

    // The balance is read at the rate fixed when the sheet opened, by the check and by the save
    // alike, whatever the display rate is when Save is pressed.
    auto usd = cards::initialCashForm(std::nullopt, context(QStringLiteral("USD"), 1 / 16000.0, {{QStringLiteral("USD"), 16000}}));
    // The wallet has no currency of its own, so the typed amount is in the display currency and
    // has to be converted to rupiah.
    usd.currency.reset();
    usd.balanceText = QStringLiteral("100");
    // By the time of saving, the dollar has moved from 16,000 to 15,000 rupiah.
    const auto later = context(QStringLiteral("USD"), 1 / 15000.0, {{QStringLiteral("USD"), 15000}});
    ASSERT_TRUE(cards::canSaveCash(usd, later));
    const auto line = cards::buildCashSave(usd, later, ids());
    ASSERT_TRUE(line);
    // 100 dollars at the opening rate of 16,000; the later rate would give 1,500,000.
    EXPECT_DOUBLE_EQ(line->totalLimit, 1'600'000);
    usd.balanceText = QStringLiteral("62,500,000,000");  // 1e15 IDR at the sheet's rate, just within
    EXPECT_TRUE(cards::canSaveCash(usd, later));
    // One dollar more is 16,000 rupiah past the limit. At the later 15,000 it would be about
    // 9.4e14 and pass, so the refusal also shows which rate the check uses.
    usd.balanceText = QStringLiteral("62,500,000,001");
    EXPECT_FALSE(cards::canSaveCash(usd, later));
    EXPECT_FALSE(cards::buildCashSave(usd, later, ids()));

    // Editing keeps id, transactions, creation time and owner, and clears what a wallet lacks.
    auto edit = cards::initialCashForm(wallet, context());
    const auto kept = cards::buildCashSave(edit, context(), ids());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->id, QStringLiteral("w1"));
    EXPECT_EQ(kept->transactions.size(), 1);
    EXPECT_EQ(kept->createdAt, wallet.createdAt);
    // The name "Everyday" and the statement day 1 came with the credit card this wallet was made
    // from, so the save is what cleared them.
    EXPECT_TRUE(kept->productName.isEmpty());
    EXPECT_FALSE(kept->statementDay);
}

}  // namespace cardFormTest
