// The CSV import sheet: a conversion of older options never replaces a newer one, the review lists
// at most 20 rows, the currency field's rate rule, an import the store refused keeps the sheet open
// in review until a second press succeeds, and a closed sheet's waiting conversions never run.

#include "locale/DateNames.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "settings/CSVImportSheet.h"
#include "settings/SettingsKit.h"
#include "support/Await.h"

#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace csvImportSheetTest {

using pennrook::settings::CSVImportSheet;
using testsupport::eventually;
namespace CSV = pennrook::model::importing;
using pennrook::model::SpendingEntry;
using pennrook::model::SpendingType;

namespace {

CSV::CSVTable table(int rows)
{
    CSV::CSVTable t;
    t.id = QUuid::createUuid();
    t.headers = {QStringLiteral("Date"), QStringLiteral("Amount"), QStringLiteral("Note")};
    for (int i = 0; i < rows; ++i)
        t.rows.append({QStringLiteral("2025-01-%1").arg(1 + i % 28, 2, 10, QChar(u'0')), QStringLiteral("-%1").arg(1000 + i),
                       QStringLiteral("Row %1").arg(i)});
    return t;
}

CSV::CSVOptions options(const CSV::CSVTable& t)
{
    CSV::CSVOptions o = CSV::suggestedOptions(t, QStringLiteral("IDR"));
    o.currency = QStringLiteral("IDR");
    o.rate = 1;
    return o;
}

CSVImportSheet::Importer neverCalled()
{
    return [](CSV::CSVPreview) -> QCoro::Task<bool> { co_return false; };
}

}  // namespace

TEST(CSVImportSheet, AStalePreviewNeverReplacesTheNewerOne)
{
    const CSV::CSVTable t = table(30);
    CSVImportSheet sheet(t, {}, options(t), neverCalled());
    ASSERT_TRUE(eventually([&] { return sheet.preview().has_value(); }));
    EXPECT_EQ(sheet.preview()->entries.size(), 30);

    // The conversion of the first change is slow; the second change's comes back first.
    std::atomic<int> started = 0;
    sheet.setConverterForTesting([&started](const CSV::CSVTable& tb, const CSV::CSVOptions& o, const QList<SpendingEntry>& existing) {
        const bool slow = !o.columns.contains(QStringLiteral("description"));
        ++started;
        if (slow) QThread::msleep(300);
        auto out = CSV::preview(tb, o, existing, {});
        if (out && slow) out->entries.resize(1);  // marks the stale result
        return out;
    });
    ASSERT_TRUE(eventually([&] { return sheet.preview().has_value(); }));
    ASSERT_EQ(sheet.options().columns.value(QStringLiteral("description"), -1), 2);
    sheet.mapColumn(QStringLiteral("description"), -1);
    EXPECT_FALSE(sheet.preview().has_value());
    EXPECT_TRUE(sheet.isWorking());
    sheet.mapColumn(QStringLiteral("description"), 2);

    int settled = 0;
    QObject::connect(&sheet, &CSVImportSheet::previewSettled, [&settled] { ++settled; });
    ASSERT_TRUE(eventually([&] { return started == 3 && sheet.preview().has_value(); }));
    // Let the slow one finish too: it must not land.
    QThread::msleep(400);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(settled, 1);
    ASSERT_TRUE(sheet.preview().has_value());
    EXPECT_EQ(sheet.preview()->entries.size(), 30);
    EXPECT_FALSE(sheet.isWorking());
    EXPECT_EQ(sheet.options().columns.value(QStringLiteral("description")), 2);
}

