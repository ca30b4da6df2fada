#include "model/cards/CardForm.h"
#include "model/cards/CashForm.h"
#include "support/RecordPatchCases.h"

#include <gtest/gtest.h>

namespace cardFormSavesEditsTest {

using namespace pennrook;
using namespace pennrook::model;

namespace {

cards::CardFormContext context(const AppData& document)
{
    cards::CardFormContext c;
    auto rates = std::make_shared<pennrook::currency::FxRates>();
    rates->today = {{QStringLiteral("USD"), 16'000}, {QStringLiteral("SGD"), 12'000}};
    rates->todayDate = QStringLiteral("2025-03-10");
    c.rates = rates;
    c.now = QDateTime(QDate(2025, 3, 10), QTime(8, 15), Qt::UTC);
    c.document = document;
    return c;
}

std::function<QString()> ids()
{
    auto n = std::make_shared<int>(0);
    return [n] { return QStringLiteral("new-%1").arg(++*n); };
}

Transaction charge(const char* id, double amount)
{
    Transaction t;
    t.id = QString::fromLatin1(id);
    t.date = QStringLiteral("2025-03-01");
    t.description = QStringLiteral("Coffee");
    t.amount = amount;
    return t;
}

// A card filled in every field; variant 1 differs from variant 0 in each.
CreditLine filledLine(int v)
{
    const bool a = v == 0;
    CreditLine l;
    l.id = QStringLiteral("card");
    l.type = a ? CreditLineType::creditCard : CreditLineType::debitCard;
    l.bankName = a ? QStringLiteral("Harbor Bank") : QStringLiteral("Bay Bank");
    l.productName = a ? QStringLiteral("Everyday") : QStringLiteral("Platinum");
    l.last4 = a ? QStringLiteral("1234") : QStringLiteral("9876");
    l.expiry = a ? QStringLiteral("08/29") : QStringLiteral("11/30");
    l.totalLimit = a ? 20'000'000 : 35'000'000;
    l.sharedLimitGroupId = a ? QStringLiteral("gA") : QStringLiteral("gB");
    l.dueDay = a ? 15 : 20;
    l.statementDay = a ? 1 : 5;
    l.theme = a ? CardTheme::ink : CardTheme::clay;
    l.accentColor = a ? QStringLiteral("#112233") : QStringLiteral("#445566");
    l.imageUrl = a ? QStringLiteral("/api/card-art/a.jpg") : QStringLiteral("/api/card-art/b.jpg");
    l.transactions = {charge(a ? "t1" : "t2", a ? 50'000 : 75'000)};
    l.createdAt = a ? QStringLiteral("2024-01-01T00:00:00Z") : QStringLiteral("2024-06-01T00:00:00Z");
    PointsProgram p;
    p.enabled = a;
    p.pointsPerAmount = a ? 10'000 : 2'500;
    p.pointsAwarded = a ? 1 : 3;
    p.doubleCategories = QList<QString>{a ? QStringLiteral("food") : QStringLiteral("travel")};
    p.adjustment = a ? 0 : 5000;
    p.manualExpiryDate = a ? QStringLiteral("2025-12-31") : QStringLiteral("2026-06-30");
    p.manualExpiryAmount = a ? 100 : 400;
    p.rupiahPerPoint = a ? 1 : 12.5;
    l.pointsProgram = p;
    CashbackProgram c;
    c.enabled = a;
    c.ratePercent = a ? 5 : 1.5;
    c.minTransactionAmount = a ? 100'000 : 250'000;
    c.minMonthlySpend = a ? 1'000'000 : 3'000'000;
    c.monthlyCap = a ? 150'000 : 300'000;
    c.categories = QList<QString>{a ? QStringLiteral("groceries") : QStringLiteral("fuel")};
    c.onlineOnly = a;
    c.adjustment = a ? 0 : 70'000;
    l.cashbackProgram = c;
    l.annualFee = a ? 600'000 : 1'200'000;
    l.annualFeeDueMonth = a ? 3 : 9;
    l.annualFeeDueDay = a ? 10 : 25;
    l.annualFeeWaiverThreshold = a ? 50'000'000 : 80'000'000;
    l.annualFeeWaiverPeriodStart = a ? QStringLiteral("2025-01-01") : QStringLiteral("2025-07-01");
    l.paidPeriods = QList<QString>{a ? QStringLiteral("2024") : QStringLiteral("2025")};
    l.milesPrograms = QList<CardMilesProgram>{{a ? QStringLiteral("m1") : QStringLiteral("m2"),
                                               a ? QStringLiteral("krisflyer") : QStringLiteral("asiamiles"), a ? 1.0 : 2.0}};
    l.ownerAccountId = a ? 7 : 8;
    l.billedAfterDays = a ? 3 : 5;
    l.billedOnStatement = a;
    l.cashWallet = !a;
    l.currency = a ? QStringLiteral("USD") : QStringLiteral("SGD");
    l.currencyLimit = a ? 1250 : 2900;
    return l;
}

// The document around the record under test: both limit groups the fixtures name, each used by a
// line of its own, so a shared line's group stays choosable whatever the record holds.
AppData documentHolding(const std::optional<CreditLine>& record)
{
    AppData d;
    d.sharedLimitGroups = {SharedLimitGroup{QStringLiteral("gA"), QStringLiteral("Harbor"), 20'000'000, std::nullopt},
                           SharedLimitGroup{QStringLiteral("gB"), QStringLiteral("Bay"), 35'000'000, std::nullopt}};
    for (const int v : {0, 1}) {
        CreditLine other = filledLine(v);
        other.id = QStringLiteral("other-%1").arg(v);
        d.creditLines.append(other);
    }
    if (record) d.creditLines.append(*record);
    return d;
}

std::expected<CreditLine, SaveOverRecordError> recordIn(const SaveOverRecord& saved, const QString& id)
{
    if (!saved) return std::unexpected(saved.error());
    for (const CreditLine& l : saved->creditLines)
        if (l.id == id) return l;
    ADD_FAILURE() << "the saved document lacks " << id.toStdString();
    return CreditLine{};
}

// The card form opened on `opened` (when the document held it), edited by `edit` or not, saved
// over a document that holds `inDocument` now.
SaveOverRecord saveCardForm(const CreditLine& opened, const std::optional<CreditLine>& inDocument,
                            const std::function<void(cards::CardFormState&)>& edit)
{
    const auto opening = cards::initialCardForm(opened, opened.type, false, context(documentHolding(opened)));
    cards::CardFormState state = opening;
    if (edit) edit(state);
    const AppData now = documentHolding(inDocument);
    const auto save = cards::buildCardSave(opening, state, context(now), ids());
    if (!save) {
        ADD_FAILURE() << "the form did not save";
        return now;
    }
    return cards::applyCardSave(now, *save);
}

SaveOverRecord saveCashForm(const CreditLine& opened, const std::optional<CreditLine>& inDocument,
                            const std::function<void(cards::CashFormState&)>& edit)
{
    const auto opening = cards::initialCashForm(opened, context(documentHolding(opened)));
    cards::CashFormState state = opening;
    if (edit) edit(state);
    const AppData now = documentHolding(inDocument);
    const auto ctx = context(now);
    const auto wallet = cards::buildCashSave(state, ctx, ids());
    if (!wallet) {
        ADD_FAILURE() << "the form did not save";
        return now;
    }
    return cards::applyCashSave(now, *wallet, cards::buildCashSave(opening, ctx, ids()).value_or(opened));
}

}  // namespace

// The card form, opened on a card; meanwhile any one field of the card changed in the document (a
// sync, the rewards page, the tray's quick entry). Saving it keeps that field and changes only what
// the user edited, whichever form edit that is.
TEST(CardFormSavesEdits, OnlyTheUsersEditOverEveryFieldChangedMeanwhile)
{
    struct Edit {
        const char* name;
        std::function<void(cards::CardFormState&)> onForm;
        std::function<void(CreditLine&)> onRecord;
    };
    const Edit edits[] = {
        {"bank name", [](cards::CardFormState& s) { s.bankName = QStringLiteral("Edited Bank"); },
         [](CreditLine& l) { l.bankName = QStringLiteral("Edited Bank"); }},
        {"points per amount", [](cards::CardFormState& s) { s.pointsPerAmountText = QStringLiteral("20,000"); },
         [](CreditLine& l) {
             if (l.pointsProgram) l.pointsProgram->pointsPerAmount = 20'000;
         }},
        // A list the form edits: the category the user adds joins those the document holds.
        {"a doubled category added", [](cards::CardFormState& s) { s.doubleCategories.insert(QStringLiteral("dining")); },
         [](CreditLine& l) {
             if (!l.pointsProgram) return;
             QList<QString> categories = l.pointsProgram->doubleCategories.value_or(QList<QString>{});
             if (!categories.contains(QStringLiteral("dining"))) categories.append(QStringLiteral("dining"));
             l.pointsProgram->doubleCategories = categories;
         }},
    };
    // The fixture's card earns points: the programme row is what the edit changes.
    CreditLine opened = filledLine(0);
    opened.pointsProgram->enabled = true;
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        testsupport::FormSaveCheck<CreditLine> check{
            .opened = opened,
            .other = filledLine(1),
            .save = [&](const CreditLine& inDocument, bool withEdit) {
                return recordIn(saveCardForm(opened, inDocument, withEdit ? e.onForm : nullptr), opened.id);
            },
            .edit = e.onRecord,
        };
        testsupport::expectSavesOnlyTheEdit(check);
    }
}

