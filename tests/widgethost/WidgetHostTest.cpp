#include "widgethost/WidgetHost.h"

#include "privatebus/HelperProcess.h"
#include "shared/WidgetGalleryOffer.h"
#include "shared/WidgetsReload.h"
#include "support/FakeLogind.h"
#include "support/PrivateBus.h"
#include "support/PrivateDisplay.h"
#include "support/TempHome.h"
#include "support/TestPaths.h"
#include "locale/Localize.h"
#include "widgethost/AddExpenseControl.h"
#include "widgethost/ScreenLockWatch.h"
#include "widgethost/WidgetWindow.h"
#include "widgethost/FakeWidgetExtension.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtCore/QTimeZone>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtDBus/QDBusMessage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <sys/stat.h>

namespace widgetHostTest {

using pennrook::platform::WidgetFamily;
using pennrook::platform::WidgetPresentation;
using pennrook::widgethost::PlacedWidget;
using pennrook::widgethost::PlacementsFile;
using pennrook::widgethost::ReloadSchedule;
using pennrook::widgethost::WidgetAutostart;
using pennrook::widgethost::WidgetHost;
using pennrook::widgethost::WidgetHostSetup;
using widgethosttest::FakeWidgetExtension;
using widgethosttest::FakeWidgetView;

namespace {

const QString kCard = QString::fromLatin1(FakeWidgetExtension::kCard);
const QString kDue = QString::fromLatin1(FakeWidgetExtension::kDue);

// logind on a private system bus, and the screen saver on the test's session bus.
struct LockServices {
    explicit LockServices(testsupport::PrivateBus& session)
        : logind(system.connect(QStringLiteral("logind"))), saver(session.connect(QStringLiteral("screensaver")))
    {
    }
    bool publish() { return system.isReady() && logind.publish() && saver.publish(); }

    testsupport::PrivateBus system{testsupport::PrivateBus::Kind::system};
    testsupport::FakeLogind logind;
    testsupport::FakeScreenSaver saver;
};

class WidgetHostTest : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isReady()) << bus.error().toStdString();
        hostBus = bus.connect(QStringLiteral("host"));
        appBus = bus.connect(QStringLiteral("app"));
        snapshotPath = home.dataHome() + QStringLiteral("/group.test/widget-snapshot.json");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(snapshotPath).absolutePath()));
    }

    std::unique_ptr<WidgetHost> makeHost(bool withAutostart = false)
    {
        WidgetHostSetup setup;
        setup.extension = &extension;
        setup.placementsPath = PlacementsFile::defaultPath();
        setup.snapshotPath = snapshotPath;
        if (withAutostart) setup.autostart.emplace(autostartPath(), QStringLiteral("/opt/pennrook/bin/pennrook-widgets"));
        setup.clock = [this] { return now; };
        setup.urlScheme = QStringLiteral("pennrook-widget");
        setup.openUrl = [this](const QUrl& url) { opened.append(url); };
        setup.addExpense = [this] { ++addExpenses; };
        setup.readSnapshot = [this] {
            ++snapshotReads;
            return reader ? reader() : pennrook::shared::readWidgetSnapshotFile(snapshotPath);
        };
        if (!screens.isEmpty()) setup.screens = [this] { return screens; };
        auto host = std::make_unique<WidgetHost>(std::move(setup));
        host->listenForReloads(hostBus);
        return host;
    }

    // The host reads the snapshot on a thread of its own: these wait for the reading they start.
    template <class Start>
    static void awaitReading(WidgetHost& host, Start start)
    {
        QSignalSpy read(&host, &WidgetHost::reloaded);
        start();
        ASSERT_TRUE(read.wait(10000));
    }
    static void restore(WidgetHost& host) { awaitReading(host, [&] { host.restore(); }); }
    static void reload(WidgetHost& host) { awaitReading(host, [&] { host.reloadAll(); }); }

    QString autostartPath() const { return home.configHome() + QStringLiteral("/autostart/app.pennrook.widgets.desktop"); }

    QList<FakeWidgetView*> placedViews() const { return extension.liveViews(WidgetPresentation::placed); }
    static FakeWidgetView* viewOf(WidgetHost& host, const QString& id)
    {
        auto* window = host.window(id);
        return window ? qobject_cast<FakeWidgetView*>(window->content()) : nullptr;
    }
    // The user drags the window by `by` with the pointer pressed on its content.
    static void drag(pennrook::widgethost::WidgetWindow& window, QPoint by)
    {
        QWidget* content = window.content();
        const QPoint start(20, 20);
        const QPoint globalStart = content->mapToGlobal(start);
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(at), QPointF(globalStart + (at - start)),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(content, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        send(QEvent::MouseMove, start + by / 2, Qt::LeftButton);
        send(QEvent::MouseMove, start + by, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start + by, Qt::NoButton);
    }
    static void trigger(QMenu* menu, const QString& name)
    {
        auto* action = menu->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        action->trigger();
    }

    QDateTime now{QDate(2026, 3, 14), QTime(14, 0)};
    FakeWidgetExtension extension{[this] { return now; }};
    testsupport::PrivateBus bus{testsupport::PrivateBus::Kind::session};
    QDBusConnection hostBus{QString()};
    QDBusConnection appBus{QString()};
    QString snapshotPath;
    QList<QUrl> opened;
    int addExpenses = 0;
    std::atomic<int> snapshotReads = 0;  // counted on the host's reading thread
    std::function<pennrook::shared::WidgetSnapshotReading()> reader;  // none: the file at snapshotPath
    QList<pennrook::widgethost::ScreenArea> screens;  // none: the platform's
};

}  // namespace

