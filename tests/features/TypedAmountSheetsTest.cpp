// Typing into the amount field of every sheet, key by key as a user does: each field keeps what was
// typed instead of reading part of it, and the sheet says why it cannot save.

#include "features/FeaturesTestSupport.h"

#include "features/cards/CardFormSheet.h"
#include "features/cards/CardLimitSheet.h"
#include "features/cards/CardTotalSheet.h"
#include "features/cards/CardTransactionFormSheet.h"
#include "features/cards/DebitTransferSheet.h"
#include "features/currency/ExchangeRateSheet.h"
#include "features/spending/SpendingEntryFormSheet.h"
#include "model/TestDocuments.h"
#include "ui/entry/EntryHints.h"
#include "locale/AmountDisplayStore.h"
#include "locale/NumberText.h"

#include <QtWidgets/QLineEdit>

#include <functional>

namespace typedAmountSheetsTest {

using namespace featuretest;
using model::CreditLine;
using model::CreditLineType;

namespace {

// Fixture with one credit card and two debit cards in a rupiah document. The transfer sheet needs
// two debit lines to move money between, and the other sheets take the line that suits them.
class TypedAmountSheets : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        // Set before any sheet is built: the currency decides whether decimals are allowed, and
        // the store is shared by the whole process, so another test may have left a different one.
        locale::AmountDisplayStore::shared().setCurrencyCode(QStringLiteral("IDR"));
        model::AppData d = model::AppData::empty();
        d.creditLines = {visa, bank, cash};
        install(d);
    }
    // Points at the fixture's own area context and store without owning them, so a sheet built
    // from it must be gone before the fixture is.
    features::CurrencyViewContext context()
    {
        features::CurrencyViewContext c;
        c.app = &areaContext();
        c.store = &store();
        return c;
    }

    // The lines are built with the fixture object, before SetUp runs, so SetUp can put them in the
    // document and the tests can pass the same values to the sheets.
    const CreditLine visa = testdocs::line(QStringLiteral("visa"), CreditLineType::creditCard, 10'000'000);
    const CreditLine bank = testdocs::line(QStringLiteral("bank"), CreditLineType::debitCard, 5'000'000);
    const CreditLine cash = testdocs::line(QStringLiteral("cash"), CreditLineType::debitCard, 100'000);
};

// Accepts a name given to the line edit itself or to a widget around it, in which case a line edit
// inside is used. Gives null when neither is found.
QLineEdit* lineEditNamed(QWidget* sheet, const char* name)
{
    QWidget* w = sheet->findChild<QWidget*>(QLatin1String(name));
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit;
    return w ? w->findChild<QLineEdit*>() : nullptr;
}

// The sheet's line under its fields; empty while hidden.
QString issueShown(QWidget* sheet)
{
    // isHidden asks whether the line itself was hidden, so the answer does not depend on whether
    // the windows around it are on screen.
    const auto* line = sheet->findChild<ui::EntryIssueLine*>(QStringLiteral("amountIssue"));
    return line && !line->isHidden() ? line->text() : QString();
}

// Clearing first makes each sample start from an empty field; otherwise it would be appended to
// the one before.
void retype(QLineEdit* field, const QString& text)
{
    field->clear();
    field->setFocus();
    // One key at a time, so whatever the field does to its text after each character has its
    // chance to spoil the input.
    QTest::keyClicks(field, text);
    QCoreApplication::processEvents();
}

}  // namespace

