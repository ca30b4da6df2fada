/*
 * Tests the card inspector and the sheets and wallet page around it: figures, statement marks, the
 * transaction history, and moving or paying money. A test puts a document of made-up cards into
 * the store, opens an inspector or a sheet on it, acts through its methods or widgets, and reads
 * the result back from the store. Amounts follow one sign rule throughout: a charge or money going
 * out is positive, a payment or money coming in is negative. Most history dates are counted from
 * today, since the inspector works with the current date. Tests that change shared rates, settings
 * or the language put them back through a scope guard.
 */
#include "CardSheetTestSupport.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "features/cards/CardInspector.h"
#include "features/cards/CardLimitSheet.h"
#include "features/cards/WalletPage.h"
#include "features/cards/CardTotalSheet.h"
#include "features/cards/DebitTransferSheet.h"
#include "features/cards/PayEarlySheet.h"
#include "features/cards/SecureCardDetailsSheet.h"
#include "features/cards/StatementImportSheet.h"
#include "ui/page/WalletRows.h"
#include "model/calendar/Clock.h"
#include "model/cards/StatementPayments.h"
#include "platform/UserDefaults.h"
#include "store/prices/PriceService.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/History.h"
#include "ui/controls/KitButton.h"
#include "ui/controls/KitLabel.h"
#include "ui/entry/EntryRows.h"
#include "ui/PlainText.h"
#include "locale/AmountDisplayStore.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include <QtCore/QScopeGuard>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace cardInspectorTest {

using namespace apptest;
using namespace pennrook;
using model::CreditLine;
using model::CreditLineType;
using model::Transaction;
namespace cards = pennrook::model::cards;

namespace {

// The day n days before today, as the document writes its days; 0 is today. Counting from the
// current date keeps the tests true on whichever day they run.
QString daysAgo(int n) { return model::calendar::dayKey(QDate::currentDate().addDays(-n)); }

// The default makes an uncategorized charge without a description. The creation time is 08:00 on
// the same day for each of them, so charges of one day tie on it and a test should not count on
// their order.
Transaction charge(const QString& id, const QString& date, double amount, std::optional<QString> category = std::nullopt,
                   const QString& description = {})
{
    Transaction t;
    t.id = id;
    t.date = date;
    t.createdAt = date + QStringLiteral("T08:00:00Z");
    t.amount = amount;
    t.category = std::move(category);
    t.description = description;
    return t;
}

// The id doubles as the product name, so line("visa", ...) reads as "Bank visa" in titles and
// descriptions. With billedAfterDays at 3, a charge three days old is already billed and one two
// days old is not.
CreditLine line(const char* id, CreditLineType type, double limit, QList<Transaction> transactions = {})
{
    CreditLine l;
    l.id = QLatin1String(id);
    l.type = type;
    l.bankName = QStringLiteral("Bank");
    l.productName = QLatin1String(id);
    l.totalLimit = limit;
    l.dueDay = 15;
    l.billedAfterDays = 3;
    l.createdAt = QStringLiteral("2024-01-01T00:00:00Z");
    l.transactions = model::TransactionList(std::move(transactions));
    return l;
}

// Ann's document, with the inspector's rates of the test's own.
class CardInspectorTest : public CardSheetTest {
protected:
    // Hides the base version and points it at the fixture's own rates, so a test can set rates for
    // inspectors and sheets without touching the shared ones. Operations of the model still read
    // the shared rates, which is why the tests that move foreign money set both.
    features::CurrencyViewContext context()
    {
        features::CurrencyViewContext c = CardSheetTest::context();
        c.fxContext = &fx;
        return c;
    }
    // The inspector starts from the line as the document has it now, so the cards must have been
    // put into the store first.
    std::unique_ptr<features::CardInspector> inspect(const QString& id)
    {
        return std::make_unique<features::CardInspector>(context(), stored(id));
    }
    // Waits for a change started without being awaited (a confirmation, mark paid) to reach the document.
    bool settles(const std::function<bool()>& done) { return QTest::qWaitFor(done, 15000); }

    // Contexts hold a pointer to it, so it has to outlive the inspectors and sheets, which are
    // locals of the tests.
    currency::FxContext fx;
};

}  // namespace

// The points row reads as many points as the card gives per amount: "1 pt", "2 pts", and in
// Russian the form its rules choose for the number, never a label.
TEST_F(CardInspectorTest, ThePointsRowWritesThePointsPerAmountInTheirNumber)
{
    // Stores the card anew for the given number of points, opens a fresh inspector and finds the
    // row by its title in the current language, so the same helper works after the switch to
    // Russian. If no row matches, the empty text fails the comparisons.
    const auto subtitle = [&](double awarded) {
        CreditLine card = line("points", CreditLineType::creditCard, 10'000'000);
        model::PointsProgram program;
        program.enabled = true;
        program.pointsPerAmount = 1000;
        program.pointsAwarded = awarded;
        card.pointsProgram = program;
        put({card});
        const auto inspector = inspect(QStringLiteral("points"));
        for (const auto* row : inspector->findChildren<features::WalletDetailRow*>())
            if (row->content().title == locale::localize(u"cards.pointsLabel")) return row->content().subtitle;
        return QString();
    };
    const QString perAmount = currency::formatMoney(1000);
    EXPECT_EQ(subtitle(1), QStringLiteral("1 pt / ") + perAmount);
    EXPECT_EQ(subtitle(2), QStringLiteral("2 pts / ") + perAmount);
    auto& language = locale::LanguageStore::shared();
    language.setLanguage(locale::AppLanguage::ru);
    // Set up right after the switch, so English comes back even when a check ends the test early;
    // the language is shared by the whole process.
    const auto english = qScopeGuard([&] { language.setLanguage(locale::AppLanguage::en); });
    // Russian goes by the last digits: 21 takes the singular form like 1, while 5 takes the
    // genitive plural. A rule that only told 1 from the rest would get 21 wrong.
    EXPECT_TRUE(subtitle(21).startsWith(QStringLiteral("21 балл за"))) << subtitle(21).toStdString();
    EXPECT_TRUE(subtitle(5).startsWith(QStringLiteral("5 баллов за"))) << subtitle(5).toStdString();
}