TEST_F(WidgetHostTest, PlacesRestoresAndReloadsWidgetsWhenTheApplicationAsksOrTheFileChanges)
{
    QString cardId;
    QString dueId;
    {
        auto host = makeHost();
        restore(*host);
        cardId = host->addWidget(kCard, WidgetFamily::medium, QPoint(300, 40));
        dueId = host->addWidget(kDue, WidgetFamily::small, QPoint(20, 500));
        ASSERT_FALSE(cardId.isEmpty());
        EXPECT_TRUE(host->addWidget(kDue, WidgetFamily::large, QPoint()).isEmpty());  // a size the kind lacks
        EXPECT_TRUE(host->addWidget(QStringLiteral("Unknown"), WidgetFamily::small, QPoint()).isEmpty());

        auto* window = host->window(cardId);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnBottomHint));  // below, unless chosen otherwise
        EXPECT_EQ(window->pos(), QPoint(300, 40));
        EXPECT_EQ(window->size(), QSize(364, 170));
        // A new widget starts with each option's default, and no card until one is chosen.
        EXPECT_EQ(viewOf(*host, cardId)->configuration,
                  (pennrook::platform::WidgetConfiguration{{QStringLiteral("style"), QStringLiteral("accent")}}));

        std::unique_ptr<QMenu> menu(host->buildMenu(cardId));
        trigger(menu.get(), QStringLiteral("option-c2"));
        // Moved without the user: put back, and not kept. Dragged: kept where it came to rest.
        host->window(dueId)->move(QPoint(0, 0));
        QTest::qWait(500);  // longer than a moved window takes to come to rest
        EXPECT_EQ(host->window(dueId)->pos(), QPoint(20, 500));
        EXPECT_EQ(host->placements().widgets.at(1).position, QPoint(20, 500));
        drag(*host->window(dueId), QPoint(20, 20));
        EXPECT_EQ(host->window(dueId)->pos(), QPoint(40, 520));
        ASSERT_TRUE(QTest::qWaitFor([&] { return host->placements().widgets.at(1).position == QPoint(40, 520); }, 5000));
    }
    EXPECT_TRUE(placedViews().isEmpty());  // the windows went with the host

    auto host = makeHost();
    restore(*host);
    ASSERT_EQ(host->placements().widgets.size(), 2);
    const PlacedWidget& card = host->placements().widgets.at(0);
    EXPECT_EQ(card.kind, kCard);
    EXPECT_EQ(card.family, WidgetFamily::medium);
    EXPECT_EQ(card.position, QPoint(300, 40));
    EXPECT_EQ(card.configuration.value(QStringLiteral("card")), QStringLiteral("c2"));
    ASSERT_NE(viewOf(*host, cardId), nullptr);
    EXPECT_EQ(viewOf(*host, cardId)->configuration.value(QStringLiteral("card")), QStringLiteral("c2"));
    EXPECT_EQ(host->window(dueId)->pos(), QPoint(40, 520));
    EXPECT_EQ(host->window(dueId)->size(), QSize(170, 170));

    // The application's signal on the session bus: every placed view reads the snapshot again,
    // once for a burst of signals.
    QSignalSpy reloaded(host.get(), &WidgetHost::reloaded);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pennrook::shared::WidgetsReload::send(appBus));
    ASSERT_TRUE(reloaded.wait(10000));
    QTest::qWait(400);
    EXPECT_EQ(reloaded.count(), 1);
    for (FakeWidgetView* view : placedViews()) EXPECT_EQ(view->reloads, 1) << view->kind.toStdString();

    // No signal (an application that could not reach the bus): a new file is seen all the same,
    // also when it replaces the old one by a rename, as the application writes it.
    for (const bool byRename : {false, true}) {
        SCOPED_TRACE(byRename ? "renamed over" : "written");
        reloaded.clear();
        const QString target = byRename ? snapshotPath + QStringLiteral(".tmp") : snapshotPath;
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{}");
        file.close();
        if (byRename) { ASSERT_TRUE(::rename(QFile::encodeName(target).constData(), QFile::encodeName(snapshotPath).constData()) == 0); }
        ASSERT_TRUE(reloaded.wait(10000));
    }
    for (FakeWidgetView* view : placedViews()) EXPECT_GE(view->reloads, 3);
}