TEST_F(TypedAmountSheets, EveryAmountFieldKeepsWhatWasTypedAndSaysWhy)
{
    const QString negative = locale::amountIssueText(locale::AmountIssue::negative);
    // The text depends on the rule as well as on the issue, so the expected wording is made with
    // the rule for zero decimals.
    const QString noDecimals = locale::amountIssueText(locale::AmountIssue::decimals, locale::AmountRule::nonNegative(0));
    struct Sheet {
        const char* name;
        // Makes a new sheet on the heap at each call; the loop below takes ownership.
        std::function<ui::EntrySheet*()> open;
        const char* field;
        // False for the balance sheet, which works on signed money and so must take a minus sign.
        bool refusesNegative;
        bool wholeUnits;  // rupiah: no decimals
        // False for the exchange rate, whose field leaves plain digits as they were typed.
        bool groupsAsTyped = true;
    };
    const Sheet sheets[] = {
        {"card transaction",
         [&] { return new features::CardTransactionFormSheet(context(), visa, std::nullopt, false, std::nullopt); },
         "amountField", true, true},
        {"spending entry", [&] { return features::spending::makeEntryForm(nullptr, areaContext(), {}); }, "amountField", true, true},
        {"transfer",
         [&] {
             return new features::DebitTransferSheet(context(), {bank, cash}, QStringLiteral("bank"), std::nullopt, std::nullopt);
         },
         "amountField", true, true},
        {"limit", [&] { return new features::CardLimitSheet(context(), visa, 0, 10'000'000, std::nullopt, 1, std::nullopt, std::nullopt); },
         "totalLimitRow", true, true},
        {"balance",
         [&] {
             return new features::CardTotalSheet(QStringLiteral("Balance"), QString(), QString(), QString(), 5'000'000,
                                                 model::cards::TotalKind::signedMoney, std::nullopt, bank,
                                                 [](double) -> QCoro::Task<app::RecordSaveResult> { co_return app::RecordSaveResult{true, std::nullopt}; });
         },
         "totalField", false, true},
        {"card form", [&] { return new features::CardFormSheet(areaContext(), std::nullopt, CreditLineType::creditCard); }, "limit",
         true, true},
        {"cash wallet form", [&] { return new features::CashFormSheet(areaContext(), std::nullopt); }, "balance", true, true},
        {"own exchange rate",
         [&] {
             auto* sheet = new features::ExchangeRateSheet(context(), QStringLiteral("USD"));
             // Switched on before the sheet is handed to the loop, which looks for the rate field
             // right away.
             sheet->setOwnRate(true);
             return sheet;
         },
         "rateRow", true, false, false},
    };
    for (const Sheet& s : sheets) {
        // Adds the sheet's name to a failure message, since the same checks run for all rows of
        // the table.
        SCOPED_TRACE(s.name);
        // Owned per round, so one sheet is destroyed before the next row opens its own.
        std::unique_ptr<ui::EntrySheet> sheet(s.open());
        ASSERT_TRUE(sheet);
        sheet->show();
        QCoreApplication::processEvents();
        QLineEdit* field = lineEditNamed(sheet.get(), s.field);
        ASSERT_TRUE(field);

        // Dots can group thousands or mark decimals, and this text fits neither reading.
        retype(field, QStringLiteral("1.2.3"));
        EXPECT_EQ(field->text(), QStringLiteral("1.2.3"));  // never "1.23"
        // The grouping text takes the field's own rule: zero decimals for rupiah and two for the
        // exchange rate.
        EXPECT_EQ(issueShown(sheet.get()), locale::amountIssueText(locale::AmountIssue::grouping,
                                                                   locale::AmountRule::nonNegative(s.wholeUnits ? 0 : 2)));
        EXPECT_FALSE(sheet->canSave());

        retype(field, QStringLiteral("1e309"));
        EXPECT_EQ(field->text(), QStringLiteral("1e309"));  // never "1,309"
        // Checks just that some reason is shown, without fixing which one.
        EXPECT_FALSE(issueShown(sheet.get()).isEmpty());
        EXPECT_FALSE(sheet->canSave());

        // Here the dots do group thousands, so the text is valid and must stay as typed, not be
        // rewritten with commas.
        retype(field, QStringLiteral("1.250.000"));
        EXPECT_EQ(field->text(), QStringLiteral("1.250.000"));
        EXPECT_EQ(issueShown(sheet.get()), QString());

        retype(field, QStringLiteral("1250000"));
        EXPECT_EQ(field->text(), s.groupsAsTyped ? QStringLiteral("1,250,000") : QStringLiteral("1250000"));
        EXPECT_EQ(issueShown(sheet.get()), QString());

        // One dot with a single digit after it reads as a decimal. The rupiah fields refuse it,
        // and the exchange rate accepts it.
        retype(field, QStringLiteral("1.5"));
        EXPECT_EQ(issueShown(sheet.get()), s.wholeUnits ? noDecimals : QString());

        retype(field, QStringLiteral("-10"));
        EXPECT_EQ(issueShown(sheet.get()), s.refusesNegative ? negative : QString());
        // Saving is checked just where the minus is refused; for the balance sheet the test
        // demands no more than that no issue is shown.
        if (s.refusesNegative) {
            EXPECT_FALSE(sheet->canSave());
        }

        retype(field, QStringLiteral("2,000,000,000,000,000"));
        EXPECT_FALSE(issueShown(sheet.get()).isEmpty());  // too large, said before Save
        EXPECT_FALSE(sheet->canSave());
    }
}

}  // namespace typedAmountSheetsTest
