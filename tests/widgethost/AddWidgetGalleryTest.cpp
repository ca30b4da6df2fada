#include "widgethost/AddWidgetGallery.h"

#include "support/FreshProcess.h"
#include "support/KeyWalk.h"
#include "support/TempHome.h"
#include "widgethost/FakeWidgetExtension.h"
#include "widgethost/WidgetHost.h"
#include "widgethost/ScreenFit.h"
#include "widgethost/WidgetWindow.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace addWidgetGalleryTest {

using pennrook::platform::WidgetFamily;
using pennrook::platform::WidgetPresentation;
using pennrook::widgethost::AddWidgetGallery;
using pennrook::widgethost::PlacementsFile;
using pennrook::widgethost::WidgetHost;
using pennrook::widgethost::WidgetHostSetup;
using widgethosttest::FakeWidgetExtension;
using widgethosttest::FakeWidgetView;

namespace {

class AddWidgetGalleryTest : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        WidgetHostSetup setup;
        setup.extension = &extension;
        setup.placementsPath = PlacementsFile::defaultPath();
        setup.clock = [] { return QDateTime(QDate(2026, 3, 14), QTime(14, 0)); };
        setup.urlScheme = QStringLiteral("pennrook-widget");
        host = std::make_unique<WidgetHost>(std::move(setup));
        host->restore();
    }

    QStringList previewFamilies() const
    {
        QStringList families;
        for (FakeWidgetView* view : extension.liveViews(WidgetPresentation::preview))
            families.append(pennrook::platform::widgetFamilyName(view->family));
        return families;
    }

    FakeWidgetExtension extension{[] { return QDateTime(QDate(2026, 3, 14), QTime(14, 0)); }};
    std::unique_ptr<WidgetHost> host;
};

}  // namespace

// The kinds are named in the snapshot's language: a reading in another language renames them in an
// open gallery.
TEST_F(AddWidgetGalleryTest, NamesTheKindsInTheLanguageOfTheLatestReading)
{
    QString lang = QStringLiteral("en");
    WidgetHostSetup setup;
    setup.extension = &extension;
    setup.placementsPath = PlacementsFile::defaultPath();
    setup.clock = [] { return QDateTime(QDate(2026, 3, 14), QTime(14, 0)); };
    setup.readSnapshot = [&lang] {
        auto snapshot = std::make_shared<pennrook::shared::WidgetSnapshot>();
        snapshot->lang = lang;
        return pennrook::shared::WidgetSnapshotReading(std::move(snapshot));
    };
    WidgetHost localHost(std::move(setup));
    {
        QSignalSpy read(&localHost, &WidgetHost::reloaded);
        localHost.restore();
        ASSERT_TRUE(read.wait(10000));
    }
    AddWidgetGallery gallery(localHost);
    auto* kinds = gallery.findChild<QListWidget*>(QStringLiteral("galleryKinds"));
    auto* title = gallery.findChild<QLabel*>(QStringLiteral("galleryTitle"));
    auto* description = gallery.findChild<QLabel*>(QStringLiteral("galleryDescription"));
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(kinds->item(0)->text(), QStringLiteral("Next Due"));
    EXPECT_EQ(title->text(), QStringLiteral("Next Due"));

    lang = QStringLiteral("de");  // read on the host's worker only once the reload below starts
    QSignalSpy read(&localHost, &WidgetHost::reloaded);
    localHost.reloadAll();
    ASSERT_TRUE(read.wait(10000));
    EXPECT_EQ(kinds->item(0)->text(), QString::fromUtf8("Nächste Fälligkeit"));
    EXPECT_EQ(kinds->item(1)->text(), QStringLiteral("Remaining Limit"));
    EXPECT_EQ(title->text(), QString::fromUtf8("Nächste Fälligkeit"));
    EXPECT_EQ(description->text(), QString::fromUtf8("Was als Nächstes fällig ist."));
}