TEST_F(WidgetHostTest, AReloadReadsTheSnapshotOnceAndEveryWidgetAndPreviewDrawsFromThatReading)
{
    pennrook::shared::WidgetSnapshot written;
    written.generatedAt = QDateTime(QDate(2026, 3, 14), QTime(13, 0), QTimeZone::utc());
    written.lang = QStringLiteral("en");
    const auto write = [&](const QByteArray& bytes) {
        QFile file(snapshotPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    write(written.toJson());

    auto host = makeHost();
    restore(*host);
    const QList<std::pair<QString, WidgetFamily>> placed{
        {kCard, WidgetFamily::medium}, {kCard, WidgetFamily::small}, {kDue, WidgetFamily::small}, {kDue, WidgetFamily::medium}};
    for (const auto& [kind, family] : placed)
        ASSERT_FALSE(host->addWidget(kind, family, QPoint(40, 40)).isEmpty());
    std::unique_ptr<QWidget> preview(host->createPreview(kCard, WidgetFamily::large, nullptr));
    std::unique_ptr<QMenu> menu(host->buildMenu(host->placements().widgets.first().id));
    // Placing, previewing and the menu's choices take the reading the host already has.
    EXPECT_EQ(snapshotReads.load(), 1);

    const auto drawnFrom = [&] {
        QList<const pennrook::shared::WidgetSnapshot*> readings;
        for (FakeWidgetView* view : extension.liveViews(WidgetPresentation::placed)) readings.append(view->snapshot.get());
        for (FakeWidgetView* view : extension.liveViews(WidgetPresentation::preview)) readings.append(view->snapshot.get());
        return readings;
    };
    snapshotReads = 0;
    reload(*host);
    EXPECT_EQ(snapshotReads.load(), 1);
    ASSERT_NE(host->snapshot(), nullptr);
    EXPECT_EQ(*host->snapshot(), written);
    const auto readings = drawnFrom();
    ASSERT_EQ(readings.size(), 5);
    for (const auto* reading : readings) EXPECT_EQ(reading, host->snapshot().get());

    // A file that does not decode is no snapshot, for every view alike.
    write(QByteArray(written.toJson()).replace("\"lang\"", "\"language\""));
    snapshotReads = 0;
    reload(*host);
    EXPECT_EQ(snapshotReads.load(), 1);
    EXPECT_EQ(host->snapshot(), nullptr);
    for (const auto* reading : drawnFrom()) EXPECT_EQ(reading, nullptr);
}

TEST_F(WidgetHostTest, TheSnapshotIsReadOffTheGuiThreadAndOnlyFromARegularFileOfTheUsers)
{
    pennrook::shared::WidgetSnapshot written;
    written.generatedAt = QDateTime(QDate(2026, 3, 14), QTime(13, 0), QTimeZone::utc());
    written.lang = QStringLiteral("en");
    const auto replaceFile = [&](const std::function<bool()>& make) {
        ::unlink(QFile::encodeName(snapshotPath).constData());
        return make();
    };
    const auto writeBytes = [&](const QByteArray& bytes) {
        QFile file(snapshotPath);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(writeBytes(written.toJson()));

    // A reading that takes its time: the host answers meanwhile, and its views get it when it is done.
    QSemaphore gate;
    std::atomic<bool> onGuiThread = false;
    reader = [&] {
        onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        gate.acquire();
        return pennrook::shared::readWidgetSnapshotFile(snapshotPath);
    };
    auto host = makeHost();
    QSignalSpy reloaded(host.get(), &WidgetHost::reloaded);
    host->restore();
    const QString id = host->addWidget(kDue, WidgetFamily::small, QPoint());
    std::unique_ptr<QMenu> menu(host->buildMenu(id));
    QTest::qWait(100);
    EXPECT_EQ(reloaded.count(), 0);
    EXPECT_EQ(host->snapshot(), nullptr);
    gate.release();
    ASSERT_TRUE(reloaded.wait(10000));
    EXPECT_FALSE(onGuiThread);
    ASSERT_NE(host->snapshot(), nullptr);
    EXPECT_EQ(*host->snapshot(), written);
    EXPECT_EQ(viewOf(*host, id)->snapshot, host->snapshot());
    reader = nullptr;

    // What stands in the file's place is never read from: each reading ends, with no snapshot.
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(snapshotPath).constData(), 0600) == 0; }},
        {"a link to a device", [&] { return QFile::link(QStringLiteral("/dev/zero"), snapshotPath); }},
        {"a file larger than any snapshot",
         [&] { return writeBytes(written.toJson() + QByteArray(pennrook::shared::kMaxWidgetSnapshotBytes, ' ')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(replaceFile(c.make));
        reload(*host);
        EXPECT_EQ(host->snapshot(), nullptr);
        ASSERT_TRUE(replaceFile([&] { return writeBytes(written.toJson()); }));
        reload(*host);
        ASSERT_NE(host->snapshot(), nullptr);
    }
}

TEST_F(WidgetHostTest, AWidgetLeftOffEveryScreenComesBackOntoTheNearestAndKeepsItsPlaceInTheFile)
{
    QString offId;
    QString onId;
    {
        auto host = makeHost();
        restore(*host);
        offId = host->addWidget(kDue, WidgetFamily::small, QPoint(2500, 300));  // on a second screen, then
        onId = host->addWidget(kDue, WidgetFamily::small, QPoint(100, 100));
    }
    // The second screen is gone.
    screens = {{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)}};
    auto host = makeHost();
    restore(*host);
    EXPECT_EQ(host->window(offId)->pos(), QPoint(1920 - 170, 300));
    EXPECT_EQ(host->window(onId)->pos(), QPoint(100, 100));
    QTest::qWait(500);  // longer than a moved window takes to come to rest
    EXPECT_EQ(host->placements().widgets.at(0).position, QPoint(2500, 300));
    EXPECT_EQ(PlacementsFile(PlacementsFile::defaultPath()).load().widgets.at(0).position, QPoint(2500, 300));
}

// The host program started again and again under a window manager, which frames and maps each
// widget's window and, while it does, reports places the window does not stand at: every start finds
// the widget where it was put, on the screen and in the file.
TEST_F(WidgetHostTest, ARestartedHostKeepsTheWidgetsPlacesUnderAWindowManager)
{
    if (!testsupport::onPrivateDisplay(testsupport::DisplayDesktop::windowManager)) return;
    const QRect place(QPoint(400, 300), pennrook::platform::widgetFamilySize(WidgetFamily::small));
    PlacedWidget due;
    due.id = QStringLiteral("w-1");
    due.kind = QStringLiteral("PennrookDueWidget");
    due.family = WidgetFamily::small;
    due.position = place.topLeft();
    pennrook::widgethost::WidgetPlacements placements;
    placements.galleryShown = true;
    placements.widgets = {due};
    PlacementsFile file(PlacementsFile::defaultPath());
    ASSERT_TRUE(file.save(placements));
    for (int start = 0; start < 4; ++start) {
        SCOPED_TRACE(start);
        QProcess host;
        pennrook::privatebus::startsAsHelper(host);
        host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        host.start(testsupport::buildDir() + QStringLiteral("/src/pennrook-widgets"), {QStringLiteral("--background")});
        ASSERT_TRUE(host.waitForStarted(10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return testsupport::shownTopLevelWindows().contains(place); }, 10000));
        QTest::qWait(800);  // longer than a moved window takes to come to rest
        EXPECT_TRUE(testsupport::shownTopLevelWindows().contains(place));
        ASSERT_EQ(file.load().widgets.size(), 1);
        EXPECT_EQ(file.load().widgets.at(0).position, place.topLeft());
        host.terminate();
        ASSERT_TRUE(host.waitForFinished(10000));
    }
}