TEST(CSVImportSheet, ReviewShowsTwentyRowsAndARefusedImportKeepsTheSheetOpen)
{
    const CSV::CSVTable t = table(150);
    int calls = 0;
    bool storeReady = false;
    CSVImportSheet::Importer importer = [&](CSV::CSVPreview preview) -> QCoro::Task<bool> {
        ++calls;
        EXPECT_EQ(preview.entries.size(), 150);
        co_return storeReady;
    };
    CSVImportSheet sheet(t, {}, options(t), importer);
    ASSERT_TRUE(eventually([&] { return sheet.preview().has_value(); }));
    EXPECT_EQ(sheet.summaryText(), pennrook::locale::localize(u"csv.summary", {{u"count", QStringLiteral("150")},
                                                                                   {u"duplicates", QStringLiteral("0")},
                                                                                   {u"transfers", QStringLiteral("0")}}));
    EXPECT_TRUE(sheet.canSave());
    EXPECT_TRUE(sheet.reviewLines().isEmpty());

    sheet.confirm();
    ASSERT_TRUE(sheet.isReviewing());
    const QStringList lines = sheet.reviewLines();
    ASSERT_EQ(lines.size(), CSVImportSheet::kReviewRows);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("2025-01-01 · other"))) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().contains(QChar(0x2212))) << "an expense shows the minus sign";
    // Options cannot change while reviewing.
    sheet.mapColumn(QStringLiteral("description"), -1);
    EXPECT_TRUE(sheet.options().columns.contains(QStringLiteral("description")));

    sheet.setVisible(true);
    sheet.confirm();
    ASSERT_TRUE(eventually([&] { return !sheet.isWorking(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(sheet.isReviewing());
    EXPECT_EQ(sheet.error(), pennrook::locale::localize(u"nav.saveNotReady"));

    storeReady = true;
    sheet.confirm();
    ASSERT_TRUE(eventually([&] { return !sheet.isVisible(); }));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST(CSVImportSheet, BackLeavesTheReviewAndAllImportedBeforeCannotBePreviewed)
{
    const CSV::CSVTable t = table(3);
    CSV::CSVPreview first = *CSV::preview(t, options(t), {}, {});
    CSVImportSheet sheet(t, first.entries, options(t), neverCalled());
    ASSERT_TRUE(eventually([&] { return sheet.preview().has_value(); }));
    EXPECT_TRUE(sheet.preview()->entries.isEmpty());
    EXPECT_EQ(sheet.preview()->duplicates, 3);
    EXPECT_FALSE(sheet.canSave());
    // Every row was read: the sheet says there is nothing new, not that nothing could be read.
    sheet.setVisible(true);
    EXPECT_EQ(sheet.summaryText(), QStringLiteral("0 new · 3 already imported · 0 transfers skipped"));
    auto* empty = sheet.findChild<QLabel*>(QStringLiteral("csvEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), QStringLiteral("No new transactions to import."));
    sheet.confirm();
    EXPECT_FALSE(sheet.isReviewing());

    CSVImportSheet fresh(t, {}, options(t), neverCalled());
    fresh.setVisible(true);
    ASSERT_TRUE(eventually([&] { return fresh.preview().has_value(); }));
    fresh.confirm();
    ASSERT_TRUE(fresh.isReviewing());
    fresh.reject();  // "Edit mapping" goes back; the sheet stays
    EXPECT_FALSE(fresh.isReviewing());
    EXPECT_TRUE(fresh.isVisible());
    fresh.reject();
    EXPECT_FALSE(fresh.isVisible());
}

TEST(CSVImportSheet, AFileIsReadInTheFormsItsRowsUseAndEachChoiceSaysWhatItReads)
{
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
    CSV::CSVTable t;
    t.id = QUuid::createUuid();
    t.headers = {QStringLiteral("Tanggal"), QStringLiteral("Jumlah")};
    t.rows = {{QStringLiteral("03/04/2025"), QStringLiteral("125.000")}, {QStringLiteral("28/04/2025"), QStringLiteral("-45.500")}};
    CSVImportSheet sheet(t, {}, options(t), neverCalled());
    ASSERT_TRUE(eventually([&] { return sheet.preview().has_value(); }));
    EXPECT_EQ(sheet.options().dateOrder, u"dmy");
    EXPECT_EQ(sheet.options().decimal, u",");
    ASSERT_EQ(sheet.preview()->entries.size(), 2);
    EXPECT_EQ(sheet.preview()->entries[0].amount, 125'000);
    EXPECT_EQ(sheet.preview()->entries[0].date, u"2025-04-03");

    const auto titles = [&](const char* row) {
        QStringList out;
        auto* menu = sheet.findChild<QWidget*>(QString::fromLatin1(row))->findChild<pennrook::settings::SettingsMenuButton*>();
        for (const auto& option : menu->options()) out.append(option.title);
        return out;
    };
    EXPECT_EQ(titles("csvDecimal"), (QStringList{QStringLiteral("1,234.56 — “125.000” reads as 125"),
                                                 QStringLiteral("1.234,56 — “125.000” reads as 125,000")}));
    EXPECT_EQ(titles("csvDateOrder"),
              (QStringList{QStringLiteral("YYYY-MM-DD — “03/04/2025” does not read"),
                           QStringLiteral("DD/MM/YYYY — “03/04/2025” reads as ") + pennrook::locale::formatDate(4, 3, 2025),
                           QStringLiteral("MM/DD/YYYY — “03/04/2025” reads as ") + pennrook::locale::formatDate(3, 4, 2025)}));

    // The other mark reads the amounts as they are not meant: the sheet goes by the user's choice.
    CSV::CSVOptions pointed = sheet.options();
    pointed.decimal = QStringLiteral(".");
    sheet.setOptions(pointed);
    ASSERT_TRUE(eventually([&] { return sheet.preview().has_value(); }));
    EXPECT_EQ(sheet.preview()->entries[0].amount, 125);
}

TEST(CSVImportSheet, ClosingTheSheetDropsTheConversionsStillWaiting)
{
    const CSV::CSVTable t = table(2);
    auto sheet = std::make_unique<CSVImportSheet>(t, QList<SpendingEntry>{}, options(t), neverCalled());
    ASSERT_TRUE(eventually([&] { return sheet->preview().has_value(); }));

    // The first conversion is held on the pool's one thread; two more changes queue behind it.
    QSemaphore running, release;
    std::atomic<int> runs = 0;
    sheet->setConverterForTesting([&](const CSV::CSVTable& tb, const CSV::CSVOptions& o, const QList<SpendingEntry>& existing) {
        ++runs;
        running.release();
        release.acquire();
        return CSV::preview(tb, o, existing, {});
    });
    ASSERT_TRUE(running.tryAcquire(1, 15000));
    sheet->setCurrencyText(QStringLiteral("usd"));
    sheet->setCurrencyText(QStringLiteral("eur"));
    sheet.reset();
    release.release(3);

    // Conversions run in order: once a new sheet's first one has come back, the closed sheet's
    // queue has been through the pool, and only the one that was running ran.
    CSVImportSheet next(t, {}, options(t), neverCalled());
    ASSERT_TRUE(eventually([&] { return next.preview().has_value(); }));
    EXPECT_EQ(runs, 1);
}

TEST(CSVImportSheet, CurrencyTextSetsTheRateRule)
{
    const CSV::CSVTable t = table(2);
    CSVImportSheet sheet(t, {}, options(t), neverCalled());
    struct Case {
        const char* typed;
        const char* stored;
        double rate;
    };
    for (const Case& c : {Case{"usd", "USD", 0}, Case{"idr", "IDR", 1}, Case{"Eur", "EUR", 0}}) {
        sheet.setCurrencyText(QString::fromLatin1(c.typed));
        EXPECT_EQ(sheet.options().currency, QLatin1String(c.stored));
        EXPECT_EQ(sheet.options().rate, c.rate) << c.typed;
    }
    // The rate's hint stands with the rate row: a file in IDR has no rate to speak of.
    auto* rateHint = sheet.findChild<QWidget*>(QStringLiteral("csvRateHint"));
    ASSERT_TRUE(rateHint);
    sheet.setCurrencyText(QStringLiteral("idr"));
    EXPECT_FALSE(sheet.showsRateField());
    EXPECT_TRUE(rateHint->isHidden());
    // No rates are loaded in the tests, so a foreign code asks for one.
    sheet.setCurrencyText(QStringLiteral("usd"));
    EXPECT_TRUE(sheet.showsRateField());
    EXPECT_FALSE(rateHint->isHidden());
}

// The rate a user types is read as every typed number: a text that does not read leaves the rate
// asked for and says why under the block.
TEST(CSVImportSheet, ATypedRateIsReadByTheOneRuleAndSaysWhyItDoesNot)
{
    const CSV::CSVTable t = table(2);
    CSVImportSheet sheet(t, {}, options(t), neverCalled());
    sheet.setCurrencyText(QStringLiteral("usd"));
    auto* rate = sheet.findChild<QLineEdit*>(QStringLiteral("csvRate"));
    auto* issue = sheet.findChild<QWidget*>(QStringLiteral("csvRateIssue"));
    ASSERT_TRUE(rate && issue);
    struct Case {
        const char* typed;
        double rate;
        bool says;
    };
    for (const Case& c : {Case{"15,750.5", 15'750.5, false}, Case{"15750", 15'750, false}, Case{"1,5", 0, true},
                          Case{"1e3", 0, true}, Case{"0x10", 0, true}, Case{"-5", 0, true}, Case{"", 0, false}}) {
        rate->setText(QString::fromLatin1(c.typed));
        Q_EMIT rate->textEdited(rate->text());
        EXPECT_EQ(sheet.options().rate, c.rate) << c.typed;
        EXPECT_EQ(!issue->isHidden(), c.says) << c.typed;
    }
}

}  // namespace csvImportSheetTest