TEST_F(AddWidgetGalleryTest, ShowsEachKindsLivePreviewsInEverySizeAndPlacesTheChosenOne)
{
    AddWidgetGallery gallery(*host);
    gallery.show();
    auto* kinds = gallery.findChild<QListWidget*>(QStringLiteral("galleryKinds"));
    ASSERT_NE(kinds, nullptr);
    QStringList names;
    for (int i = 0; i < kinds->count(); ++i) names.append(kinds->item(i)->text());
    EXPECT_EQ(names, (QStringList{QStringLiteral("Next Due"), QStringLiteral("Remaining Limit"), QStringLiteral("Add Expense")}));

    // The first kind is shown at once, one preview for each of its sizes.
    EXPECT_EQ(gallery.findChild<QLabel*>(QStringLiteral("galleryTitle"))->text(), QStringLiteral("Next Due"));
    EXPECT_EQ(previewFamilies(), (QStringList{QStringLiteral("small"), QStringLiteral("medium")}));

    gallery.selectKind(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(gallery.findChild<QLabel*>(QStringLiteral("galleryDescription"))->text(), QStringLiteral("Limit left."));
    EXPECT_EQ(previewFamilies(), (QStringList{QStringLiteral("small"), QStringLiteral("medium"), QStringLiteral("large")}));
    // Previews carry the options' defaults, as a new widget would.
    for (FakeWidgetView* view : extension.liveViews(WidgetPresentation::preview))
        EXPECT_EQ(view->configuration.value(QStringLiteral("style")), QStringLiteral("accent"));

    QSignalSpy added(&gallery, &AddWidgetGallery::widgetAdded);
    auto* addLarge = gallery.findChild<QPushButton*>(QStringLiteral("galleryAdd-large"));
    ASSERT_NE(addLarge, nullptr);
    addLarge->click();
    addLarge->click();
    ASSERT_EQ(added.count(), 2);
    ASSERT_EQ(host->placements().widgets.size(), 2);
    for (const auto& placed : host->placements().widgets) {
        EXPECT_EQ(placed.kind, QString::fromLatin1(FakeWidgetExtension::kCard));
        EXPECT_EQ(placed.family, WidgetFamily::large);
    }
    // The second one is not put on top of the first.
    const QRect first(host->placements().widgets.at(0).position, pennrook::platform::widgetFamilySize(WidgetFamily::large));
    const QRect second(host->placements().widgets.at(1).position, pennrook::platform::widgetFamilySize(WidgetFamily::large));
    EXPECT_FALSE(first.intersects(second));
    EXPECT_EQ(extension.liveViews(WidgetPresentation::placed).size(), 2);
}

// With the keyboard alone: every kind and every Add button is reached by Tab and shows it has the
// keys, Down chooses the next kind, and Space, Return and Enter add, as a click does.
TEST_F(AddWidgetGalleryTest, TheKeysReachEveryKindAndAddButtonAndAdd)
{
    AddWidgetGallery gallery(*host);
    gallery.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    const testsupport::KeyWalkReport walked = testsupport::walkByKeys(&gallery);
    EXPECT_TRUE(walked.holds()) << walked.describe();

    auto* kinds = gallery.findChild<QListWidget*>(QStringLiteral("galleryKinds"));
    ASSERT_NE(kinds, nullptr);
    // Of every kind (the Add Expense tile too), the stops are the list and the Add buttons: a
    // preview's parts, which do nothing for the keys, are none.
    for (int row = 0; row < kinds->count(); ++row) {
        gallery.selectKind(row);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QWidget>& stop : testsupport::walkByKeys(&gallery).stops) {
            if (!stop) continue;
            EXPECT_TRUE(stop == kinds || stop->objectName().startsWith(QLatin1String("galleryAdd-")))
                << kinds->item(row)->text().toStdString() << ": " << testsupport::widgetName(stop).toStdString();
        }
    }
    kinds->setCurrentRow(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    kinds->setFocus();
    QTest::keyClick(kinds, Qt::Key_Down);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(gallery.findChild<QLabel*>(QStringLiteral("galleryTitle"))->text(), QStringLiteral("Remaining Limit"));

    QSignalSpy added(&gallery, &AddWidgetGallery::widgetAdded);
    auto* addSmall = gallery.findChild<QPushButton*>(QStringLiteral("galleryAdd-small"));
    ASSERT_NE(addSmall, nullptr);
    addSmall->setFocus();
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(addSmall, key);
    EXPECT_EQ(added.count(), 3);
    EXPECT_EQ(host->placements().widgets.size(), 3);

    // Escape closes it, and so does Ctrl+W.
    QTest::keyClick(addSmall, Qt::Key_Escape);
    EXPECT_FALSE(gallery.isVisible());
    gallery.show();
    gallery.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&gallery));
    QTest::keyClick(kinds, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(gallery.isVisible());
}

