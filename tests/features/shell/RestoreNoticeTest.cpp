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

    // The window says in plain words that recent changes could not be read, and where the journal
    // that held them was set aside.
    void expectEditsMissingNotice(QMessageBox*& notice)
    {
        ASSERT_TRUE(eventually([&] { return main() && main()->restoreNotice() && main()->restoreNotice()->isVisible(); }));
        notice = main()->restoreNotice();
        EXPECT_EQ(notice->text(), QStringLiteral("Some recent changes couldn't be read"));
        ASSERT_TRUE(store()->restoreNotice() && store()->restoreNotice()->keptAside);
        const QString aside = *store()->restoreNotice()->keptAside;
        EXPECT_TRUE(notice->informativeText().contains(aside)) << notice->informativeText().toStdString();
        EXPECT_TRUE(QFileInfo(aside).fileName().startsWith(QStringLiteral("cached_state.unreadable-")));
        EXPECT_TRUE(QFileInfo::exists(aside));
    }

    // Bills `from` to `last` added one by one, each confirmed by the server, as a user adds them.
    void addBills(int last, int from = 1)
    {
        for (int i = from; i <= last; ++i) {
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

// The journal's frames end where its room (zeros) begins.
qsizetype framesEnd(const QByteArray& journal)
{
    const qsizetype zero = journal.indexOf('\0');
    return zero < 0 ? journal.size() : zero;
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
    QMessageBox* notice = nullptr;
    ASSERT_NO_FATAL_FAILURE(expectEditsMissingNotice(notice));

    // The server held every edit: the sync brings the one that could not be read back, and sends
    // nothing that would replace it.
    ASSERT_TRUE(eventually([&] { return loaded() && billIds(store()->state()) == all; }))
        << billIds(store()->state()).join(u' ').toStdString();
    EXPECT_FALSE(store()->saveError());

    click(notice->findChild<QAbstractButton*>(QStringLiteral("notice.ok")));
    ASSERT_TRUE(eventually([&] { return main()->restoreNotice() == nullptr; }));
    EXPECT_FALSE(store()->restoreNotice());
}

TEST_F(RestoreNotice, EachDamageIsToldExactlyWhenAnEditMayBeMissing)
{
    struct Case {
        const char* name;
        // Damages the journal, given the record of an edit in the middle of it.
        std::function<void(QByteArray&, std::pair<qsizetype, qsizetype>)> damage;
        bool told;
    };
    const Case cases[] = {
        {"a byte flipped inside an edit",
         [](QByteArray& journal, auto record) {
             const qsizetype at = (record.first + record.second) / 2;
             journal[at] = char(journal[at] ^ 0x01);
         }, true},
        // The file cut short in the middle of an edit by something else: that edit and every one
        // after it are gone from this computer.
        {"cut inside an edit", [](QByteArray& journal, auto record) { journal.truncate((record.first + record.second) / 2); }, true},
        // The last write stopped halfway through the room written ahead of it: it never ended, so
        // nobody was told it was saved.
        {"the last write torn in the room",
         [](QByteArray& journal, auto) {
             const qsizetype end = framesEnd(journal);
             const qsizetype begin = journal.lastIndexOf('\n', journal.lastIndexOf('\n', end - 2) - 1) + 1;
             for (qsizetype i = (begin + end) / 2; i < end; ++i) journal[i] = '\0';
         }, false},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bills of each round's own, so that the damage hits this round's edits.
        const int first = 3 * round++ + 1;
        addBills(first + 2, first);
        const QStringList all = billIds(store()->state());
        restartWith([&](QByteArray& journal) {
            const auto record = recordOf(journal, QStringLiteral("bill-%1").arg(first + 1));
            ASSERT_GT(record.second, record.first);
            c.damage(journal, record);
        });
        if (c.told) {
            QMessageBox* notice = nullptr;
            ASSERT_NO_FATAL_FAILURE(expectEditsMissingNotice(notice));
            click(notice->findChild<QAbstractButton*>(QStringLiteral("notice.ok")));
            ASSERT_TRUE(eventually([&] { return main()->restoreNotice() == nullptr; }));
        } else {
            ASSERT_TRUE(eventually([&] { return main() && loaded(); }));
            QTest::qWait(50);
            EXPECT_EQ(main()->restoreNotice(), nullptr);
            EXPECT_FALSE(store()->restoreNotice());
        }
        // The server held every edit: the next sync brings back what this computer lost.
        ASSERT_TRUE(eventually([&] { return loaded() && billIds(store()->state()) == all; }))
            << billIds(store()->state()).join(u' ').toStdString();
    }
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
