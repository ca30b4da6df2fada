/*
 * Follows a card statement from the upload step through the review to the rows stored on the card.
 * The plain tests put fake or real readers in the place all sheets take them from, then load a
 * PDF, paste text or drop files. The StatementReview tests store a card first and mostly hand
 * finished rows to applyReading, so the duplicate check, the ticking, the room left on the card
 * and the import are tested without a PDF. Reading ends later than the call that starts it, so the
 * tests wait for a state of the sheet before they look at rows. A test that swaps the readers
 * holds a guard that puts them back.
 */
#include "features/cards/StatementImportSheet.h"
#include "features/cards/StatementReaders.h"
#include "features/cards/StatementReviewList.h"
#include "locale/LanguageStore.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KitLabel.h"

#include "CardSheetTestSupport.h"
#include "support/StatementPdfs.h"

#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtGui/QDragEnterEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <QtCore/QScopeGuard>
#include <QtTest/QTest>

#include "model/document/StateValidation.h"
#include "platform/PdfDocument.h"

#include <gtest/gtest.h>

namespace statementImportSheetTest {

using namespace pennrook;
using features::StatementImportSheet;

namespace {

// A card with no last four digits and no transactions, enough for tests that store nothing; the
// review fixture builds its fuller card on it.
model::CreditLine visa()
{
    model::CreditLine l;
    l.id = QStringLiteral("visa");
    l.bankName = QStringLiteral("BCA");
    l.productName = QStringLiteral("Visa");
    return l;
}

// Fake text reader: input with KOPI in it gives one row of 58,000, whatever figure the text holds,
// and other input gives an empty reading without an issue. Both outcomes can thus be chosen by the
// input alone.
QCoro::Task<StatementImportSheet::Reading> rowsOf(QString input)
{
    StatementImportSheet::Reading reading;
    if (input.contains(QStringLiteral("KOPI")))
        reading.rows.append({QStringLiteral("2025-03-01"), QStringLiteral("KOPI"), 58'000, input, std::nullopt});
    co_return reading;
}

// Treats the path itself as the text and opens no file, so the PDF paths in these tests need not
// exist. A path without KOPI reads as a statement with no transactions.
QCoro::Task<StatementImportSheet::Reading> pdfRowsOf(QString path, std::optional<QByteArray>, platform::CancellationToken)
{
    auto reading = rowsOf(std::move(path));
    co_return co_await std::move(reading);
}

// Reports the issue without looking at a file, so the message can be tested without building a PDF
// of that length.
QCoro::Task<StatementImportSheet::Reading> tooManyPages(QString, std::optional<QByteArray>, platform::CancellationToken)
{
    co_return StatementImportSheet::Reading{{}, model::importing::PDFIssue::tooManyPages, false};
}

QCoro::Task<StatementImportSheet::Reading> tooLarge(QString, std::optional<QByteArray>, platform::CancellationToken)
{
    co_return StatementImportSheet::Reading{{}, model::importing::PDFIssue::tooLarge, false};
}

}  // namespace

// The readers the areas installed, put back after a test that swapped them.
auto keepReaders()
{
    // The guard holds a copy of the readers as they were and writes it back when it goes out of
    // scope, also when a failed ASSERT leaves the test early. The caller must keep it in a
    // variable; dropped at once, it would restore before the swap.
    return qScopeGuard([previous = StatementImportSheet::readers()] { StatementImportSheet::readers() = previous; });
}

TEST(StatementImportSheet, WithoutAReaderItOnlySaysSo)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    const auto restore = keepReaders();
    StatementImportSheet::readers() = {};
    StatementImportSheet sheet(visa());
    EXPECT_FALSE(sheet.canRead());
    EXPECT_FALSE(sheet.loadPdf(QStringLiteral("/tmp/statement.pdf")));
    // This sheet is never shown, so isVisible would be false for each of its widgets. isHidden
    // tells whether the widget itself was hidden.
    EXPECT_TRUE(sheet.findChild<QWidget*>(QStringLiteral("chooseFileButton"))->isHidden());
    EXPECT_FALSE(sheet.findChild<QWidget*>(QStringLiteral("readingUnavailable"))->isHidden());
    EXPECT_EQ(sheet.step(), StatementImportSheet::Step::upload);
}

TEST(StatementImportSheet, ReadsAPdfOrPastedTextIntoRows)
{
    // The messages below are compared word for word in English, and the language store is shared,
    // so the test sets the language itself.
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    const auto restore = keepReaders();
    StatementImportSheet::readers() = {pdfRowsOf, rowsOf};
    StatementImportSheet sheet(visa());
    // Only PDFs; a file of another kind says why and where a CSV file goes.
    EXPECT_FALSE(sheet.loadPdf(QStringLiteral("/tmp/statement.csv")));
    EXPECT_EQ(sheet.error(), QStringLiteral("Only PDF statements can be read here. To add the rows of a CSV file as spending, "
                                            "use Import data in Settings › Backup and restore."));
    EXPECT_FALSE(sheet.findChild<QWidget*>(QStringLiteral("importError"))->isHidden());
    // The extension is matched whatever its case. True means only that the reading has begun; its
    // result, here no rows, comes once isLoading turns false, and the sheet then stays at the
    // upload step.
    ASSERT_TRUE(sheet.loadPdf(QStringLiteral("/tmp/STATEMENT.PDF")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isLoading(); }, 5000));
    EXPECT_EQ(sheet.error(), QStringLiteral("No transactions found."));
    EXPECT_EQ(sheet.step(), StatementImportSheet::Step::upload);