TEST_F(CardInspectorTest, UnbilledChargesStartTheDayAfterTheCutOff)
{
    // The cut-off is three days back. The charge of that day is billed and the one from two days
    // ago is not, so 250,000 is unbilled. Yesterday's payment of 50,000 lowers what is in use but
    // not the unbilled figure.
    put({line("visa", CreditLineType::creditCard, 10'000'000,
              {charge("onCutoff", daysAgo(3), 100'000), charge("after", daysAgo(2), 250'000), charge("pay", daysAgo(1), -50'000)})});
    auto inspector = inspect(QStringLiteral("visa"));
    EXPECT_DOUBLE_EQ(inspector->unbilledAmount(), 250'000);
    auto* unbilled = inspector->findChild<ui::KitLabel*>(QStringLiteral("unbilledLine"));
    ASSERT_TRUE(unbilled);
    EXPECT_EQ(unbilled->text(), QStringLiteral("Unbilled · 250,000"));
    // 100,000 billed and 250,000 unbilled, less 50,000 paid: 300,000 of 10,000,000.
    EXPECT_EQ(inspector->findChild<ui::KitLabel*>(QStringLiteral("limitPercent"))->text(), QStringLiteral("3% used"));
}

// A statement with money owed opens the pay-early sheet; with nothing owed the mark is set at once,
// and the paid pill asks before taking it back.
TEST_F(CardInspectorTest, MarkPaidPaysEarlyOrMarksTheStatement)
{
    // The charge from 2024 lies far behind the last cut-off, so the first card has a statement
    // balance on whatever day the test runs; the second has no transactions and owes nothing.
    put({line("owing", CreditLineType::creditCard, 10'000'000, {charge("c", "2024-03-01", 400'000)}),
         line("clear", CreditLineType::creditCard, 10'000'000)});
    auto owing = inspect(QStringLiteral("owing"));
    ASSERT_GT(owing->statementBalance(), 0);
    owing->markPaidThisMonth();
    EXPECT_TRUE(owing->showsPayEarly());
    // Opening the sheet alone marks nothing; the period is still unset until a payment is saved.
    EXPECT_FALSE(stored(QStringLiteral("owing")).paidPeriods);

    auto clear = inspect(QStringLiteral("clear"));
    // Worked out before the mark is set, so the test looks for the very period that was current
    // when it pressed the button.
    const QString key = model::statementKey(stored(QStringLiteral("clear")));
    clear->markPaidThisMonth();
    EXPECT_FALSE(clear->showsPayEarly());
    // The mark is written without being awaited, so the document is polled. An unset list of
    // periods is read as an empty one.
    ASSERT_TRUE(settles([&] { return stored(QStringLiteral("clear")).paidPeriods.value_or(QList<QString>{}).contains(key); }));
    EXPECT_TRUE(clear->dueState().paid);
    EXPECT_FALSE(clear->findChild<QWidget*>(QStringLiteral("markPaidButton")));

    // Asking only opens the confirmation. The mark is taken back when its confirm button is
    // clicked, again without being awaited.
    clear->askMarkUnpaid();
    ASSERT_TRUE(clear->confirmation());
    EXPECT_EQ(clear->confirmation()->text(), QStringLiteral("Only the paid badge changes. A payment you recorded stays in the history."));
    clear->confirmation()->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
    ASSERT_TRUE(settles([&] { return !stored(QStringLiteral("clear")).paidPeriods.value_or(QList<QString>{}).contains(key); }));
    EXPECT_FALSE(clear->dueState().paid);
}

// An installment plan puts its later months on the card already: the history opens on this
// month's charges, not on the plan's last month, and the later months stay a step away.
TEST_F(CardInspectorTest, HistoryOpensOnThisMonthBeforeInstallmentsToCome)
{
    const QDate today = QDate::currentDate();
    const QString now = today.toString(QStringLiteral("yyyy-MM"));
    const QString later = today.addMonths(2).toString(QStringLiteral("yyyy-MM"));
    put({line("visa", CreditLineType::creditCard, 10'000'000,
              {charge("coffee", model::calendar::dayKey(today), 35'000, QStringLiteral("foods_groceries"), QStringLiteral("Coffee")),
               charge("laptop-3", later + QStringLiteral("-05"), 1'500'000, std::nullopt, QStringLiteral("Laptop 3/3"))})});
    auto inspector = inspect(QStringLiteral("visa"));
    // Only months with charges are listed, newest first. The month between these two has none and
    // is absent, so one step forward leads straight from now to the month two ahead.
    EXPECT_EQ(inspector->historyMonths(), (QStringList{later, now}));
    EXPECT_EQ(inspector->selectedHistoryMonth(), now);
    const auto* history = inspector->historyModel();
    ASSERT_EQ(history->rowCount(), 2);  // a heading and the coffee
    EXPECT_EQ(history->transaction(1)->id, QStringLiteral("coffee"));
    EXPECT_TRUE(inspector->canStepForward());
    inspector->stepForward();
    EXPECT_EQ(inspector->selectedHistoryMonth(), later);
}

TEST_F(CardInspectorTest, HistoryMonthsStepsSearchAndGroups)
{
    // The variable names are only labels: they stand for one month and three months before today.
    const QString may = QDate::currentDate().addMonths(-1).toString(QStringLiteral("yyyy-MM"));
    const QString march = QDate::currentDate().addMonths(-3).toString(QStringLiteral("yyyy-MM"));
    put({line("visa", CreditLineType::creditCard, 10'000'000,
              {charge("shop", may + QStringLiteral("-10"), 35'000, QStringLiteral("foods_groceries"), QStringLiteral("Coffee Shop")),
               charge("beans", may + QStringLiteral("-11"), 9'000'000, std::nullopt, QStringLiteral("Beans")),
               charge("train", march + QStringLiteral("-02"), 20'000, QStringLiteral("transportation"), QStringLiteral("Train"))})});
    auto inspector = inspect(QStringLiteral("visa"));
    EXPECT_EQ(inspector->historyMonths(), (QStringList{may, march}));
    // With no charge in the current month, the history opens on the newest month that has one.
    EXPECT_EQ(inspector->selectedHistoryMonth(), may);
    EXPECT_TRUE(inspector->canStepBack());
    // Forward means towards newer months, and the history is already on the newest.
    EXPECT_FALSE(inspector->canStepForward());
    inspector->stepBack();
    EXPECT_EQ(inspector->selectedHistoryMonth(), march);
    EXPECT_FALSE(inspector->canStepBack());
    inspector->stepForward();
    EXPECT_EQ(inspector->selectedHistoryMonth(), may);

    // All time is not a place in the list of months, so there is no step in either direction. It
    // also lets the search below look through both months.
    inspector->setMonth(cards::kAllTime);
    EXPECT_FALSE(inspector->canStepBack() || inspector->canStepForward());
    inspector->toggleSearch();
    // The spaces around the word are ignored, and so is its case: "coffee" finds "Coffee Shop".
    inspector->setSearch(QStringLiteral(" coffee "));
    const auto* history = inspector->historyModel();
    ASSERT_EQ(history->rowCount(), 2);  // a heading and the shop
    EXPECT_EQ(history->transaction(1)->id, QStringLiteral("shop"));
    inspector->setSearch(QStringLiteral("zzz"));
    EXPECT_EQ(inspector->emptyText(), QStringLiteral("No transactions match your search."));
    inspector->clearSearch();
    EXPECT_TRUE(inspector->isSearching());  // a filled field is only emptied
    inspector->clearSearch();
    EXPECT_FALSE(inspector->isSearching());

    // The period was changed above and the menu is still unmarked, so the mark stands for the view
    // options and not for the month.
    EXPECT_FALSE(inspector->viewOptionsMarked());
    inspector->setGrouping(model::HistoryGrouping::category);
    EXPECT_TRUE(inspector->viewOptionsMarked());
    const auto& groups = history->groups();
    // One group each for groceries, transport and the uncategorized charge. With 9,000,000 the
    // last would lead if groups went by their sums alone, so its place at the end is a rule of its
    // own.
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups.last().id, QString());  // the largest sum, still last
    EXPECT_EQ(groups.last().title, QStringLiteral("Uncategorized"));
}

// Right to left, a day's heading starts at the right edge, where its rows start, and its total
// sits at the left.
TEST_F(CardInspectorTest, ADaysHeadingStartsAtTheLeadingEdgeRightToLeft)
{
    put({line("visa", CreditLineType::creditCard, 10'000'000,
              {charge("shop", daysAgo(0), 35'000, QStringLiteral("foods_groceries"), QStringLiteral("Coffee Shop"))})});
    auto inspector = inspect(QStringLiteral("visa"));
    inspector->setLayoutDirection(Qt::RightToLeft);
    inspector->resize(640, 720);
    inspector->show();
    // Lets the layout and the list settle, or the heading's rectangle below would be out of date.
    QCoreApplication::processEvents();
    auto* list = inspector->findChild<QListView*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(inspector->historyModel()->kind(0), features::CardHistoryModel::Kind::heading);
    const QRect heading = list->visualRect(list->model()->index(0, 0));
    QImage image(heading.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Draws just the heading's strip of the list into the white image. DrawChildren leaves out the
    // window background, so the white fill stays as the paper that ink is measured against.
    list->viewport()->render(&image, QPoint(), QRegion(heading), QWidget::DrawChildren);
    const QRgb paper = qRgb(255, 255, 255);
    // Stays at -1 when nothing dark was drawn, which the check after the loop catches. Columns are
    // read from left to right, so the last match is the rightmost one.
    int rightmostInk = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < qGray(paper) - 80) rightmostInk = x;
    ASSERT_GE(rightmostInk, 0);
    EXPECT_GE(rightmostInk, image.width() - 12) << "the title ends at the row's right edge";
}

TEST_F(CardInspectorTest, ALongDayShowsSixtyRowsAndShowAll)
{
    QList<Transaction> day;
    for (int i = 0; i < 61; ++i) day.append(charge(QStringLiteral("t%1").arg(i), daysAgo(0), 1'000, QStringLiteral("foods_groceries")));
    put({line("visa", CreditLineType::creditCard, 10'000'000, day)});
    auto inspector = inspect(QStringLiteral("visa"));
    const auto* history = inspector->historyModel();
    // One heading, 60 charges and the row that offers the rest make 62.
    ASSERT_EQ(history->rowCount(), 62);  // heading, 60 rows, show all
    const QModelIndex showAll = history->index(61);
    EXPECT_EQ(showAll.data(features::CardHistoryModel::KindRole).toInt(), int(features::CardHistoryModel::Kind::showAll));
    EXPECT_EQ(showAll.data().toString(), QStringLiteral("Show all (61)"));
    // The total covers the whole day, 61 times 1,000, and not just the 60 charges listed.
    EXPECT_TRUE(history->headingTotal(0).contains(QStringLiteral("61,000")));
    inspector->expandGroup(history->groupId(0));
    // Opening the group swaps the last row for the 61st charge, so the count stays at 62. The kind
    // of the last row is what tells the two states apart.
    EXPECT_EQ(history->rowCount(), 62);  // heading and all 61
    EXPECT_EQ(history->kind(61), features::CardHistoryModel::Kind::row);
}

// An edit of a description keeps the history's headings, totals and rows and redraws the edited
// row alone; an edit of what a figure reads (an amount, a day) lists the history anew.
TEST_F(CardInspectorTest, AnEditKeepsTheHistoryUnlessItTouchesAFigure)
{
    const QString today = daysAgo(0);
    put({line("visa", CreditLineType::creditCard, 10'000'000,
              {charge("shop", today, 35'000, QStringLiteral("foods_groceries"), QStringLiteral("Coffee Shop")),
               charge("beans", today, 9'000, std::nullopt, QStringLiteral("Beans"))}),
         line("amex", CreditLineType::creditCard, 5'000'000, {charge("tea", today, 12'000, std::nullopt, QStringLiteral("Tea"))})});
    auto inspector = inspect(QStringLiteral("visa"));
    inspector->resize(640, 720);
    inspector->show();
    QCoreApplication::processEvents();
    const auto* history = inspector->historyModel();
    ASSERT_EQ(history->rowCount(), 3);  // today's heading and its two rows
    // Both charges have the same creation time, so the test looks up which row holds the beans
    // instead of assuming an order.
    const int beansRow = history->transaction(1)->id == QStringLiteral("beans") ? 1 : 2;
    const QString total = history->headingTotal(0);
    // Finds the transaction by its id in a copy of the document's lines, changes it there and
    // stores all the lines again. The events are processed afterwards so that the inspector has
    // taken up the change before the checks.
    const auto editOf = [&](const QString& id, const std::function<void(Transaction&)>& change) {
        QList<CreditLine> lines = store().state()->creditLines;
        for (CreditLine& l : lines)
            for (qsizetype i = 0; i < l.transactions.size(); ++i)
                if (l.transactions.at(i).id == id) l.transactions.edit(i, change);
        put(lines);
        QCoreApplication::processEvents();
    };
    const auto edit = [&](const std::function<void(Transaction&)>& change) { editOf(QStringLiteral("beans"), change); };

    // listings() counts how often the history was listed anew, so an unchanged number proves that
    // an edit was handled in place.
    const int listings = history->listings();
    QSignalSpy changed(history, &QAbstractItemModel::dataChanged);
    editOf(QStringLiteral("tea"), [](Transaction& t) { t.description = QStringLiteral("Green Tea"); });
    EXPECT_EQ(history->listings(), listings);
    EXPECT_TRUE(changed.isEmpty()) << "another card's description redraws nothing";
    edit([](Transaction& t) { t.description = QStringLiteral("Coffee Beans"); });
    EXPECT_EQ(history->listings(), listings);
    ASSERT_EQ(changed.size(), 1);
    // The signal carries the first and last changed index; both being the beans' row means that no
    // neighbour was redrawn.
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), beansRow);
    EXPECT_EQ(changed.first().at(1).toModelIndex().row(), beansRow);
    EXPECT_TRUE(history->index(beansRow).data().toString().startsWith(QStringLiteral("Coffee Beans")));
    EXPECT_EQ(history->headingTotal(0), total);

    edit([](Transaction& t) { t.amount = 19'000; });
    EXPECT_EQ(history->listings(), listings + 1);
    EXPECT_NE(history->headingTotal(0), total);
    // 35,000 for the shop and the new 19,000 for the beans; before the edit the heading stood at
    // 44,000.
    EXPECT_TRUE(history->headingTotal(0).contains(QStringLiteral("54,000")));

    edit([](Transaction& t) { t.date = daysAgo(1), t.createdAt = daysAgo(1) + QStringLiteral("T08:00:00Z"); });
    EXPECT_EQ(history->listings(), listings + 2);
    // The history shows the current month. Yesterday makes a second group in it, except on the
    // first of a month, when yesterday belongs to the month before and only today's group is left.
    EXPECT_EQ(history->groups().size(), QDate::currentDate().day() > 1 ? 2 : 1);
    EXPECT_TRUE(history->headingTotal(0).contains(QStringLiteral("35,000")));
}

TEST_F(CardInspectorTest, PayEarlyFromADebitCardAndFromElsewhere)
{
    put({line("visa", CreditLineType::creditCard, 10'000'000, {charge("c", "2024-03-01", 1'000'000)}),
         line("bank", CreditLineType::debitCard, 5'000'000), line("amex", CreditLineType::creditCard, 8'000'000)});
    // The sheet remembers the source for each card in the user defaults; a value left by an
    // earlier run would be preselected and break the next check.
    platform::UserDefaults::standard().remove(features::PayEarlySheet::sourceKey(QStringLiteral("visa")));
    features::PayEarlySheet sheet(context(), stored(QStringLiteral("visa")), 1'000'000, 0, 9'000'000,
                                  {stored(QStringLiteral("bank"))});
    EXPECT_EQ(sheet.source(), QStringLiteral("other"));
    EXPECT_EQ(sheet.balanceText(), QStringLiteral("Not tracked in Pennrook"));
    sheet.setSource(QStringLiteral("bank"));
    // The account holds 5,000,000 and the payment is 1,000,000.
    EXPECT_FALSE(sheet.balanceIsShort());
    ASSERT_TRUE(run(sheet.save()));

    // Copies of both lines as saved. The payment below is a reference into this copy, so the copy
    // must stay alive while it is read.
    const CreditLine visa = stored(QStringLiteral("visa"));
    const CreditLine bank = stored(QStringLiteral("bank"));
    const Transaction& payment = visa.transactions.first();
    // One payment makes two records: minus 1,000,000 on the credit card, which lowers its debt,
    // and plus 1,000,000 on the account, where it is money spent. The card's record names the
    // account's through fundedByDebitTransactionId.
    EXPECT_EQ(payment.amount, -1'000'000);
    EXPECT_EQ(payment.category, QStringLiteral("credit_card_payment"));
    EXPECT_EQ(payment.description, QStringLiteral("Full Payment"));
    EXPECT_EQ(bank.transactions.first().amount, 1'000'000);
    EXPECT_EQ(payment.fundedByDebitTransactionId, bank.transactions.first().id);
    EXPECT_TRUE(visa.paidPeriods.value_or(QList<QString>{}).contains(model::statementKey(visa)));
    EXPECT_EQ(platform::UserDefaults::standard().stringValue(features::PayEarlySheet::sourceKey(QStringLiteral("visa")), {}),
              QStringLiteral("bank"));
    // Another card keeps its own default.
    EXPECT_EQ(platform::UserDefaults::standard().stringValue(features::PayEarlySheet::sourceKey(QStringLiteral("amex")),
                                                             QStringLiteral("other")),
              QStringLiteral("other"));

    // Paid from a source outside the document: only the card gets a record, although an account
    // was on offer, and the choice is remembered for this card alone.
    features::PayEarlySheet other(context(), stored(QStringLiteral("amex")), 300'000, 0, 0, {stored(QStringLiteral("bank"))});
    ASSERT_TRUE(run(other.save()));
    EXPECT_EQ(stored(QStringLiteral("amex")).transactions.first().amount, -300'000);
    EXPECT_EQ(stored(QStringLiteral("bank")).transactions.size(), 1);  // no second outflow
    EXPECT_EQ(platform::UserDefaults::standard().stringValue(features::PayEarlySheet::sourceKey(QStringLiteral("amex")), {}),
              QStringLiteral("other"));
}

TEST_F(CardInspectorTest, ATypedRemainingLimitRecordsAnAdjustment)
{
    put({line("visa", CreditLineType::creditCard, 10'000'000, {charge("c", daysAgo(10), 3'500'000)})});
    auto inspector = inspect(QStringLiteral("visa"));
    inspector->showSheet(features::InspectorSheet::limit);
    auto* sheet = qobject_cast<features::CardLimitSheet*>(inspector->presentedSheet());
    ASSERT_TRUE(sheet);
    // The whole charge counts as used. A new total then moves the remaining limit with it:
    // 20,000,000 less 3,500,000 is 16,500,000.
    EXPECT_EQ(sheet->form().used, 3'500'000);
    sheet->setTotalText(QStringLiteral("20,000,000"));
    EXPECT_EQ(sheet->form().remainingText, QStringLiteral("16,500,000"));
    // Typing 17,000,000 instead says that only 3,000,000 is in use, 500,000 less than recorded.
    // The save makes up the difference with an adjustment of minus 500,000.
    sheet->setRemainingText(QStringLiteral("17,000,000"));
    ASSERT_TRUE(run(sheet->save()));

    const CreditLine visa = stored(QStringLiteral("visa"));
    EXPECT_EQ(visa.totalLimit, 20'000'000);
    // The new record comes ahead of the older charge in the list.
    const Transaction& adjustment = visa.transactions.first();
    EXPECT_EQ(adjustment.amount, -500'000);
    EXPECT_EQ(adjustment.description, QStringLiteral("Balance adjustment"));
}

TEST_F(CardInspectorTest, SheetsGetTheirInputsAndSaveThroughTheModel)
{
    // The two lines are both debit cards by type; the cashWallet flag alone makes the first a
    // wallet of cash.
    CreditLine cash = line("cash", CreditLineType::debitCard, 200'000);
    cash.cashWallet = true;
    CreditLine debit = line("bank", CreditLineType::debitCard, 1'000'000, {charge("d", daysAgo(1), 250'000)});
    put({cash, debit});

    auto wallet = inspect(QStringLiteral("cash"));
    wallet->showSheet(features::InspectorSheet::balance);
    auto* balance = qobject_cast<features::CardTotalSheet*>(wallet->presentedSheet());
    ASSERT_TRUE(balance);
    EXPECT_TRUE(balance->findChild<ui::EntryHint*>());
    EXPECT_EQ(wallet->sheet(), features::InspectorSheet::balance);
    // The statement import opens its own sheet for the line, and still tells the host.
    QSignalSpy imports(wallet.get(), &features::CardInspector::importStatementRequested);
    wallet->showSheet(features::InspectorSheet::importStatement);
    auto* import = qobject_cast<features::StatementImportSheet*>(wallet->presentedSheet());
    ASSERT_TRUE(import);
    EXPECT_EQ(import->line().id, QStringLiteral("cash"));
    EXPECT_EQ(imports.size(), 1);
    wallet->showSheet(features::InspectorSheet::balance);
    // Another sheet was shown in between, so the balance sheet is asked for again; the earlier
    // pointer belongs to the first one.
    balance = qobject_cast<features::CardTotalSheet*>(wallet->presentedSheet());
    ASSERT_TRUE(balance);
    balance->setText(QStringLiteral("150,000"));
    ASSERT_TRUE(run(balance->save()));
    // The starting balance was 200,000. Typing a balance sets what the wallet holds now, and the
    // figure is worked out from the stored line and the fixture's rates.
    EXPECT_DOUBLE_EQ(model::cards::balanceWithoutFigure(stored(QStringLiteral("cash")), *fx.snapshot()), 150'000);

    // A debit card's limit sheet works with nothing in use.
    auto bank = inspect(QStringLiteral("bank"));
    bank->showSheet(features::InspectorSheet::limit);
    auto* limit = qobject_cast<features::CardLimitSheet*>(bank->presentedSheet());
    ASSERT_TRUE(limit);
    // The 250,000 already spent on this card does not count as used: a debit card has no credit to
    // draw on.
    EXPECT_EQ(limit->form().used, 0);
    EXPECT_FALSE(limit->offersPoints() || limit->offersCashback());

    // A top-up from the cash wallet has it as its target; a transfer from the account as its source.
    wallet->showSheet(features::InspectorSheet::topUp);
    auto* topUp = qobject_cast<features::DebitTransferSheet*>(wallet->presentedSheet());
    ASSERT_TRUE(topUp);
    // With one cash wallet and one account there is just one way to fill the other end of the
    // form, so both ends are settled before the user picks anything.
    EXPECT_EQ(topUp->form().toId, QStringLiteral("cash"));
    EXPECT_EQ(topUp->form().fromId, QStringLiteral("bank"));
    EXPECT_EQ(topUp->titleText(), QStringLiteral("Top Up"));
    bank->showSheet(features::InspectorSheet::transfer);
    auto* transfer = qobject_cast<features::DebitTransferSheet*>(bank->presentedSheet());
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->form().fromId, QStringLiteral("bank"));
    transfer->setAmountText(QStringLiteral("50,000"));
    ASSERT_TRUE(run(transfer->save()));
    // Money arriving is negative, and this record is now ahead of the balance change saved
    // earlier. The description names the source by bank and product, which line() makes "Bank
    // bank".
    EXPECT_EQ(stored(QStringLiteral("cash")).transactions.first().amount, -50'000);
    EXPECT_EQ(stored(QStringLiteral("cash")).transactions.first().description,
              QStringLiteral("Top Up from Bank bank"));
}

TEST_F(CardInspectorTest, DeletingACashWalletOrACardAsksInTheirOwnWords)
{
    CreditLine cash = line("cash", CreditLineType::debitCard, 200'000, {charge("lunch", daysAgo(1), 30'000)});
    cash.cashWallet = true;
    put({cash, line("visa", CreditLineType::creditCard, 1'000'000)});
    auto wallet = inspect(QStringLiteral("cash"));
    wallet->askDeleteCard();
    EXPECT_EQ(wallet->confirmation()->windowTitle(), QStringLiteral("Delete Bank cash?"));
    EXPECT_EQ(wallet->confirmation()->findChild<QPushButton*>(QStringLiteral("confirmButton"))->text(), QStringLiteral("Delete"));
    // Return, pressed where the focus is, keeps the wallet.
    QWidget* focus = wallet->confirmation()->focusWidget();
    // The focused widget may be null when the dialog has not been given the focus; the key then
    // goes to the dialog itself. Either way the default answer must not be the deletion.
    QTest::keyClick(focus ? focus : wallet->confirmation(), Qt::Key_Return);
    // Gives an unwanted deletion a moment to reach the document before the lines are counted.
    QTest::qWait(20);
    EXPECT_EQ(store().state()->creditLines.size(), 2);
    // Return closed the first question, so it is asked again, this time to check the way out by
    // rejecting it.
    wallet->askDeleteCard();
    wallet->confirmation()->reject();

    wallet->askDeleteTransaction(stored(QStringLiteral("cash")).transactions.first());
    wallet->confirmation()->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
    // Only the transaction goes; the wallet is one of the two lines still counted on when the card
    // is deleted below.
    ASSERT_TRUE(settles([&] { return stored(QStringLiteral("cash")).transactions.isEmpty(); }));

    auto card = inspect(QStringLiteral("visa"));
    card->askDeleteCard();
    EXPECT_EQ(card->confirmation()->findChild<QPushButton*>(QStringLiteral("confirmButton"))->text(), QStringLiteral("Delete Card"));
    card->confirmation()->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
    ASSERT_TRUE(settles([&] { return store().state()->creditLines.size() == 1; }));
}

TEST_F(CardInspectorTest, AnotherLineStartsTheHistoryAfreshButKeepsOpenedGroups)
{
    put({line("a", CreditLineType::creditCard, 1'000, {charge("x", daysAgo(0), 10)}),
         line("b", CreditLineType::creditCard, 1'000, {charge("y", daysAgo(0), 10)})});
    // The search, sort, grouping and month are all moved off their defaults first, so each reset
    // below shows.
    auto inspector = inspect(QStringLiteral("a"));
    inspector->toggleSearch();
    inspector->setSearch(QStringLiteral("x"));
    inspector->setSort(model::HistorySort::amountAsc);
    inspector->setGrouping(model::HistoryGrouping::category);
    inspector->setMonth(cards::kAllTime);
    // The set of opened groups holds plain ids, so an id that matches no group of either card is
    // enough to follow it across the change.
    inspector->expandGroup(QStringLiteral("g"));
    inspector->setLine(stored(QStringLiteral("b")));
    EXPECT_FALSE(inspector->isSearching());
    EXPECT_TRUE(inspector->search().isEmpty());
    EXPECT_EQ(inspector->sort(), model::HistorySort::dateDesc);
    EXPECT_EQ(inspector->grouping(), model::HistoryGrouping::byDate);
    // No value means that no month was chosen, so the history picks its own again.
    EXPECT_FALSE(inspector->month());
    EXPECT_TRUE(inspector->expandedHistoryGroups().contains(QStringLiteral("g")));
}

// The period and view-options menus hold what the history shows at the moment their button goes
// down (by mouse, key or an assistive press): all time and the card's months newest first, the
// shown one ticked; a month the card gained and a sort chosen since are there the next time.
TEST_F(CardInspectorTest, TheHistoryMenusListWhatTheHistoryShowsWhenTheirButtonGoesDown)
{
    put({line("a", CreditLineType::creditCard, 1'000, {charge("x", "2025-01-10", 10), charge("y", "2025-03-02", 20)})});
    auto inspector = inspect(QStringLiteral("a"));
    auto* period = inspector->findChild<ui::PullDownButton*>(QStringLiteral("periodMenu"));
    auto* options = inspector->findChild<ui::PullDownButton*>(QStringLiteral("viewOptions"));
    ASSERT_TRUE(period && options && period->menu() && options->menu());
    // The entries once the button is down, a ticked one marked with "* ".
    auto entries = [](ui::PullDownButton* button) {
        // The signal is sent directly, without a mouse or key, because the menu is filled when the
        // button reports being pressed. Reading the actions without it would show the entries of
        // the time before.
        Q_EMIT button->pressed();
        QStringList out;
        for (const QAction* a : button->menu()->actions())
            if (!a->isSeparator()) out.append((a->isChecked() ? QStringLiteral("* ") : QString()) + a->text());
        return out;
    };
    const QString byDate = ui::historySortTitle(model::HistorySort::dateDesc);
    const QString byAmount = ui::historySortTitle(model::HistorySort::amountAsc);

    // An older month is chosen, so the tick has to follow the choice and not simply sit on the
    // newest month.
    inspector->setMonth(QStringLiteral("2025-01"));
    EXPECT_EQ(entries(period), (QStringList{QStringLiteral("All time"), QStringLiteral("Mar 2025"), QStringLiteral("* Jan 2025")}));
    QStringList view = entries(options);
    EXPECT_TRUE(view.contains(QStringLiteral("* ") + byDate)) << view.join(u'|').toStdString();
    EXPECT_TRUE(view.contains(byAmount));

    CreditLine later = stored(QStringLiteral("a"));
    later.transactions.append(charge("z", "2025-04-01", 5));
    // The same card with one more charge: the chosen month survives, as January is still ticked
    // below, whereas a different card would reset it.
    inspector->setLine(later);
    inspector->setSort(model::HistorySort::amountAsc);
    EXPECT_EQ(entries(period), (QStringList{QStringLiteral("All time"), QStringLiteral("Apr 2025"), QStringLiteral("Mar 2025"),
                                            QStringLiteral("* Jan 2025")}));
    // The tick has moved from the date to the amount, and both entries are still offered.
    view = entries(options);
    EXPECT_TRUE(view.contains(QStringLiteral("* ") + byAmount)) << view.join(u'|').toStdString();
    EXPECT_TRUE(view.contains(byDate));
}

TEST_F(CardInspectorTest, TheWalletPageInspectsTheFocusedLineAndRowsOpenTheWindowsSheets)
{
    put({line("visa", CreditLineType::creditCard, 1'000, {charge("x", daysAgo(0), 10)}),
         line("amex", CreditLineType::creditCard, 1'000), line("bank", CreditLineType::debitCard, 1'000)});
    features::WalletPage page(store(), locale::WalletKind::credit, areaContext());
    ASSERT_TRUE(page.inspector());
    // The page lists only the lines of its own kind and starts on the first of them. Setting the
    // focused card in the model moves the inspector without a call to the page.
    EXPECT_EQ(page.lines().size(), 2);  // the debit card has its own page
    EXPECT_EQ(page.inspector()->line().id, QStringLiteral("visa"));
    model->setFocusCardID(QStringLiteral("amex"));
    EXPECT_EQ(page.inspector()->line().id, QStringLiteral("amex"));

    auto inspector = inspect(QStringLiteral("visa"));
    auto* list = inspector->findChild<QListView*>(QStringLiteral("historyList"));
    // Row 0 is the day's heading, so row 1 is the charge. The signal stands in for a click on that
    // row.
    Q_EMIT list->clicked(inspector->historyModel()->index(1));
    ASSERT_TRUE(model->sheet());
    // The inspector asks the model for the sheet instead of opening one itself. Routes are
    // compared by identity, which here names both the card and the transaction.
    EXPECT_EQ(model->sheet()->identity(),
              app::SheetRoute::transaction(model::transactions::TransactionTarget::card(QStringLiteral("visa"), QStringLiteral("x"))).identity());
    inspector->editCard();
    ASSERT_TRUE(model->editingCard());
    EXPECT_EQ(model->editingCard()->id, QStringLiteral("visa"));
}

// Given more height than it needs (its floor beside a tall stack), an inspector with no history
// leaves the rest below it: its figures keep their own height, with or without a history.
TEST_F(CardInspectorTest, AnEmptyHistoryLeavesTheSpareHeightBelowTheFigures)
{
    put({line("empty", CreditLineType::creditCard, 1'000), line("used", CreditLineType::creditCard, 1'000, {charge("x", daysAgo(0), 10)})});
    std::map<std::string, int> heights;
    for (const char* id : {"empty", "used"}) {
        auto inspector = inspect(QString::fromLatin1(id));
        // Far taller than the figures need, so that there is spare height to hand out.
        inspector->resize(900, 1400);
        inspector->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector.get()));
        auto* figure = inspector->findChild<QWidget*>(QStringLiteral("wallet-inspector-remaining"));
        ASSERT_TRUE(figure);
        // The figure's parent is measured, as that is the block that would stretch if the spare
        // height went to it.
        heights[id] = figure->parentWidget()->height();
    }
    EXPECT_EQ(heights["empty"], heights["used"]);
}

// With stored card details switched on, the page's details button opens the details sheet over it.
TEST_F(CardInspectorTest, TheDetailsButtonOpensTheCardDetailsSheet)
{
    // Set before the page is made, and removed again by the guard below so that other tests do not
    // see it.
    platform::UserDefaults::standard().setBool(QStringLiteral("cards.fullDetailsEnabled"), true);
    const auto restore = qScopeGuard([] { platform::UserDefaults::standard().remove(QStringLiteral("cards.fullDetailsEnabled")); });
    put({line("visa", CreditLineType::creditCard, 1'000)});
    features::WalletPage page(store(), locale::WalletKind::credit, areaContext());
    ASSERT_TRUE(page.inspector());
    auto* button = page.inspector()->findChild<QAbstractButton*>(QStringLiteral("cardDetailsButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    // Searched from the window down, so the sheet is found whether it hangs on the page or on the
    // window.
    auto* sheet = page.window()->findChild<features::SecureCardDetailsSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->numberField()->text().isEmpty());  // nothing is read before the owner confirms
    sheet->close();
}

// 100 dollars into a rupiah card that received 1,550,000: each side keeps its own currency's amount.
// A move dated in the past is recorded on that day, at that day's rate on both sides, whatever the
// rate is today.
TEST_F(CardInspectorTest, ATransferDatedInThePastUsesThatDaysRates)
{
    const QDate past = QDate::currentDate().addDays(-20);
    // A copy of the shared rates as they were, which the guard puts back when the test ends.
    const currency::FxRates before = *currency::FxContext::shared().snapshot();
    const auto restore = qScopeGuard([&] { currency::FxContext::shared().update([&](const currency::FxRates&) { return before; }); });
    const auto withHistory = [&](const currency::FxRates& held) {
        currency::FxRates r = held;
        r.today.insert(QStringLiteral("USD"), 16'000);
        r.todayDate = model::calendar::dayKey(QDate::currentDate());
        // The past day has no rate of its own. The closest earlier one, 15,000 from the day before
        // it, must be used, and not the 15,500 of five days later or today's 16,000; the three
        // rates differ so that a wrong choice shows in the sum.
        r.makeDays({{QStringLiteral("USD"), {{model::calendar::dayKey(past.addDays(-1)), 15'000}, {model::calendar::dayKey(past.addDays(5)), 15'500}}}});
        return r;
    };
    // The same rates go to both places: the sheet reads the fixture's, the model's operation the
    // shared ones.
    currency::FxContext::shared().update(withHistory);
    fx.update(withHistory);
    CreditLine dollars = line("usd", CreditLineType::debitCard, 16'000'000);
    dollars.currency = QStringLiteral("USD");
    dollars.currencyLimit = 1'000;
    CreditLine second = line("usd2", CreditLineType::debitCard, 16'000'000);
    second.currency = QStringLiteral("USD");
    second.currencyLimit = 500;
    put({dollars, second});
    auto inspector = inspect(QStringLiteral("usd"));
    inspector->showSheet(features::InspectorSheet::transfer);
    auto* sheet = qobject_cast<features::DebitTransferSheet*>(inspector->presentedSheet());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->form().toId, QStringLiteral("usd2"));

    // The day comes from the sheet's date token, which starts on today.
    auto* day = sheet->findChild<ui::EntryDateToken*>(QStringLiteral("dateToken"));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->date(), QDate::currentDate());
    day->setDate(past);
    EXPECT_EQ(sheet->form().date, past);
    sheet->setAmountText(QStringLiteral("100"));
    ASSERT_TRUE(run(sheet->save()));

    const Transaction out = stored(QStringLiteral("usd")).transactions.first();
    const Transaction in = stored(QStringLiteral("usd2")).transactions.first();
    EXPECT_EQ(out.date, model::calendar::dayKey(past));
    EXPECT_EQ(in.date, model::calendar::dayKey(past));
    // 100 dollars at 15,000 give 1,500,000, while today's rate would give 1,600,000. One side goes
    // out and the other comes in by the same sum, so the move itself neither makes nor loses
    // money.
    EXPECT_EQ(out.amount, 1'500'000);
    EXPECT_EQ(in.amount, -1'500'000);
}

// Wallets named at great length, in Arabic or in emoji, leave the transfer sheet in shape: the
// pickers, tokens and rows stay within the sheet, and an amount typed into it shows.
TEST_F(CardInspectorTest, LongWalletNamesStayWithinTheTransferSheet)
{
    const QString names[] = {QString(2000, u'W'), QString::fromUtf8("حساب التوفير الرئيسي ").repeated(100),
                             QString::fromUtf8("💳🏦✨").repeated(700)};
    for (const QString& name : names) {
        // The first few characters tell the three names apart in failure messages without printing
        // thousands of them.
        const std::string which = name.left(6).toStdString();
        CreditLine from = line("long", CreditLineType::debitCard, 5'000'000);
        from.bankName = name;
        from.productName = name;
        CreditLine to = line("other", CreditLineType::debitCard, 5'000'000);
        to.bankName = name;
        put({from, to});
        features::DebitTransferSheet sheet(context(), {stored(QStringLiteral("long")), stored(QStringLiteral("other"))},
                                           QStringLiteral("long"), std::nullopt, std::nullopt);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        auto* amount = sheet.findChild<ui::EntryHeroAmount*>(QStringLiteral("amountField"));
        ASSERT_TRUE(amount) << which;
        amount->field()->setFocus();
        // Typed key by key through the real field, so the grouping of digits while typing is
        // tested along with the width.
        QTest::keyClicks(amount->field(), QStringLiteral("250000"));
        QCoreApplication::processEvents();
        EXPECT_EQ(amount->text(), QStringLiteral("250,000")) << which;
        const QFontMetricsF metrics(amount->field()->font());
        // The field must be at least as wide as its own text, or a long wallet name has squeezed
        // the amount until part of it is cut off.
        EXPECT_GE(amount->field()->width(), metrics.horizontalAdvance(amount->text())) << which;
        for (const QWidget* w : sheet.findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            // Each visible widget, however deeply nested, is measured in the sheet's coordinates.
            // QRect::right() is the last pixel inside, hence the comparison with width() - 1.
            const QRect r(w->mapTo(&sheet, QPoint(0, 0)), w->size());
            EXPECT_GE(r.left(), 0) << w->metaObject()->className() << " " << which;
            EXPECT_LE(r.right(), sheet.width() - 1) << w->metaObject()->className() << " " << which;
        }
        EXPECT_LE(sheet.width(), 520) << which;
    }
}

// The swap control between the two ends, read out as "Swap cards", exchanges them; it sits
// across the line between the pickers and takes clicks inside its circle.
TEST_F(CardInspectorTest, TheTransferSheetSwapsItsEnds)
{
    put({line("payroll", CreditLineType::debitCard, 5'000'000), line("daily", CreditLineType::debitCard, 2'000'000)});
    features::DebitTransferSheet sheet(context(), {stored(QStringLiteral("payroll")), stored(QStringLiteral("daily"))},
                                       QStringLiteral("payroll"), std::nullopt, std::nullopt);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    ASSERT_EQ(sheet.form().fromId, QStringLiteral("payroll"));
    ASSERT_EQ(sheet.form().toId, QStringLiteral("daily"));
    auto* swap = sheet.findChild<ui::KitButton*>(QStringLiteral("swapEnds"));
    ASSERT_TRUE(swap);
    EXPECT_EQ(swap->label(), locale::localize(u"mac.walletSwapCards"));
    auto* to = sheet.findChild<QWidget*>(QStringLiteral("toPicker"));
    ASSERT_TRUE(to);
    const QRect circle(swap->mapTo(&sheet, QPoint(0, 0)), swap->size());
    // The top edge of the lower picker runs through the button's rectangle, so the button
    // straddles the line between the two rows.
    EXPECT_TRUE(circle.contains(QPoint(circle.center().x(), to->mapTo(&sheet, QPoint(0, 0)).y())));
    QTest::mouseClick(swap, Qt::LeftButton, {}, swap->rect().center());
    EXPECT_EQ(sheet.form().fromId, QStringLiteral("daily"));
    EXPECT_EQ(sheet.form().toId, QStringLiteral("payroll"));
    // The point (1, 1) is in the corner of the button's rectangle but outside its circle, so this
    // click must change nothing. The button is looked up again in case the swap has rebuilt it.
    QTest::mouseClick(sheet.findChild<ui::KitButton*>(QStringLiteral("swapEnds")), Qt::LeftButton, {}, QPoint(1, 1));  // the ring
    EXPECT_EQ(sheet.form().fromId, QStringLiteral("daily"));
}

// Money moves from one card to another: "To" never offers the card it comes from, and taking the
// destination as the source turns the transfer round. An only card cannot move money anywhere: the
// sheet says why, and shows no balance about to change.
TEST_F(CardInspectorTest, TheTransferSheetNeverMovesMoneyToTheCardItComesFrom)
{
    put({line("payroll", CreditLineType::debitCard, 5'000'000), line("daily", CreditLineType::debitCard, 2'000'000),
         line("savings", CreditLineType::debitCard, 9'000'000)});
    // The texts in a picker's menu, or an empty list when the picker is missing. A missing picker
    // would satisfy the checks that a card is not offered, which is why the number of entries is
    // checked as well.
    const auto titles = [](QWidget* sheet, const char* picker) {
        QStringList out;
        auto* row = sheet->findChild<ui::EntryPickerRow*>(QLatin1String(picker));
        if (row)
            for (const QAction* a : row->menu()->actions()) out << a->text();
        return out;
    };
    const auto named = [&](const char* id) { return ui::withoutMnemonics(model::displayName(stored(QLatin1String(id)))); };
    features::DebitTransferSheet sheet(context(), {stored(QStringLiteral("payroll")), stored(QStringLiteral("daily")), stored(QStringLiteral("savings"))},
                                       QStringLiteral("payroll"), std::nullopt, std::nullopt);
    sheet.show();
    ASSERT_EQ(sheet.form().fromId, QStringLiteral("payroll"));
    EXPECT_FALSE(titles(&sheet, "toPicker").contains(named("payroll")));
    // Three cards less the one the money comes from.
    EXPECT_EQ(titles(&sheet, "toPicker").size(), 2);
    // Choosing the destination as the source: the ends change places.
    const QString destination = sheet.form().toId;
    auto* from = sheet.findChild<ui::EntryPickerRow*>(QStringLiteral("fromPicker"));
    ASSERT_TRUE(from);
    // The source menu does offer the card that is now the destination. Triggering its entry, found
    // by its text, acts as the user's choice.
    for (QAction* a : from->menu()->actions())
        if (a->text() == named(destination.toLatin1().constData())) a->trigger();
    // The replaced pickers are only marked for deletion. Without sending those events, findChild
    // could still return an old one with its old menu.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the pickers made before
    EXPECT_EQ(sheet.form().fromId, destination);
    EXPECT_EQ(sheet.form().toId, QStringLiteral("payroll"));
    EXPECT_FALSE(titles(&sheet, "toPicker").contains(named(destination.toLatin1().constData())));

    put({line("only", CreditLineType::debitCard, 5'000'000)});
    features::DebitTransferSheet alone(context(), {stored(QStringLiteral("only"))}, QStringLiteral("only"), std::nullopt, std::nullopt);
    alone.show();
    auto* amount = alone.findChild<ui::EntryHeroAmount*>(QStringLiteral("amountField"));
    ASSERT_TRUE(amount);
    amount->field()->setFocus();
    // The amount itself is valid, so the missing second card is the only thing that can block the
    // save.
    QTest::keyClicks(amount->field(), QStringLiteral("250000"));
    EXPECT_FALSE(alone.canSave());
    const auto* issue = alone.findChild<ui::EntryIssueLine*>(QStringLiteral("amountIssue"));
    ASSERT_TRUE(issue);
    EXPECT_TRUE(issue->isVisible());
    EXPECT_EQ(issue->text(), locale::localize(u"cards.pickTwoDifferentCards"));
    const auto* balance = alone.findChild<ui::KitLabel*>(QStringLiteral("fromBalance"));
    ASSERT_TRUE(balance);
    // No transfer can happen, so there is no resulting balance to announce, even with an amount
    // typed in.
    EXPECT_TRUE(balance->text().isEmpty());
}

// Move Money opens with the keyboard in its amount: what the user types first goes there.
TEST_F(CardInspectorTest, TheTransferSheetOpensTypingItsAmount)
{
    put({line("payroll", CreditLineType::debitCard, 5'000'000), line("daily", CreditLineType::debitCard, 2'000'000)});
    features::DebitTransferSheet sheet(context(), {stored(QStringLiteral("payroll")), stored(QStringLiteral("daily"))},
                                       QStringLiteral("payroll"), std::nullopt, std::nullopt);
    // Opened through present() and not show(), as the keyboard focus is what is being tested here.
    // A window gets the focus only once it is active, hence the wait that follows.
    sheet.present();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    auto* amount = sheet.findChild<ui::EntryHeroAmount*>(QStringLiteral("amountField"));
    ASSERT_TRUE(amount);
    ASSERT_TRUE(testsupport::eventually([&] { return QApplication::focusWidget() == amount->field(); }));
    // The keys go to the window and not to the field, so they reach the amount only if the
    // window's own focus is there.
    for (const char key : {'2', '5', '0', '0', '0'}) QTest::keyClick(sheet.windowHandle(), key);
    EXPECT_EQ(amount->text(), QStringLiteral("25,000"));
}

TEST_F(CardInspectorTest, AnExchangeRecordsBothSidesInTheirCurrencies)
{
    fx.update([](const currency::FxRates& held) {
        currency::FxRates r = held;
        r.today.insert(QStringLiteral("USD"), 16'000);
        r.todayDate = model::calendar::dayKey(QDate::currentDate());
        return r;
    });
    // The model's operations read the shared rates; they go back as they were afterwards.
    const currency::FxRates before = *currency::FxContext::shared().snapshot();
    // The guard is in place before the shared rates are changed, so they are put back even if a
    // later check ends the test.
    const auto restore = qScopeGuard([&] { currency::FxContext::shared().update([&](const currency::FxRates&) { return before; }); });
    currency::FxContext::shared().update([](const currency::FxRates& held) {
        currency::FxRates r = held;
        r.today.insert(QStringLiteral("USD"), 16'000);
        r.todayDate = model::calendar::dayKey(QDate::currentDate());
        return r;
    });
    // The limit is held twice: 1,000 dollars in the card's own currency and 16,000,000 in rupiah,
    // which agree at the rate of 16,000.
    CreditLine usd = line("usd", CreditLineType::debitCard, 16'000'000);
    usd.currency = QStringLiteral("USD");
    usd.currencyLimit = 1'000;
    CreditLine idr = line("idr", CreditLineType::debitCard, 5'000'000);
    idr.currency = QStringLiteral("IDR");
    put({idr, usd});
    auto inspector = inspect(QStringLiteral("idr"));
    inspector->showSheet(features::InspectorSheet::exchange);
    auto* sheet = qobject_cast<features::DebitTransferSheet*>(inspector->presentedSheet());
    ASSERT_TRUE(sheet);
    // Opened from the rupiah card, the exchange takes the dollar card as its source, so the
    // inspected card is the one that receives.
    EXPECT_EQ(sheet->form().fromId, QStringLiteral("usd"));
    sheet->setAmountText(QStringLiteral("100"));
    // 100 dollars at 16,000. The sheet proposes this sum, and the user may overwrite it with what
    // really arrived.
    EXPECT_EQ(sheet->form().receivedText, QStringLiteral("1,600,000"));
    sheet->setReceivedText(QStringLiteral("1,550,000"));
    ASSERT_TRUE(sheet->costText());
    // The cost is what is missing against the proposed sum: 50,000 of 1,600,000 is 3.125 percent,
    // shown as 3.1%.
    EXPECT_TRUE(sheet->costText()->endsWith(QStringLiteral(" · 3.1%")));
    ASSERT_TRUE(run(sheet->save()));

    const Transaction out = stored(QStringLiteral("usd")).transactions.first();
    const Transaction in = stored(QStringLiteral("idr")).transactions.first();
    // Each side keeps the amount in its own currency: 100 dollars out and 1,550,000 rupiah in, the
    // typed figure and not the converted one. For the rupiah card the amount and the currency
    // amount are the same number.
    EXPECT_EQ(out.currencyAmount, 100);
    EXPECT_EQ(in.currencyAmount, -1'550'000);
    EXPECT_EQ(in.amount, -1'550'000);
    EXPECT_EQ(out.description, QStringLiteral("Exchange to Bank idr"));
    EXPECT_EQ(in.description, QStringLiteral("Exchange from Bank usd"));
}

}  // namespace cardInspectorTest
