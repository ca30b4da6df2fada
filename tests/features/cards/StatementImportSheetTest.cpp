#include "features/cards/StatementImportSheet.h"
#include "locale/LanguageStore.h"

#include <QtCore/QScopeGuard>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace statementImportSheetTest {

using namespace pennrook;
using features::StatementImportSheet;

namespace {

model::CreditLine visa()
{
    model::CreditLine l;
    l.id = QStringLiteral("visa");
    l.bankName = QStringLiteral("BCA");
    l.productName = QStringLiteral("Visa");
    return l;
}

QCoro::Task<StatementImportSheet::Rows> rowsOf(QString input)
{
    StatementImportSheet::Rows rows;
    if (input.contains(QStringLiteral("KOPI"))) rows.append({QStringLiteral("2025-03-01"), QStringLiteral("KOPI"), 58'000, true, {}, {}});
    co_return rows;
}

}  // namespace

TEST(StatementImportSheet, WithoutAReaderItOnlySaysSo)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    StatementImportSheet sheet(visa());
    EXPECT_FALSE(sheet.canRead());
    EXPECT_FALSE(sheet.loadPdf(QStringLiteral("/tmp/statement.pdf")));
    EXPECT_TRUE(sheet.findChild<QWidget*>(QStringLiteral("chooseFileButton"))->isHidden());
    EXPECT_FALSE(sheet.findChild<QWidget*>(QStringLiteral("readingUnavailable"))->isHidden());
    EXPECT_EQ(sheet.step(), StatementImportSheet::Step::upload);
}

TEST(StatementImportSheet, ReadsAPdfOrPastedTextIntoRows)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    const auto restore = qScopeGuard([] { StatementImportSheet::readers() = {}; });
    StatementImportSheet::readers() = {rowsOf, rowsOf};
    StatementImportSheet sheet(visa());
    EXPECT_FALSE(sheet.loadPdf(QStringLiteral("/tmp/statement.txt")));  // only PDFs
    ASSERT_TRUE(sheet.loadPdf(QStringLiteral("/tmp/STATEMENT.PDF")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isLoading(); }, 5000));
    EXPECT_EQ(sheet.error(), QStringLiteral("No transactions found."));
    EXPECT_EQ(sheet.step(), StatementImportSheet::Step::upload);

    sheet.setShowPaste(true);
    sheet.setPasted(QStringLiteral(" \n "));
    sheet.parsePastedText();  // blank text reads nothing
    EXPECT_FALSE(sheet.error());
    sheet.setPasted(QStringLiteral("01/03 KOPI 58.000"));
    sheet.parsePastedText();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.step() == StatementImportSheet::Step::review; }, 5000));
    ASSERT_EQ(sheet.rows().size(), 1);
    EXPECT_EQ(sheet.rows().first().amount, 58'000);
}

// The panel around the button is the button too: a click on it, or Return or Space once it has
// the focus, opens the same chooser; without a reader it offers nothing.
TEST(StatementImportSheet, TheChooseFilePanelOpensTheChooserLikeItsButton)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    {
        StatementImportSheet unreadable(visa());
        QTest::mouseClick(unreadable.dropZone(), Qt::LeftButton);
        EXPECT_FALSE(unreadable.fileChooser());
    }
    const auto restore = qScopeGuard([] { StatementImportSheet::readers() = {}; });
    StatementImportSheet::readers() = {rowsOf, rowsOf};
    for (const auto key : {Qt::Key(0), Qt::Key_Return, Qt::Key_Space}) {
        StatementImportSheet sheet(visa());
        sheet.show();
        QWidget* zone = sheet.dropZone();
        EXPECT_EQ(zone->focusPolicy(), Qt::TabFocus);
        if (key == 0) {
            QTest::mouseClick(zone, Qt::LeftButton, {}, zone->rect().topLeft() + QPoint(30, 12));
        } else {
            zone->setFocus();
            QTest::keyClick(zone, key);
        }
        ASSERT_TRUE(sheet.fileChooser()) << key;
        EXPECT_EQ(sheet.fileChooser()->windowTitle(), QStringLiteral("Choose File…"));
        QWidget* first = sheet.fileChooser();
        QTest::mouseClick(zone, Qt::LeftButton, {}, zone->rect().topLeft() + QPoint(30, 12));
        EXPECT_EQ(sheet.fileChooser(), first);  // one chooser at a time
        sheet.fileChooser()->close();
    }
}

}  // namespace statementImportSheetTest