// The four settings of the rewards page, set while the card's form was open, survive its save
// unchanged, and the save changes nothing else either.
TEST(CardFormSavesEdits, AnUnchangedSaveKeepsTheRewardsSettingsSetMeanwhile)
{
    CreditLine opened = filledLine(0);
    opened.pointsProgram->adjustment.reset();
    opened.pointsProgram->rupiahPerPoint.reset();
    opened.cashbackProgram->adjustment.reset();
    opened.milesPrograms.reset();
    CreditLine meanwhile = opened;
    meanwhile.pointsProgram->adjustment = 5000;
    meanwhile.cashbackProgram->adjustment = 70'000;
    meanwhile.milesPrograms = QList<CardMilesProgram>{{QStringLiteral("m"), QStringLiteral("krisflyer"), 1}};
    meanwhile.pointsProgram->rupiahPerPoint = 12.5;
    const auto saved = recordIn(saveCardForm(opened, meanwhile, nullptr), opened.id);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, meanwhile);
}

TEST(CardFormSavesEdits, TheCashWalletFormToo)
{
    // The variant that is a cash wallet, without the card's fields a wallet's save always clears.
    CreditLine opened = filledLine(1);
    const QStringList cardOnly{"productName", "last4", "expiry", "sharedLimitGroupId", "statementDay",
                               "pointsProgram", "cashbackProgram", "annualFee", "annualFeeDueMonth", "annualFeeDueDay",
                               "annualFeeWaiverThreshold", "annualFeeWaiverPeriodStart", "milesPrograms",
                               "billedAfterDays", "billedOnStatement"};
    opened = cards::applyCashSave(documentHolding(opened), opened, opened)->creditLines.last();
    for (const QString& row : cardOnly) EXPECT_TRUE(testsupport::rowsAlike(opened, CreditLine{}).contains(row)) << row.toStdString();
    testsupport::FormSaveCheck<CreditLine> check{
        .opened = opened,
        .other = filledLine(0),
        .save = [&](const CreditLine& inDocument, bool withEdit) {
            const auto edit = [](cards::CashFormState& s) { s.name = QStringLiteral("Pocket"); };
            return recordIn(saveCashForm(opened, inDocument, withEdit ? std::function(edit) : nullptr), opened.id);
        },
        .edit = [](CreditLine& l) { l.bankName = QStringLiteral("Pocket"); },
        .fixed = QStringList{QStringLiteral("id")} + cardOnly,
    };
    testsupport::expectSavesOnlyTheEdit(check);
}

// A card or wallet deleted while its form was open (here, or by a partner's sync) is not brought
// back: the save stores nothing and says why.
TEST(CardFormSavesEdits, ARecordDeletedMeanwhileIsNotBroughtBack)
{
    struct Case {
        const char* name;
        SaveOverRecord saved;
    };
    const Case cases[] = {
        {"card", saveCardForm(filledLine(0), std::nullopt,
                              [](cards::CardFormState& s) { s.bankName = QStringLiteral("Edited"); })},
        {"card unchanged", saveCardForm(filledLine(0), std::nullopt, nullptr)},
        {"cash wallet",
         saveCashForm(filledLine(1), std::nullopt, [](cards::CashFormState& s) { s.name = QStringLiteral("Pocket"); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.saved.has_value());
        EXPECT_EQ(c.saved.error(), SaveOverRecordError::recordDeleted);
    }
}

}  // namespace cardFormSavesEditsTest