TEST_F(WidgetHostTest, ReloadsJustAfterMidnightByTheWidgetsTimelineWhateverTheClockDid)
{
    now = QDateTime(QDate(2026, 3, 14), QTime(23, 59, 58));
    auto host = makeHost();
    restore(*host);
    EXPECT_FALSE(host->schedule().dueAt().isValid());  // nothing placed, nothing to wake for
    const QString id = host->addWidget(kDue, WidgetFamily::small, QPoint());
    FakeWidgetView* view = viewOf(*host, id);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(host->schedule().dueAt(), QDateTime(QDate(2026, 3, 15), QTime(0, 0, 5)));
    EXPECT_GT(host->schedule().waitingMs(), 6000);
    EXPECT_LE(host->schedule().waitingMs(), 8000);

    // Woken early (the clock was set, the computer woke): not yet.
    now = QDateTime(QDate(2026, 3, 15), QTime(0, 0, 4));
    host->recheckClock();
    EXPECT_EQ(view->reloads, 0);
    // Past the moment while the timer stood still (asleep over midnight): at once, and the next
    // moment is the following night's.
    now = QDateTime(QDate(2026, 3, 15), QTime(7, 30));
    awaitReading(*host, [&] { host->recheckClock(); });
    EXPECT_EQ(view->reloads, 1);
    EXPECT_EQ(host->schedule().dueAt(), QDateTime(QDate(2026, 3, 16), QTime(0, 0, 5)));
    // A timer never sleeps longer than a few minutes, so a change nobody reported is caught too.
    EXPECT_LE(host->schedule().waitingMs(), ReloadSchedule::kLongestWaitMs);

    // The clock put back a day: nothing reloads before the moment comes round.
    now = QDateTime(QDate(2026, 3, 14), QTime(12, 0));
    host->recheckClock();
    EXPECT_EQ(view->reloads, 1);
    host->removeWidget(id);
    EXPECT_FALSE(host->schedule().dueAt().isValid());
}

