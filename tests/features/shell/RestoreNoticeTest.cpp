// A start that finds the edits kept on this computer damaged: the window says what could not be read
// and where the damaged file went, and the next sync brings back what the server already holds.

#include "ShellTestSupport.h"

#include "features/shell/MainWindow.h"
#include "features/shell/RootView.h"
#include "store/CacheJournal.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

namespace restoreNoticeTest {

using namespace shelltest;
using pennrook::features::MainWindow;
using pennrook::model::AppData;

namespace {

QStringList billIds(const std::optional<AppData>& d)
{
    QStringList ids;
    if (d)
        for (const auto& b : d->bills) ids.append(b.id);
    return ids;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

class RestoreNotice : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        registerDirectly(QStringLiteral("ann@example.com"), QStringLiteral("ann"));
        openWindow();
        ASSERT_TRUE(eventually([&] { return main() && loaded(); }));
        ASSERT_TRUE(store()->usesEditJournal());
    }
    MainWindow* main() const { return window->rootView()->mainWindow(); }

    // Bills added one by one, each confirmed by the server, as a user adds them.
    void addBills(int count)
    {
        for (int i = 1; i <= count; ++i) {
            const QString id = QStringLiteral("bill-%1").arg(i);
            pennrook::store::AppDataStore::Change change = [id](const AppData& d) {
                auto bills = d.bills;
                pennrook::model::Bill b;
                b.id = id;
                b.name = id;
                b.category = QStringLiteral("housing_utilities");
                b.amount = 100;
                b.dueDay = 5;
                bills.append(b);
                return d.withBills(bills);
            };
            ASSERT_TRUE(run(model->applyChange(std::move(change))));
            ASSERT_TRUE(eventually([&] { return loaded(); }));
        }
    }
    // The app ends as a killed one does: the cache file and the journal as they were, nothing
    // written into the cache file at the end. `damage` changes the journal before the next start.
    void restartWith(const std::function<void(QByteArray&)>& damage)
    {
        const QString cache = store()->cacheFile();
        const QString journal = pennrook::store::journalPathFor(cache);
        const QByteArray cacheBytes = bytesOf(cache);
        QByteArray journalBytes = bytesOf(journal);
        ASSERT_FALSE(journalBytes.isEmpty());
        window.reset();
        context.reset();
        model.reset();
        ASSERT_TRUE(eventually([] { return pennrook::app::AppModel::retiringStores() == 0; }));
        damage(journalBytes);
        ASSERT_TRUE(writeBytes(cache, cacheBytes));
        ASSERT_TRUE(writeBytes(journal, journalBytes));
        openWindow();
    }
};

// Where the record that added `id` begins and ends in the journal.
std::pair<qsizetype, qsizetype> recordOf(const QByteArray& journal, const QString& id)
{
    const qsizetype inside = journal.indexOf("\"add\":[{\"at\"");
    qsizetype at = journal.indexOf(("\"id\":\"" + id + "\"").toUtf8(), inside);
    const qsizetype begin = journal.lastIndexOf('\n', journal.lastIndexOf('\n', at) - 1) + 1;
    return {begin, journal.indexOf('\n', at)};
}

}  // namespace

TEST_F(RestoreNotice, ADamagedEditIsToldWithTheSetAsideFileAndTheNextSyncBringsItBack)
{
    addBills(8);
    const QStringList all = billIds(store()->state());
    ASSERT_EQ(all.size(), 8);
    restartWith([](QByteArray& journal) {
        const auto [begin, end] = recordOf(journal, QStringLiteral("bill-3"));
        ASSERT_GT(end, begin);
        journal[(begin + end) / 2] = char(journal[(begin + end) / 2] ^ 0x01);
    });

    // The window tells what happened, in plain words, and where the damaged file is.
    ASSERT_TRUE(eventually([&] { return main() && main()->restoreNotice() && main()->restoreNotice()->isVisible(); }));
    QMessageBox* notice = main()->restoreNotice();
    EXPECT_EQ(notice->text(), QStringLiteral("Some recent changes couldn't be read"));
    ASSERT_TRUE(store()->restoreNotice() && store()->restoreNotice()->keptAside);
    const QString aside = *store()->restoreNotice()->keptAside;
    EXPECT_TRUE(notice->informativeText().contains(aside)) << notice->informativeText().toStdString();
    EXPECT_TRUE(QFileInfo(aside).fileName().startsWith(QStringLiteral("cached_state.unreadable-")));
    EXPECT_TRUE(QFileInfo::exists(aside));

    // The server held every edit: the sync brings the one that could not be read back, and sends
    // nothing that would replace it.
    ASSERT_TRUE(eventually([&] { return loaded() && billIds(store()->state()) == all; }))
        << billIds(store()->state()).join(u' ').toStdString();
    EXPECT_FALSE(store()->saveError());

    click(notice->findChild<QAbstractButton*>(QStringLiteral("notice.ok")));
    ASSERT_TRUE(eventually([&] { return main()->restoreNotice() == nullptr; }));
    EXPECT_FALSE(store()->restoreNotice());
}

TEST_F(RestoreNotice, AJournalReadWholeSaysNothing)
{
    addBills(3);
    const QStringList all = billIds(store()->state());
    restartWith([](QByteArray&) {});
    ASSERT_TRUE(eventually([&] { return main() && loaded(); }));
    EXPECT_EQ(billIds(store()->state()), all);
    QTest::qWait(50);
    EXPECT_EQ(main()->restoreNotice(), nullptr);
    EXPECT_FALSE(store()->restoreNotice());
}

}  // namespace restoreNoticeTest