    sheet.setShowPaste(true);
    // Blank text is no failed reading: it brings up no message, and the earlier "No transactions
    // found." is gone by now too.
    sheet.setPasted(QStringLiteral(" \n "));
    sheet.parsePastedText();  // blank text reads nothing
    EXPECT_FALSE(sheet.error());
    sheet.setPasted(QStringLiteral("01/03 KOPI 58.000"));
    sheet.parsePastedText();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.step() == StatementImportSheet::Step::review; }, 5000));
    ASSERT_EQ(sheet.rows().size(), 1);
    // The amount 58,000 becomes plain text for editing, without grouping or decimals.
    EXPECT_EQ(sheet.rows().first().amountText, u"58000");
}

// A PDF past what is read says the bound, which is generous: a statement of a few hundred pages
// is read like any other.
TEST(StatementImportSheet, APdfPastTheBoundsSaysWhatTheyAre)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    // These are only lower bounds for the limits, while the cases below pin the exact figures
    // shown to the user. Changing a limit means checking both.
    EXPECT_GE(platform::PdfLimits{}.maxPages, 1000);
    EXPECT_GE(platform::PdfLimits{}.maxBytes, 100LL * 1024 * 1024);
    const auto restore = keepReaders();
    const struct {
        model::importing::PDFIssue issue;
        const char* said;
    } cases[] = {
        {model::importing::PDFIssue::tooManyPages, "This PDF has more than 2,000 pages, more than Pennrook reads in one statement."},
        {model::importing::PDFIssue::tooLarge, "This PDF is larger than 200 MB, more than Pennrook reads in one statement."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // The readers are set before the sheet is built, and each case gets a new sheet, so no
        // message carries over from the one before.
        StatementImportSheet::readers() = {c.issue == model::importing::PDFIssue::tooManyPages ? tooManyPages : tooLarge, rowsOf};
        StatementImportSheet sheet(visa());
        ASSERT_TRUE(sheet.loadPdf(QStringLiteral("/tmp/long-statement.pdf")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isLoading(); }, 5000));
        EXPECT_EQ(sheet.error(), QString::fromUtf8(c.said));
    }
}

