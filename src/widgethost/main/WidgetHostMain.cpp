// The widget host: shows Pennrook's widgets on the desktop, each in a window of its own, from the
// snapshot file the application writes. Started by hand (the applications menu, the application's
// widgets settings), which shows its gallery, or with `--background` (the desktop's autostart once a
// widget is placed, the development run), which shows only the placed widgets and the tray icon and
// offers the gallery on its own at most once, after someone signed in; one runs per session.

#include "locale/Localize.h"
#include "platform/CoreDumps.h"
#include "platform/UserDefaults.h"
#include "shared/AddExpenseIntent.h"
#include "shared/WidgetExtension.h"
#include "shared/WidgetContainer.h"
#include "widgethost/AddWidgetGallery.h"
#include "widgethost/HostIcon.h"
#include "widgethost/ScreenLockWatch.h"
#include "widgethost/WidgetHost.h"
#include "widgethost/WidgetHostService.h"
#include "widgethost/WidgetLinks.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPluginLoader>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtGui/QDesktopServices>
#include <QtGui/QIcon>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSystemTrayIcon>

#include <functional>
#include <memory>

#ifndef PENNROOK_WIDGETS_PLUGIN_DIR
#define PENNROOK_WIDGETS_PLUGIN_DIR ""
#endif

namespace {

using namespace pennrook;

// The running host's one method on the session bus (widgethost/WidgetHostService.h).
using widgethost::WidgetHostService;
constexpr const char* kWidgetHostService = WidgetHostService::kService;
constexpr const char* kWidgetHostPath = WidgetHostService::kPath;
constexpr const char* kWidgetHostInterface = WidgetHostService::kInterface;

// The extension sits beside the host in a build, in the library folder when installed; only these
// two places are looked at, so nothing from the environment decides what code is loaded.
QObject* loadWidgetExtension(QPluginLoader& loader)
{
    const QStringList folders{QCoreApplication::applicationDirPath(), QString::fromUtf8(PENNROOK_WIDGETS_PLUGIN_DIR)};
    for (const QString& folder : folders) {
        if (folder.isEmpty()) continue;
        const QString path = folder + QStringLiteral("/libPennrookWidgets.so");
        if (!QFileInfo::exists(path)) continue;
        loader.setFileName(path);
        if (QObject* instance = loader.instance()) return instance;
        qWarning("Pennrook widgets: %s", qPrintable(loader.errorString()));
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    // The balances and cards its widgets show stay out of core dumps.
    platform::keepOutOfCoreDumps();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pennrook-widgets"));
    QApplication::setOrganizationName(QStringLiteral("Pennrook"));
    QApplication::setDesktopFileName(QStringLiteral("app.pennrook.widgets"));
    QApplication::setWindowIcon(widgethost::hostIcon());
    // The host lives in the tray and in its widgets; closing the gallery does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser arguments;
    arguments.setApplicationDescription(QStringLiteral("Shows Pennrook's widgets on the desktop."));
    arguments.addHelpOption();
    const QCommandLineOption background(QStringLiteral("background"),
                                        QStringLiteral("Start without the gallery (the session's autostart)."));
    arguments.addOption(background);
    arguments.process(app);
    const bool askedForGallery = !arguments.isSet(background);

    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected() && !session.registerService(QString::fromLatin1(kWidgetHostService))) {
        if (askedForGallery) {
            QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kWidgetHostService), QString::fromLatin1(kWidgetHostPath),
                                                               QString::fromLatin1(kWidgetHostInterface), QStringLiteral("ShowGallery"));
            call.setAutoStartService(false);
            session.call(call, QDBus::Block, 2000);  // before any event loop: nothing else waits
        }
        qInfo("Pennrook widgets: already running in this session");
        return 0;
    }

    QPluginLoader loader;
    QObject* plugin = loadWidgetExtension(loader);
    auto* extension = plugin ? qobject_cast<shared::WidgetExtension*>(plugin) : nullptr;
    if (!extension) qWarning("Pennrook widgets: the widget extension was not found; only the host's own control is offered");

    widgethost::WidgetHostSetup setup;
    setup.extension = extension;
    setup.placementsPath = widgethost::PlacementsFile::defaultPath();
    setup.snapshotPath = shared::widgetSnapshotPath().value_or(QString());
    setup.autostart.emplace(widgethost::WidgetAutostart::defaultEntryPath(), QCoreApplication::applicationFilePath());
    setup.clock = [] { return QDateTime::currentDateTime(); };
    setup.urlScheme = shared::widgetURLScheme();
    setup.openUrl = [](const QUrl& url) {
        widgethost::openWidgetLink(url, [](const QUrl& link) { QDesktopServices::openUrl(link); });
    };
    setup.addExpense = [] { shared::AddExpenseIntent::perform(); };
    widgethost::WidgetHost host(std::move(setup));
    host.listenForReloads(session);

    widgethost::ScreenLockWatch lockWatch(QDBusConnection::systemBus(), session);
    QObject::connect(&lockWatch, &widgethost::ScreenLockWatch::lockedChanged, &host, &widgethost::WidgetHost::setScreenLocked);
    lockWatch.start();
    widgethost::SystemClockWatch clockWatch;
    QObject::connect(&clockWatch, &widgethost::SystemClockWatch::clockChanged, &host, &widgethost::WidgetHost::recheckClock);
    // Waking from sleep: the timers stood still meanwhile.
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                         QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                                         &host, SLOT(recheckClock()));

    std::unique_ptr<widgethost::AddWidgetGallery> gallery;
    const auto showGallery = [&] {
        if (!gallery) gallery = std::make_unique<widgethost::AddWidgetGallery>(host);
        gallery->present();
    };
    QObject::connect(&host, &widgethost::WidgetHost::galleryRequested, &app, showGallery);
    // Started in the background the host offers the gallery once, after sign-in, never at start:
    // the first start would open it over the sign-in window, and the autostart at every login.
    host.setOffersGalleryOnce(!askedForGallery);
    host.restore();
    const auto userAsks = [&host] { host.showGallery(); };
    WidgetHostService service(userAsks);
    if (session.isConnected())
        session.registerObject(QString::fromLatin1(kWidgetHostPath), &service, QDBusConnection::ExportScriptableSlots);

    QSystemTrayIcon tray(QIcon::fromTheme(QStringLiteral("view-grid"), QIcon::fromTheme(QStringLiteral("applications-office"))));
    QMenu trayMenu;
    QObject::connect(trayMenu.addAction(widgethost::literalMenuText(locale::localize(u"mac.widgetHostAddWidget"))), &QAction::triggered, &app, userAsks);
    QObject::connect(trayMenu.addAction(widgethost::literalMenuText(locale::localize(u"mac.widgetHostAddExpense"))), &QAction::triggered, &app,
                     [] { shared::AddExpenseIntent::perform(); });
    QAction* keepBelow = trayMenu.addAction(widgethost::literalMenuText(locale::localize(u"mac.widgetHostKeepBelow")));
    keepBelow->setCheckable(true);
    keepBelow->setChecked(host.placements().keepBelow);
    QObject::connect(keepBelow, &QAction::triggered, &host, &widgethost::WidgetHost::setKeepBelow);
    QObject::connect(&host, &widgethost::WidgetHost::placementsChanged, keepBelow,
                     [&] { keepBelow->setChecked(host.placements().keepBelow); });
    trayMenu.addSeparator();
    QObject::connect(trayMenu.addAction(widgethost::literalMenuText(locale::localize(u"mac.widgetHostQuit"))), &QAction::triggered, &app, &QApplication::quit);
    tray.setContextMenu(&trayMenu);
    tray.setToolTip(QStringLiteral("Pennrook Widgets"));
    if (QSystemTrayIcon::isSystemTrayAvailable()) tray.show();
    if (askedForGallery) userAsks();

    const int code = app.exec();
    gallery.reset();
    return code;
}

