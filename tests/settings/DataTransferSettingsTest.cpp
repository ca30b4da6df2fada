// The data-transfer section: what it shows before and after a saved export, the file checks of an
// import (the size limit before reading, CSV files to the CSV sheet, a JSON file that is not a
// backup), and a backup saved owner-only and restored with its preferences after confirmation.

#include "app/AppModelTestSupport.h"
#include "locale/Localize.h"
#include "model/categories/CategoryOverrideStores.h"
#include "platform/UserDefaults.h"
#include "settings/CSVImportSheet.h"
#include "settings/DataTransferSettings.h"
#include "settings/SectionContext.h"
#include "ui/controls/ThemedLabel.h"
#include "store/capture/CaptureStore.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QFileDialog>

#include <sys/stat.h>

namespace dataTransferSettingsTest {

using namespace apptest;
using pennrook::locale::localize;
using pennrook::settings::DataTransferSettings;
using testsupport::eventually;
namespace model = pennrook::model;

namespace {

class DataTransferSettingsTest : public settingstest::WithSectionContext<AppModelTest> {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        model::SpendingEntry lunch;
        lunch.id = QStringLiteral("lunch");
        lunch.category = QStringLiteral("food");
        lunch.amount = 45'000;
        lunch.date = QStringLiteral("2025-02-03");
        pennrook::store::AppDataStore::Change change = [lunch](const model::AppData& d) { return d.withSpendingEntries({lunch}); };
        ASSERT_TRUE(run(model->applyChange(std::move(change))));
        pennrook::store::CaptureStore::Places places;
        places.activeAccount = [] { return std::optional<QString>(QStringLiteral("account")); };
        places.accountFolder = [this](const QString& key) -> QString { return files.path() + QStringLiteral("/accounts/") + key; };
        captures = std::make_unique<pennrook::store::CaptureStore>(places);
        model->setBackupCaptureStore(captures.get());
    }
    void TearDown() override
    {
        model->setBackupCaptureStore(nullptr);
        captures.reset();
        AppModelTest::TearDown();
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.path() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    void settle(DataTransferSettings& page)
    {
        ASSERT_TRUE(eventually([&] { return !page.isWorking(); }));
    }

    pennrook::platform::UserDefaults& defaults() { return pennrook::platform::UserDefaults::standard(); }
    QTemporaryDir files;
    std::unique_ptr<pennrook::store::CaptureStore> captures;
};

}  // namespace

TEST_F(DataTransferSettingsTest, ShowsWhatABackupHoldsAndOffersBothActions)
{
    DataTransferSettings page(context(), model.get(), defaults());
    EXPECT_EQ(page.lastExported(), 0);
    EXPECT_TRUE(page.exportRow()->isEnabled());
    EXPECT_TRUE(page.importRow()->isEnabled());
    EXPECT_EQ(page.contentCounts(), (QList<qint64>{0, 0, 1, 0, 0, 31}));

    // Locked: a chosen file is ignored and nothing is shown.
    model->setLocked(true);
    EXPECT_FALSE(page.canChangeData());
    run(page.importFile(write(QStringLiteral("a.csv"), "Date,Amount\n2025-01-01,-5\n")));
    EXPECT_FALSE(page.message().has_value());
    EXPECT_EQ(page.csvSheet(), nullptr);
    model->setLocked(false);

    model->setDemo(true);
    DataTransferSettings demo(context(), model.get(), defaults());
    EXPECT_FALSE(demo.importRow()->isEnabled());
    model->setDemo(false);
}

// "Exported 59 seconds ago" moves on while the page is open, as often as its words change and no
// more: every second at first, every hour hours later; a page out of sight keeps no timer.
TEST_F(DataTransferSettingsTest, TheBackupLineMovesOnWhileThePageShows)
{
    const QDateTime now = QDateTime::currentDateTime();
    const auto exportedAgo = [&](qint64 ms) {
        defaults().setDouble(DataTransferSettings(context(), model.get(), defaults()).lastExportedKey(),
                             double(now.toMSecsSinceEpoch() - ms) / 1000.0);
    };
    exportedAgo(59'400);
    DataTransferSettings page(context(), model.get(), defaults());
    const auto* timer = page.findChild<QTimer*>(QStringLiteral("backupLineTimer"));
    ASSERT_TRUE(timer);
    EXPECT_FALSE(timer->isActive());  // not shown yet
    page.show();
    auto* line = page.findChild<pennrook::ui::ThemedLabel*>(QStringLiteral("settingsRowSubtitle"));
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->text().contains(QStringLiteral("59 seconds ago"))) << line->text().toStdString();
    EXPECT_TRUE(timer->isActive());
    EXPECT_LE(timer->interval(), 1000);
    EXPECT_TRUE(eventually([&] { return line->text().contains(QStringLiteral("1 minute ago")); }));
    EXPECT_GT(timer->interval(), 50'000);  // the next word comes a minute later
    page.hide();
    EXPECT_FALSE(timer->isActive());

    exportedAgo(2 * 3600'000 + 60'000);
    DataTransferSettings later(context(), model.get(), defaults());
    later.show();
    const auto* laterTimer = later.findChild<QTimer*>(QStringLiteral("backupLineTimer"));
    ASSERT_TRUE(laterTimer && laterTimer->isActive());
    EXPECT_GT(laterTimer->interval(), 55 * 60'000);
}

TEST_F(DataTransferSettingsTest, ImportChecksTheFileBeforeTrustingIt)
{
    DataTransferSettings page(context(), model.get(), defaults());
    const QString invalid = localize(u"dataTransfer.invalidFile") + u' ';

    // One byte over the limit is refused by its size.
    QString big = files.path() + QStringLiteral("/big.json");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(model::BackupArchive::maxFileBytes + 1));
    }
    run(page.importFile(big));
    EXPECT_EQ(page.message(), invalid + localize(u"dataTransfer.fileTooLarge"));
    EXPECT_TRUE(page.failed());

    // CSV text under a ".json" name is not a backup; under ".CSV" it goes to the CSV sheet.
    const QByteArray csv = "Date,Amount,Note\n2025-01-02,-25000,Coffee\n";
    run(page.importFile(write(QStringLiteral("history.json"), csv)));
    settle(page);
    ASSERT_TRUE(page.message().has_value());
    EXPECT_TRUE(page.message()->startsWith(invalid));
    EXPECT_FALSE(page.pending().has_value());
    run(page.importFile(write(QStringLiteral("history.CSV"), csv)));
    settle(page);
    ASSERT_NE(page.csvSheet(), nullptr);
    EXPECT_EQ(page.confirmation(), nullptr);
    pennrook::settings::CSVImportSheet* sheet = page.csvSheet();
    ASSERT_TRUE(eventually([&] { return sheet->preview().has_value(); }));
    sheet->confirm();
    sheet->confirm();
    ASSERT_TRUE(eventually([&] { return page.message() == localize(u"csv.success"); }));
    EXPECT_EQ(store().state()->spendingEntries.size(), 2);
}

TEST_F(DataTransferSettingsTest, ABackupIsSavedOwnerOnlyAndRestoredWithItsPreferences)
{
    DataTransferSettings page(context(), model.get(), defaults());
    defaults().setString(QStringLiteral("cards.stackStyle"), QStringLiteral("spotlight"));
    page.startExport();
    ASSERT_TRUE(eventually([&] { return page.fileChooser() != nullptr; }));
    // The chooser opens at the user's home, wherever the program was started.
    EXPECT_EQ(qobject_cast<QFileDialog*>(page.fileChooser())->directory().absolutePath(), QDir::homePath());
    const QString path = files.path() + QStringLiteral("/pennrook-backup.json");
    run(page.saveExport(path));
    settle(page);
    EXPECT_EQ(page.message(), localize(u"mac.backupSaved"));
    EXPECT_GT(page.lastExported(), 0);
    EXPECT_EQ(defaults().doubleValue(page.lastExportedKey()), page.lastExported());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);

    // The account moves on; the restore brings back the document and the preference.
    pennrook::store::AppDataStore::Change clear = [](const model::AppData& d) { return d.withSpendingEntries({}); };
    ASSERT_TRUE(run(model->applyChange(std::move(clear))));
    defaults().setString(QStringLiteral("cards.stackStyle"), QStringLiteral("compact"));
    run(page.importFile(path));
    settle(page);
    ASSERT_TRUE(page.pending().has_value());
    ASSERT_NE(page.confirmation(), nullptr);
    page.cancelReplace();
    EXPECT_FALSE(page.pending().has_value());
    EXPECT_TRUE(store().state()->spendingEntries.isEmpty());

    run(page.importFile(path));
    settle(page);
    page.confirmReplace();
    ASSERT_TRUE(eventually([&] { return page.message() == localize(u"mac.backupImported"); }));
    EXPECT_FALSE(page.failed());
    ASSERT_EQ(store().state()->spendingEntries.size(), 1);
    EXPECT_EQ(store().state()->spendingEntries.first().id, u"lunch");
    EXPECT_EQ(defaults().stringValue(QStringLiteral("cards.stackStyle")), u"spotlight");
}

}  // namespace dataTransferSettingsTest