// The panel around the button is the button too: a click on it, or Return or Space once it has
// the focus, opens the same chooser; without a reader it offers nothing.
TEST(StatementImportSheet, TheChooseFilePanelOpensTheChooserLikeItsButton)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    const auto restore = keepReaders();
    {
        StatementImportSheet::readers() = {};
        StatementImportSheet unreadable(visa());
        QTest::mouseClick(unreadable.dropZone(), Qt::LeftButton);
        EXPECT_FALSE(unreadable.fileChooser());
    }
    StatementImportSheet::readers() = {pdfRowsOf, rowsOf};
    // Key 0 stands for the mouse click; the other two rounds use the keyboard. Each round has its
    // own sheet, so a chooser left from one cannot satisfy the next.
    for (const auto key : {Qt::Key(0), Qt::Key_Return, Qt::Key_Space}) {
        StatementImportSheet sheet(visa());
        sheet.show();
        QWidget* zone = sheet.dropZone();
        // Tab reaches the panel, but a click on it does not move the focus there.
        EXPECT_EQ(zone->focusPolicy(), Qt::TabFocus);
        if (key == 0) {
            // QTest clicks the centre of a widget by default; this point lies near the panel's top
            // left corner instead, to try the panel away from its middle.
            QTest::mouseClick(zone, Qt::LeftButton, {}, zone->rect().topLeft() + QPoint(30, 12));
        } else {
            zone->setFocus();
            QTest::keyClick(zone, key);
        }
        // The chooser has to open without waiting for an answer. A dialog that ran its own event
        // loop would hold the test inside the click above.
        ASSERT_TRUE(sheet.fileChooser()) << key;
        EXPECT_EQ(sheet.fileChooser()->windowTitle(), QStringLiteral("Choose File…"));
        QWidget* first = sheet.fileChooser();
        QTest::mouseClick(zone, Qt::LeftButton, {}, zone->rect().topLeft() + QPoint(30, 12));
        EXPECT_EQ(sheet.fileChooser(), first);  // one chooser at a time
        sheet.fileChooser()->close();
    }
}

// The readers the cards area installs read real PDFs: a locked one asks for its password and
// reads once it is given; a statement with rows goes to the review step.
TEST(StatementImportSheet, ReadsALockedPdfOnceItsPasswordIsGiven)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    const auto restore = keepReaders();
    StatementImportSheet::readers() = features::onDeviceStatementReaders();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("locked.pdf"));
    {
        // The block ends the file's life before the sheet reads it: closing writes out what is
        // still buffered, and without that the reader could meet a cut-off PDF.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pennrook::testing::statementPdfs::lockedStatementPdf({"Statement Date 15/01/2024", "05/01 TOKO ABC 45.000"}, "rahasia"));
    }
    StatementImportSheet sheet(visa());
    ASSERT_TRUE(sheet.loadPdf(path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isLoading(); }, 10000));
    EXPECT_TRUE(sheet.needsPassword());
    EXPECT_EQ(sheet.error(), QStringLiteral("This statement is locked with a password."));
    EXPECT_FALSE(sheet.findChild<QWidget*>(QStringLiteral("pdfPassword"))->isHidden());

    // A wrong password changes the message but not the step, so the same sheet can be given the
    // right one without loading the file again.
    sheet.unlockWithPassword(QStringLiteral("wrong"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isLoading(); }, 10000));
    EXPECT_EQ(sheet.error(), QStringLiteral("Wrong password."));
    EXPECT_EQ(sheet.step(), StatementImportSheet::Step::upload);

    sheet.unlockWithPassword(QStringLiteral("rahasia"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.step() == StatementImportSheet::Step::review; }, 10000));
    EXPECT_FALSE(sheet.needsPassword());
    ASSERT_EQ(sheet.rows().size(), 1);
    EXPECT_EQ(sheet.rows().first().description, u"TOKO ABC");
    // The row says only 05/01. It is read day first, and the year comes from the statement date
    // 15/01/2024, which gives 2024-01-05.
    EXPECT_EQ(sheet.rows().first().date, u"2024-01-05");
}