TEST_F(WidgetHostTest, TheMenuChangesSizeAndOptionsAndRemovesAWidgetForGood)
{
    auto host = makeHost();
    restore(*host);
    const QString id = host->addWidget(kCard, WidgetFamily::small, QPoint(5, 5));

    std::unique_ptr<QMenu> menu(host->buildMenu(id));
    auto* sizes = menu->findChild<QMenu*>(QStringLiteral("widgetMenuSize"));
    ASSERT_NE(sizes, nullptr);
    QStringList offered;
    for (QAction* a : sizes->actions()) offered.append(a->objectName() + (a->isChecked() ? QStringLiteral("*") : QString()));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("size-small*"), QStringLiteral("size-medium"), QStringLiteral("size-large")}));
    auto* cards = menu->findChild<QMenu*>(QStringLiteral("widgetMenuOption-card"));
    ASSERT_NE(cards, nullptr);
    QStringList choices;
    for (QAction* a : cards->actions()) choices.append(a->text() + (a->isChecked() ? QStringLiteral("*") : QString()));
    EXPECT_EQ(choices, (QStringList{QStringLiteral("None*"), QStringLiteral("Bank One Gold"), QStringLiteral("Bank Two Blue")}));

    trigger(menu.get(), QStringLiteral("size-large"));
    trigger(menu.get(), QStringLiteral("option-ring"));
    trigger(menu.get(), QStringLiteral("option-c1"));
    QCoreApplication::processEvents();
    FakeWidgetView* view = viewOf(*host, id);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->family, WidgetFamily::large);
    EXPECT_EQ(host->window(id)->size(), QSize(364, 382));
    EXPECT_EQ(view->configuration, (pennrook::platform::WidgetConfiguration{{QStringLiteral("card"), QStringLiteral("c1")},
                                                                            {QStringLiteral("style"), QStringLiteral("ring")}}));
    EXPECT_EQ(PlacementsFile(PlacementsFile::defaultPath()).load(), host->placements());

    // The same menu of a static kind: no options, and no size choice for a single size.
    std::unique_ptr<QMenu> removeMenu(host->buildMenu(id));
    trigger(removeMenu.get(), QStringLiteral("widgetMenuRemove"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host->window(id), nullptr);
    EXPECT_TRUE(placedViews().isEmpty());
    EXPECT_TRUE(PlacementsFile(PlacementsFile::defaultPath()).load().widgets.isEmpty());

    // Keeping the widgets below other windows or not is the user's choice, kept too.
    const QString due = host->addWidget(kDue, WidgetFamily::small, QPoint(5, 5));
    std::unique_ptr<QMenu> dueMenu(host->buildMenu(due));
    EXPECT_EQ(dueMenu->findChild<QMenu*>(QStringLiteral("widgetMenuSize"))->actions().size(), 2);
    trigger(dueMenu.get(), QStringLiteral("widgetMenuKeepBelow"));
    EXPECT_FALSE(host->window(due)->windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
    EXPECT_TRUE(host->window(due)->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(PlacementsFile(PlacementsFile::defaultPath()).load().keepBelow);
}

TEST_F(WidgetHostTest, AKindTheExtensionNoLongerOffersStaysInTheFileUnshown)
{
    pennrook::widgethost::WidgetPlacements stored;
    stored.widgets = {PlacedWidget{QStringLiteral("gone"), QStringLiteral("RetiredWidget"), WidgetFamily::small, QPoint(1, 2), {}},
                      PlacedWidget{QStringLiteral("due"), kDue, WidgetFamily::medium, QPoint(3, 4), {}}};
    ASSERT_TRUE(PlacementsFile(PlacementsFile::defaultPath()).save(stored).has_value());
    auto host = makeHost();
    restore(*host);
    EXPECT_EQ(host->window(QStringLiteral("gone")), nullptr);
    ASSERT_NE(host->window(QStringLiteral("due")), nullptr);
    host->addWidget(kCard, WidgetFamily::small, QPoint());
    const auto reread = PlacementsFile(PlacementsFile::defaultPath()).load();
    ASSERT_EQ(reread.widgets.size(), 3);
    EXPECT_EQ(reread.widgets.first(), stored.widgets.first());
}

TEST_F(WidgetHostTest, OnlyLinksOfTheApplicationsSchemeAreOpened)
{
    auto host = makeHost();
    restore(*host);
    const QString id = host->addWidget(kCard, WidgetFamily::small, QPoint());
    FakeWidgetView* view = viewOf(*host, id);
    ASSERT_NE(view, nullptr);
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"pennrook-widget://open/budget", true},
        {"pennrook-widget://open/card/A B", true},  // the application checks the card itself
        {"PENNROOK-WIDGET://open/cards", true},     // a scheme has no case
        {"https://example.com/pennrook-widget://open/cards", false},
        {"file:///home/someone/.bashrc", false},
        {"javascript:alert(1)", false},
        {"pennrook-widgets://open/cards", false},
        {"pennrook-widget-evil://open/cards", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        view->activate(QUrl(QString::fromUtf8(c.url)));
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
    }
}

TEST_F(WidgetHostTest, AmountsAreMaskedWhileTheScreenIsLocked)
{
    LockServices services(bus);
    ASSERT_TRUE(services.publish()) << services.system.error().toStdString();
    testsupport::PrivateBus& system = services.system;
    testsupport::FakeLogind& logind = services.logind;
    testsupport::FakeScreenSaver& saver = services.saver;

    auto host = makeHost();
    restore(*host);
    const QString id = host->addWidget(kDue, WidgetFamily::small, QPoint());
    QWidget* preview = host->createPreview(kCard, WidgetFamily::medium, nullptr);
    std::unique_ptr<QWidget> previewOwner(preview);
    pennrook::widgethost::ScreenLockWatch watch(system.connect(QStringLiteral("host")), hostBus);
    QObject::connect(&watch, &pennrook::widgethost::ScreenLockWatch::lockedChanged, host.get(), &WidgetHost::setScreenLocked);
    QSignalSpy found(&watch, &pennrook::widgethost::ScreenLockWatch::sessionFound);
    watch.start();
    ASSERT_TRUE(found.wait(10000));
    QSignalSpy lockChanges(&watch, &pennrook::widgethost::ScreenLockWatch::lockedChanged);
    const auto masked = [&] {
        return viewOf(*host, id)->redacted && qobject_cast<FakeWidgetView*>(preview)->redacted;
    };
    const auto waitForChange = [&] {
        const qsizetype seen = lockChanges.count();
        return QTest::qWaitFor([&] { return lockChanges.count() > seen; }, 10000);
    };

    logind.lockSession();
    ASSERT_TRUE(waitForChange());
    EXPECT_TRUE(masked());
    // A widget placed behind the lock starts masked.
    const QString later = host->addWidget(kCard, WidgetFamily::small, QPoint(200, 0));
    EXPECT_TRUE(viewOf(*host, later)->redacted);

    // Another program's Unlock is not heard: the widgets stay masked.
    QDBusConnection rogue = system.connect(QStringLiteral("rogue"));
    ASSERT_TRUE(rogue.send(QDBusMessage::createSignal(QString::fromLatin1(testsupport::FakeLogind::kSessionPath),
                                                      QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Unlock"))));
    saver.setActive(true);  // the screen saver starts as well
    saver.setActive(false);
    QTest::qWait(300);
    EXPECT_TRUE(masked());

    // Locked by both: masked until both let go.
    saver.setActive(true);
    QTest::qWait(200);
    logind.unlockSession();
    QTest::qWait(300);
    EXPECT_TRUE(masked());
    saver.setActive(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewOf(*host, id)->redacted; }, 10000));
    EXPECT_FALSE(masked());
    EXPECT_FALSE(viewOf(*host, later)->redacted);
}

TEST_F(WidgetHostTest, AHostStartedBehindALockedScreenMasksAtOnce)
{
    LockServices services(bus);
    ASSERT_TRUE(services.publish()) << services.system.error().toStdString();
    testsupport::PrivateBus& system = services.system;
    testsupport::FakeLogind& logind = services.logind;
    testsupport::FakeScreenSaver& saver = services.saver;
    auto host = makeHost();
    restore(*host);
    const QString id = host->addWidget(kDue, WidgetFamily::small, QPoint());

    // Locked before the host started, by the session or by the screen saver: no change is ever
    // signalled, the answer to the host's own question masks the widgets.
    const struct {
        const char* what;
        bool sessionLocked;
        bool saverActive;
    } cases[] = {{"the session", true, false}, {"the screen saver", false, true}, {"neither", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logind.lockedHint = c.sessionLocked;
        saver.active = c.saverActive;
        host->setScreenLocked(false);
        pennrook::widgethost::ScreenLockWatch watch(system.connect(QStringLiteral("host-") + QString::fromLatin1(c.what)), hostBus);
        QObject::connect(&watch, &pennrook::widgethost::ScreenLockWatch::lockedChanged, host.get(), &WidgetHost::setScreenLocked);
        QSignalSpy found(&watch, &pennrook::widgethost::ScreenLockWatch::sessionFound);
        watch.start();
        ASSERT_TRUE(found.wait(10000));
        const bool locked = c.sessionLocked || c.saverActive;
        EXPECT_TRUE(QTest::qWaitFor([&] { return watch.isLocked() == locked; }, 10000));
        QTest::qWait(200);  // both answers are in
        EXPECT_EQ(watch.isLocked(), locked);
        EXPECT_EQ(viewOf(*host, id)->redacted, locked);
    }
}

TEST_F(WidgetHostTest, TheAutostartEntryComesWithTheFirstWidgetAndGoesWithTheLast)
{
    auto host = makeHost(true);
    restore(*host);
    EXPECT_FALSE(QFileInfo::exists(autostartPath()));
    const QString first = host->addWidget(kDue, WidgetFamily::small, QPoint());
    ASSERT_TRUE(QFileInfo::exists(autostartPath()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(autostartPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    QFile entry(autostartPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    // Started with the session, the host stays in the background: no gallery at every login.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/pennrook/bin/pennrook-widgets\" --background\n")));
    const QString second = host->addWidget(kCard, WidgetFamily::small, QPoint(200, 0));
    host->removeWidget(first);
    EXPECT_TRUE(QFileInfo::exists(autostartPath()));
    host->removeWidget(second);
    EXPECT_FALSE(QFileInfo::exists(autostartPath()));

    // An entry an older host wrote, which started it showing the gallery, is written anew at the
    // next start of a host with widgets placed; one already right is left alone.
    host->addWidget(kDue, WidgetFamily::small, QPoint());
    host.reset();
    {
        QFile old(autostartPath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("[Desktop Entry]\nType=Application\nExec=\"/opt/pennrook/bin/pennrook-widgets\"\n");
    }
    host = makeHost(true);
    restore(*host);
    const auto entryNow = [&] {
        QFile now(autostartPath());
        return now.open(QIODevice::ReadOnly) ? QString::fromUtf8(now.readAll()) : QString();
    };
    EXPECT_EQ(entryNow(), text);
    const QDateTime written = QFileInfo(autostartPath()).lastModified();
    host.reset();
    QTest::qWait(20);
    host = makeHost(true);
    restore(*host);
    EXPECT_EQ(QFileInfo(autostartPath()).lastModified(), written);
    host->removeWidget(host->placements().widgets.first().id);

    // A program path that an Exec line holds only with escapes is refused, not escaped.
    for (const char* program : {"/opt/a \"b\"/pennrook-widgets", "/opt/$HOME/pennrook-widgets", "/opt/100%/pennrook-widgets",
                                "/opt/a\\b/pennrook-widgets", "/opt/a\nExec=evil", "relative/pennrook-widgets"}) {
        SCOPED_TRACE(program);
        const WidgetAutostart bad(autostartPath(), QString::fromUtf8(program));
        EXPECT_FALSE(bad.install().has_value());
        EXPECT_FALSE(QFileInfo::exists(autostartPath()));
    }
}

// The gallery comes when the user asks for it, and on its own at most once: from a host in the
// background, with nothing placed, only once the application has written figures (someone signed
// in), never again after it was shown, asked for or offered.
TEST_F(WidgetHostTest, TheGalleryIsOfferedOnceAfterSignInAndOtherwiseOnlyWhenAsked)
{
    bool signedIn = false;
    reader = [&]() -> pennrook::shared::WidgetSnapshotReading {
        if (!signedIn) return nullptr;
        auto snapshot = std::make_shared<pennrook::shared::WidgetSnapshot>();
        snapshot->generatedAt = now;
        return snapshot;
    };
    const auto startInBackground = [&] {
        auto host = makeHost();
        host->setOffersGalleryOnce(true);
        return host;
    };
    {
        auto host = startInBackground();
        QSignalSpy offered(host.get(), &WidgetHost::galleryRequested);
        restore(*host);
        EXPECT_EQ(offered.count(), 0);  // the first start, before anyone signed in
        reload(*host);
        EXPECT_EQ(offered.count(), 0);
        signedIn = true;
        reload(*host);
        EXPECT_EQ(offered.count(), 1);  // after the sign-in
        reload(*host);
        EXPECT_EQ(offered.count(), 1);
    }
    {
        // The next login: shown once is shown.
        auto host = startInBackground();
        QSignalSpy offered(host.get(), &WidgetHost::galleryRequested);
        restore(*host);
        EXPECT_EQ(offered.count(), 0);
        host->showGallery();  // the tray, a second start, the application's settings
        EXPECT_EQ(offered.count(), 1);
    }

    // On a computer where the gallery was never shown: a host started by hand offers nothing on
    // its own (it shows the gallery because it was asked), and one with a widget placed neither.
    ASSERT_TRUE(QFile::remove(PlacementsFile::defaultPath()));
    {
        auto host = makeHost();
        QSignalSpy offered(host.get(), &WidgetHost::galleryRequested);
        restore(*host);
        EXPECT_EQ(offered.count(), 0);
        host->addWidget(kDue, WidgetFamily::small, QPoint());
    }
    auto host = startInBackground();
    QSignalSpy offered(host.get(), &WidgetHost::galleryRequested);
    restore(*host);
    reload(*host);
    EXPECT_EQ(offered.count(), 0);
    EXPECT_FALSE(host->placements().galleryShown);
}

// While the application asks a newcomer what to record first, the gallery it would offer on its own
// waits; once the application lets it go (and the host reads again) it comes. A hold the application
// never let go does not keep it back for good.
TEST_F(WidgetHostTest, TheGalleryWaitsWhileTheApplicationAsksANewcomerFirst)
{
    reader = [&]() -> pennrook::shared::WidgetSnapshotReading {
        auto snapshot = std::make_shared<pennrook::shared::WidgetSnapshot>();
        snapshot->generatedAt = now;
        return snapshot;
    };
    using pennrook::shared::WidgetGalleryOffer;
    {
        auto host = makeHost();
        host->setOffersGalleryOnce(true);
        QSignalSpy offered(host.get(), &WidgetHost::galleryRequested);
        WidgetGalleryOffer::hold(now);
        restore(*host);
        reload(*host);
        EXPECT_EQ(offered.count(), 0);
        WidgetGalleryOffer::release();
        EXPECT_FALSE(WidgetGalleryOffer::isHeld(now));
        reload(*host);
        EXPECT_EQ(offered.count(), 1);
    }
    ASSERT_TRUE(QFile::remove(PlacementsFile::defaultPath()));
    auto host = makeHost();
    host->setOffersGalleryOnce(true);
    QSignalSpy offered(host.get(), &WidgetHost::galleryRequested);
    WidgetGalleryOffer::hold(now.addSecs(-31 * 60));
    restore(*host);
    reload(*host);
    EXPECT_EQ(offered.count(), 1);
}

TEST_F(WidgetHostTest, TheAddExpenseControlAsksTheApplicationOnlyWhenPlaced)
{
    auto host = makeHost();
    restore(*host);
    const auto kinds = host->offeredKinds();
    ASSERT_EQ(kinds.size(), 3);
    EXPECT_EQ(kinds.last().kind, QStringLiteral("PennrookAddExpenseControl"));
    EXPECT_EQ(kinds.last().displayName, QStringLiteral("Add Expense"));
    EXPECT_EQ(kinds.last().families, QList<WidgetFamily>{WidgetFamily::small});

    std::unique_ptr<QWidget> preview(host->createPreview(kinds.last().kind, WidgetFamily::small, nullptr));
    ASSERT_NE(preview, nullptr);
    preview->findChild<QPushButton*>(QStringLiteral("addExpenseButton"))->click();
    EXPECT_EQ(addExpenses, 0);

    const QString id = host->addWidget(kinds.last().kind, WidgetFamily::small, QPoint());
    ASSERT_NE(host->window(id), nullptr);
    auto* button = host->window(id)->findChild<QPushButton*>(QStringLiteral("addExpenseButton"));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(addExpenses, 1);
    EXPECT_EQ(host->window(id)->view(), nullptr);  // nothing of the snapshot to reload or mask
}

// The tile's title breaks onto more lines where it runs long (German), every line within the tile.
TEST_F(WidgetHostTest, TheAddExpenseTilesTitleWrapsWithinTheTile)
{
    for (const auto language : {pennrook::locale::AppLanguage::en, pennrook::locale::AppLanguage::de,
                                pennrook::locale::AppLanguage::ru}) {
        pennrook::widgethost::AddExpenseControl control(language, nullptr);
        control.resize(170, 170);
        control.show();
        QCoreApplication::processEvents();
        auto* button = control.findChild<QPushButton*>(QStringLiteral("addExpenseButton"));
        ASSERT_NE(button, nullptr);
        const QStringList lines = button->text().split(QLatin1Char('\n'));
        EXPECT_EQ(lines.first(), QStringLiteral("+"));
        EXPECT_EQ(lines.mid(1).join(QLatin1Char(' ')),
                  pennrook::locale::localize(u"mac.widgetHostAddExpense", {}, language));
        for (const QString& line : lines)
            EXPECT_LE(button->fontMetrics().horizontalAdvance(line), button->width() - 24)
                << int(language) << " " << line.toStdString();
    }
}

}  // namespace widgetHostTest