// Opened as the host offers it, the gallery stands in front, centred on the screen and wholly
// within its usable area, shrunk to it where the screen is smaller than the gallery (it asks for
// more than 1,200 pixels across).
TEST_F(AddWidgetGalleryTest, OpensInFrontCentredWithinTheScreen)
{
    QWidget window;  // the window in use
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    AddWidgetGallery gallery(*host);
    gallery.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&gallery));
    const QRect available = gallery.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(gallery.frameGeometry()))
        << gallery.frameGeometry().x() << "," << gallery.frameGeometry().y() << " " << gallery.frameGeometry().width() << "x"
        << gallery.frameGeometry().height();
    EXPECT_LE(std::abs(gallery.frameGeometry().center().x() - available.center().x()), 1);
    EXPECT_LE(std::abs(gallery.frameGeometry().center().y() - available.center().y()), 1);

    // Closed and offered again after the user moved it: centred anew.
    gallery.move(available.topLeft() + QPoint(5, 5));
    gallery.close();
    gallery.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    EXPECT_TRUE(available.contains(gallery.frameGeometry()));
    EXPECT_LE(std::abs(gallery.frameGeometry().center().y() - available.center().y()), 1);
}

// The same on the screens users have, each in a run of its own with the platform made for it: the
// gallery never runs past the screen's bottom.
class AddWidgetGalleryOnScreen : public AddWidgetGalleryTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(AddWidgetGalleryOnScreen, OpensWithinTheScreen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QSize size = GetParam();
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"screens": [{"name": "gallery", "x": 0, "y": 0, "width": %1, "height": %2,
                                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(size.width())
                       .arg(size.height())
                       .toUtf8());
    }
    if (!testsupport::inFreshProcess({{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config}}))
        return;
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), size);
    AddWidgetGallery gallery(*host);
    gallery.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    const QRect available = gallery.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(gallery.frameGeometry()));
    EXPECT_LE(std::abs(gallery.frameGeometry().center().y() - available.center().y()), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, AddWidgetGalleryOnScreen, ::testing::Values(QSize(1600, 1000), QSize(1280, 720)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

// The screen's usable area holds the opened window, frame and all, centred; a larger window is
// shrunk to it.
TEST(ScreenFitCentred, AWindowOpensCentredAndShrunkToTheScreen)
{
    using pennrook::widgethost::centredOnScreen;
    const QMargins frame(1, 22, 1, 1);
    const QRect screen(0, 30, 1600, 970);
    EXPECT_EQ(centredOnScreen(QSize(1206, 582), frame, screen), QRect(QPoint(196 + 1, 30 + 182 + 22), QSize(1206, 582)));
    EXPECT_EQ(centredOnScreen(QSize(1206, 800), frame, QRect(0, 0, 1280, 720)), QRect(QPoint(36 + 1, 22), QSize(1206, 697)));
    EXPECT_EQ(centredOnScreen(QSize(1400, 300), QMargins(), QRect(1600, 0, 1280, 720)), QRect(1600, 210, 1280, 300));
}

// The gallery and every placed widget carry the application's icon, never the window manager's
// blank one: a window of the host shows the burgundy tile in the task list and the switcher.
TEST_F(AddWidgetGalleryTest, TheHostsWindowsCarryTheApplicationsIcon)
{
    const auto drawsTheTile = [](const QIcon& icon) {
        const QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) return false;
        const QColor middle = image.pixelColor(16, 6);  // the tile, above the wallet
        return middle.alpha() == 255 && middle.red() > middle.green() + 40;
    };
    AddWidgetGallery gallery(*host);
    EXPECT_TRUE(drawsTheTile(gallery.windowIcon()));
    const QString id = host->addWidget(QString::fromLatin1(FakeWidgetExtension::kDue), pennrook::platform::WidgetFamily::small, QPoint());
    ASSERT_FALSE(id.isEmpty());
    ASSERT_TRUE(host->window(id));
    EXPECT_TRUE(drawsTheTile(host->window(id)->windowIcon()));
}

}  // namespace addWidgetGalleryTest