// Two hundred rows of two cards, some already on the card: the review shows them all in one list,
// unticks duplicates and the other card's rows, and imports what stays ticked, at the statement's
// own amounts unless one was typed.
class StatementReview : public apptest::CardSheetTest {
protected:
    // The card as stored and as given to the sheet. Its one transaction, Shop 0 for 10,000 on
    // 2025-03-01, has the same date, description and amount as the first row of the reading below,
    // which makes that row a duplicate.
    static model::CreditLine line()
    {
        model::CreditLine l = visa();
        l.last4 = QStringLiteral("1234");
        l.totalLimit = 50'000'000;
        l.dueDay = 15;
        l.billedAfterDays = 3;
        l.createdAt = QStringLiteral("2024-01-01T00:00:00Z");
        model::Transaction old;
        old.id = QStringLiteral("old-1");
        old.date = QStringLiteral("2025-03-01");
        old.createdAt = QStringLiteral("2025-03-01T08:00:00Z");
        old.description = QStringLiteral("Shop 0");
        old.amount = 10'000;
        l.transactions = {old};
        return l;
    }
    // Rows 9, 19 and so on to 199 belong to card 5678, twenty in all. Rows 49, 99, 149 and 199 are
    // negative and fall among those twenty, so the rows of card 1234 are all positive. Days run
    // from 01 to 28 and start over, which keeps each date valid.
    static StatementImportSheet::Reading twoHundredRows()
    {
        StatementImportSheet::Reading reading;
        for (int i = 0; i < 200; ++i) {
            const QString card = i % 10 == 9 ? QStringLiteral("5678") : QStringLiteral("1234");
            reading.rows.append({QStringLiteral("2025-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), QStringLiteral("Shop %1").arg(i),
                                 i % 50 == 49 ? -(10'000.0 + i) : 10'000.0 + i * 1000, QString(), card});
        }
        reading.rows[0].amount = 10'000;  // the row already on the card
        return reading;
    }
};

TEST_F(StatementReview, TwoHundredRowsTickedReviewedAndImported)
{
    put({line()});
    StatementImportSheet sheet(context(), line());
    sheet.resize(600, 800);
    sheet.show();
    // Runs the event loop until the review is built, so the checks can follow at once.
    QCoro::waitFor(sheet.applyReading(twoHundredRows()));
    ASSERT_EQ(sheet.step(), StatementImportSheet::Step::review);
    features::StatementReviewModel* model = sheet.reviewModel();
    ASSERT_EQ(model->rowCount(), 200);
    EXPECT_TRUE(model->showsCard());

    // One duplicate and the twenty rows of the other card start unticked.
    EXPECT_TRUE(model->rows()[0].duplicate);
    EXPECT_FALSE(model->rows()[0].selected);
    EXPECT_FALSE(model->rows()[9].selected);
    EXPECT_TRUE(model->rows()[1].selected);
    // 200 rows less 1 duplicate and 20 of the other card leave 179. The duplicate, row 0, is not
    // one of the twenty, so nothing is taken off twice.
    EXPECT_EQ(model->summary().selected, 179);
    const auto text = [&](const char* name) { return sheet.findChild<QLabel*>(QString::fromUtf8(name))->text(); };
    EXPECT_EQ(text("reviewSummary"), QStringLiteral("200 transactions found.\n1 looks like a duplicate and was unchecked."));
    EXPECT_EQ(text("multiCardBanner"), QStringLiteral("This statement has 2 cards. Only rows for the card ending 1234 are selected."));
    auto* import = sheet.findChild<ui::PNCapsuleButton*>(QStringLiteral("importButton"));
    EXPECT_EQ(import->label(), QStringLiteral("Import 179 Transactions"));

    // Select all, then none: the import waits for a ticked row.
    auto* selectAll = sheet.findChild<ui::PNCapsuleButton*>(QStringLiteral("selectAllButton"));
    EXPECT_EQ(selectAll->label(), QStringLiteral("Select All"));
    // Select All also ticks the duplicate and the other card's rows: the first ticks are a
    // suggestion that the user may overrule. Once all are ticked, the same button clears them.
    selectAll->click();
    EXPECT_EQ(model->summary().selected, 200);
    EXPECT_EQ(selectAll->label(), QStringLiteral("Deselect All"));
    selectAll->click();
    EXPECT_EQ(model->summary().selected, 0);
    EXPECT_FALSE(import->isEnabled());

    // A click on a row's box ticks it; a click on the sign makes it a payment.
    features::StatementReviewList* list = sheet.reviewList();
    // The list must be shown and laid out for this rectangle to mean anything. The click points
    // come from the delegate's own functions, so they move along if the row's layout changes.
    const QRect first = list->visualRect(model->index(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, features::StatementReviewDelegate::boxRect(first).center().toPoint());
    EXPECT_TRUE(model->rows()[1].selected);
    EXPECT_TRUE(import->isEnabled());
    EXPECT_EQ(import->label(), QStringLiteral("Import 1 Transaction"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      features::StatementReviewDelegate::signRect(first, model->shownAmountText(1)).center().toPoint());
    // The sign is kept apart from the figure: the text stays 11000 while isCharge turns false, and
    // the import joins the two into -11000.
    EXPECT_FALSE(model->rows()[1].isCharge);
    // Painted figures are grouped in threes, as every amount of the app.
    EXPECT_EQ(model->rows()[1].amountText, u"11000");
    EXPECT_EQ(model->shownAmountText(1), u"11,000");

    // A click elsewhere opens the row's editor; a typed Indonesian amount reads as rupiah.
    model->setSelected(2, true);
    const QRect third = list->visualRect(model->index(2));
    // This point misses both the box and the sign, which would otherwise take the click for
    // themselves.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(third.left() + 150, third.top() + 20));
    features::ImportRowEditor* editor = list->openEditor();
    ASSERT_NE(editor, nullptr);
    editor->amountField()->clear();
    QTest::keyClicks(editor->amountField(), QStringLiteral("50.000"));
    // The row keeps the text just as typed and updates with each key, with no step to confirm it.
    // Only the shown form reads the dot as a thousands mark: 50.000 is displayed as 50,000.
    EXPECT_EQ(model->rows()[2].amountText, u"50.000");
    EXPECT_TRUE(editor->issueLabel()->isHidden());
    // The field now holds 50.000,5, where the comma starts a fraction.
    QTest::keyClicks(editor->amountField(), QStringLiteral(",5"));
    EXPECT_FALSE(editor->issueLabel()->isHidden());  // rupiah has no cents
    editor->amountField()->selectAll();
    QTest::keyClicks(editor->amountField(), QStringLiteral("50.000"));
    editor->descriptionField()->selectAll();
    QTest::keyClicks(editor->descriptionField(), QStringLiteral("Kopi"));
    EXPECT_EQ(model->rows()[2].description, u"Kopi");
    EXPECT_EQ(model->shownAmountText(2), u"50,000");

    // Return imports, like the button.
    QTest::keyClick(&sheet, Qt::Key_Return);
    // The import is stored after the key press returns, so the test waits for the old transaction
    // plus two new ones.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored(QStringLiteral("visa")).transactions.size() == 3; }, 10000));
    const model::TransactionList transactions = stored(QStringLiteral("visa")).transactions;
    QStringList seen;
    for (const model::Transaction& t : transactions) seen.append(t.description + QLatin1Char('=') + QString::number(t.amount, 'f', 0));
    EXPECT_TRUE(seen.contains(QStringLiteral("Shop 1=-11000"))) << seen.join(u' ').toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("Kopi=50000"))) << seen.join(u' ').toStdString();
}

// A long statement is checked against the card on the reading worker: until its review is built
// the drop zone shows the reading under way and nothing else can be read; a sheet closed meanwhile
// keeps nothing of it.
TEST_F(StatementReview, ALongStatementIsCheckedWhileTheSheetShowsTheReading)
{
    const auto restore = keepReaders();
    StatementImportSheet::readers() = {pdfRowsOf, rowsOf};
    model::CreditLine busy = line();
    StatementImportSheet::Reading reading;
    // The card gets 3,000 transactions beside its old one, and the reading has a row for each.
    // Descriptions are upper-cased to show that case does not matter for a match. Odd rows keep
    // the amount and are duplicates, 1,500 in all. Even rows are 1 higher: row 2 is SHOP 2 for
    // 1,003, the amount of Shop 3, and an equal amount under another description is no match.
    for (int i = 0; i < 3'000; ++i) {
        model::Transaction t = busy.transactions.first();
        t.id = QStringLiteral("t%1").arg(i);
        t.description = QStringLiteral("Shop %1").arg(i);
        t.amount = 1'000 + i;
        busy.transactions.append(t);
        reading.rows.append({t.date, t.description.toUpper(), i % 2 ? t.amount : t.amount + 1, QString(), busy.last4});
    }
    put({busy});

    // Made with new so that it can be deleted while its rows are still being checked; the work
    // under way must cope with its sheet being gone.
    auto* closed = new StatementImportSheet(context(), busy);
    auto dropped = closed->applyReading(reading);
    EXPECT_TRUE(closed->isLoading());
    delete closed;

    StatementImportSheet sheet(context(), busy);
    sheet.show();
    // The call returns with the check still running. No event loop runs before the next checks, so
    // the reading state must be set by the call itself, not by a later event.
    auto applying = sheet.applyReading(reading);
    EXPECT_TRUE(sheet.isLoading());
    EXPECT_EQ(sheet.step(), StatementImportSheet::Step::upload);
    EXPECT_TRUE(sheet.findChild<QWidget*>(QStringLiteral("readingSpinner"))->isVisible());
    EXPECT_TRUE(sheet.findChild<QWidget*>(QStringLiteral("readingText"))->isVisible());
    EXPECT_FALSE(sheet.findChild<QWidget*>(QStringLiteral("chooseFileButton"))->isVisible());
    EXPECT_FALSE(sheet.loadPdf(QStringLiteral("/tmp/other.pdf")));  // one reading at a time
    QCoro::waitFor(std::move(applying));
    EXPECT_FALSE(sheet.isLoading());
    EXPECT_FALSE(sheet.findChild<QWidget*>(QStringLiteral("readingSpinner"))->isVisible());
    ASSERT_EQ(sheet.step(), StatementImportSheet::Step::review);
    ASSERT_EQ(sheet.rows().size(), 3'000);
    EXPECT_EQ(sheet.reviewModel()->summary().duplicates, 1'500);
    EXPECT_TRUE(sheet.rows()[1].duplicate);
    EXPECT_FALSE(sheet.rows()[2].duplicate);
}

// A statement longer than the card can take: the review says so as it opens, ticks only what
// fits, and imports no more than that; a full card takes nothing and says why.
TEST_F(StatementReview, AStatementLongerThanTheCardTakesIsSaidBeforeTheReviewAndWhatFitsIsImported)
{
    model::CreditLine nearlyFull = line();
    const model::Transaction first = nearlyFull.transactions.first();
    QList<model::Transaction> many;
    // Fills the card to ten short of its limit: 20,000 less 10 is 19,990. Ids differ because they
    // must tell the copies apart, and the date lies months before the new rows, so none of those
    // counts as a duplicate.
    for (int i = 0; i < model::StateValidation::maxListElements - 10; ++i) {
        model::Transaction t = first;
        t.id = QStringLiteral("kept-%1").arg(i);
        t.date = QStringLiteral("2024-12-01");
        many.append(t);
    }
    nearlyFull.transactions = model::TransactionList(std::move(many));
    put({nearlyFull});
    StatementImportSheet::Reading reading;
    for (int i = 0; i < 30; ++i)
        reading.rows.append({QStringLiteral("2025-03-02"), QStringLiteral("Row %1").arg(i), 1'000.0 + i, QString(), QStringLiteral("1234")});

    StatementImportSheet sheet(context(), nearlyFull);
    sheet.resize(600, 800);
    sheet.show();
    QCoro::waitFor(sheet.applyReading(reading));
    ASSERT_EQ(sheet.step(), StatementImportSheet::Step::review);
    EXPECT_EQ(sheet.room(), 10);
    EXPECT_EQ(sheet.reviewModel()->summary().selected, 10);
    // Room is given out in the order of the reading: rows 0 to 9 stay ticked and the other twenty
    // start unticked.
    EXPECT_TRUE(sheet.rows()[9].selected);
    EXPECT_FALSE(sheet.rows()[10].selected);
    auto* note = sheet.findChild<QLabel*>(QStringLiteral("roomNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("There is room for 10 more transactions on this card (a card keeps at most 20,000), "
                                           "so the rows after that were left unticked."));
    auto* import = sheet.findChild<ui::PNCapsuleButton*>(QStringLiteral("importButton"));
    EXPECT_TRUE(import->isEnabled());

    // Ticking all of them: the button waits, and the note says how many to untick.
    sheet.findChild<ui::PNCapsuleButton*>(QStringLiteral("selectAllButton"))->click();
    EXPECT_FALSE(import->isEnabled());
    EXPECT_EQ(note->text(), QStringLiteral("There is room for 10 more transactions on this card (a card keeps at most 20,000). "
                                           "Untick 20 to import."));
    // Return and a direct call both get past the disabled button, so the import itself has to
    // refuse. There is no change to wait for here, so a short turn of the event loop gives a
    // wrongly started import time to show.
    QTest::keyClick(&sheet, Qt::Key_Return);
    sheet.importSelected();
    QTest::qWait(50);
    EXPECT_EQ(stored(QStringLiteral("visa")).transactions.size(), nearlyFull.transactions.size());
    EXPECT_FALSE(store().saveError());

    // The first ten again: they go in, and the card is full.
    sheet.setAllSelected(false);
    for (int i = 0; i < 10; ++i) sheet.reviewModel()->setSelected(i, true);
    // The note may stay or go, as long as it no longer asks to untick anything.
    EXPECT_FALSE(note->isVisible() && note->text().contains(QStringLiteral("Untick")));
    ASSERT_TRUE(import->isEnabled());
    import->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored(QStringLiteral("visa")).transactions.size() == model::StateValidation::maxListElements; }, 20000));
    EXPECT_FALSE(store().saveError());

    // Built from the stored card, since nearlyFull still holds 19,990 transactions. Rows 10 to 29
    // were never imported, so they start unticked for want of room, not as duplicates.
    StatementImportSheet full(context(), stored(QStringLiteral("visa")));
    full.show();
    QCoro::waitFor(full.applyReading(reading));
    EXPECT_EQ(full.room(), 0);
    EXPECT_EQ(full.reviewModel()->summary().selected, 0);
    EXPECT_EQ(full.findChild<QLabel*>(QStringLiteral("roomNote"))->text(),
              QStringLiteral("This card has no room for more transactions (a card keeps at most 20,000), so nothing can be imported to it."));
    full.reviewModel()->setSelected(0, true);
    EXPECT_FALSE(full.findChild<ui::PNCapsuleButton*>(QStringLiteral("importButton"))->isEnabled());
}

// Only a drag that holds a PDF lights the drop zone up and is taken; the first PDF among the
// dragged files is read.
TEST(StatementImportSheet, DropsTakeOnlyPdfs)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    const auto restore = keepReaders();
    QStringList read;
    // The lambda is no coroutine itself: it notes the path when called and passes on the task. The
    // list can therefore be checked right after the drop, without waiting for the reading to end.
    StatementImportSheet::readers() = {[&read](QString path, std::optional<QByteArray> password, platform::CancellationToken cancel) {
                                           read.append(path);
                                           return pdfRowsOf(std::move(path), std::move(password), std::move(cancel));
                                       },
                                       rowsOf};
    StatementImportSheet sheet(visa());
    // Whether the drag was taken as it came in, and whether its drop was.
    const auto drag = [&](const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Both events are ignored up front, so an accepted one shows that the sheet took it.
        enter.ignore();
        QCoreApplication::sendEvent(&sheet, &enter);
        // Qt delivers a drop only where the drag was accepted first, and the helper keeps to that
        // order.
        if (!enter.isAccepted()) return std::pair{false, false};
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.ignore();
        QCoreApplication::sendEvent(&sheet, &drop);
        return std::pair{true, drop.isAccepted()};
    };
    EXPECT_EQ(drag({QStringLiteral("/tmp/statement.csv"), QStringLiteral("/tmp/notes.txt")}), std::pair(false, false));
    EXPECT_TRUE(read.isEmpty());
    // The text file ahead of the PDFs does not spoil the drag. March.PDF is the first match, its
    // upper-case extension included, and April.pdf is left unread.
    EXPECT_EQ(drag({QStringLiteral("/tmp/notes.txt"), QStringLiteral("/tmp/March.PDF"), QStringLiteral("/tmp/April.pdf")}),
              std::pair(true, true));
    EXPECT_EQ(read, QStringList{QStringLiteral("/tmp/March.PDF")});
}

}  // namespace statementImportSheetTest
