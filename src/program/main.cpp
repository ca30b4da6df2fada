// Pennrook: one application per user. The first start shows the main window (the sign-in view until
// somebody is signed in), the settings window on request and the tray icon; a later start hands its
// arguments (links of the application's scheme) to the first and ends.

#include "StartupProbe.h"

#include "app/AppLifecycle.h"
#include "app/AppLock.h"
#include "app/AppModel.h"
#include "app/CaptureIntents.h"
#include "app/NotificationResponder.h"
#include "app/PriceEffects.h"
#include "app/ReminderAgentClient.h"
#include "app/ReminderAgentInstaller.h"
#include "app/ReminderClickService.h"
#include "app/ReminderScheduler.h"
#include "app/RateRefresh.h"
#include "app/cardart/CardArtCache.h"
#include "app/RemotePushService.h"
#include "app/SecureCardDetailsStore.h"
#include "app/SecureCardPasteboard.h"
#include "program/Composition.h"
#include "currency/FxContext.h"
#include "features/shell/AppWindow.h"
#include "features/shell/RootView.h"
#include "features/tray/TrayIcon.h"
#include "model/cards/CardHistory.h"
#include "model/categories/CategoryStyle.h"
#include "platform/AppConfig.h"
#include "platform/DesktopNotifications.h"
#include "platform/EndsWithApplication.h"
#include "platform/HeapTuning.h"
#include "platform/CaptureBus.h"
#include "platform/CoreDumps.h"
#include "store/AppDataStore.h"
#include "store/capture/CaptureStore.h"
#include "platform/IntentsBus.h"
#include "platform/PictureDecoding.h"
#include "platform/PoolWork.h"
#include "platform/QuitOnSignal.h"
#include "platform/SessionLockMonitor.h"
#include "platform/UserDefaults.h"
#include "platform/SingleInstance.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/EarlyCacheRead.h"
#include "store/prices/PriceService.h"
#include "ui/Theme.h"
#include "locale/KeyNames.h"
#include "locale/Localize.h"
#include "widgetexport/WidgetExport.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

using namespace pennrook;
using pennrook::program::installStartupProbe;

namespace {

// Everything the running application holds, made once the process knows it is the one instance.
// What a sign-in and a sign-out do beyond the session: the card details go, and so does every
// reminder the agent holds or shows. This desktop has no push service, so there is no push
// registration to make or remove.
server::SessionStore::Hooks sessionHooks(std::function<void()> resetReminders)
{
    server::SessionStore::Hooks hooks;
    hooks.clearCardDetails = [] { app::SecureCardDetailsStore::shared().deleteAll(); };
    hooks.resetReminders = std::move(resetReminders);
    return hooks;
}

// Runs `work` once `window` has painted its first frame (after that frame, from the event loop), or
// after two seconds when the desktop has not shown the window by then.
class FirstFrameThen : public QObject {
public:
    FirstFrameThen(QWidget& window, std::function<void()> work)
        : QObject(&window), m_window(&window), m_work(std::move(work))
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(2000, this, [this] { run(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !m_work) return false;
        // Any widget of the window: the window itself may paint nothing of its own.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == m_window) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { run(); });
        }
        return false;
    }

private:
    void run()
    {
        qApp->removeEventFilter(this);
        auto work = std::exchange(m_work, {});
        if (!work) return;
        work();
        deleteLater();
    }

    QWidget* m_window;
    std::function<void()> m_work;
};

void afterFirstFrame(QWidget& window, std::function<void()> work) { new FirstFrameThen(window, std::move(work)); }

struct Application {
    // The scheduler is made below; the hook runs only at a sign-out, long after.
    server::SessionStore session{server::APIClient::shared(), sessionHooks([this] { reminders.reset(); })};
    app::AppModel model{server::APIClient::shared(), session};
    // The desktop session: sleep, a locked or left session and the screen saver lock the app; the
    // widget's add-expense request arrives on the application's own bus service.
    platform::SessionLockMonitor lockMonitor{QDBusConnection::systemBus(), QDBusConnection::sessionBus()};
    platform::IntentsBus intents{QDBusConnection::sessionBus()};
    // Capture requests of scripts and automation tools: on the bus only while the user allows them.
    app::CaptureIntents captureIntents{model, store::CaptureStore::shared()};
    platform::CaptureBus captureBus{QDBusConnection::sessionBus(), captureIntents};
    app::AppLifecycle lifecycle{lockMonitor, app::SecureCardPasteboard::shared()};
    app::NotificationResponder notifications{platform::DesktopNotifications::shared(), app::RemotePushService::shared()};
    // Reminders go to the reminders agent, which shows them while the application is closed too;
    // its clicks come back on the application's bus service.
    app::ReminderAgentClient reminderAgent{QDBusConnection::sessionBus()};
    app::ReminderScheduler reminders{reminderAgent, platform::UserDefaults::standard()};
    // A click often arrives before the account is loaded (the agent started the application for
    // it): it waits in the model's openings until it can act, as a link does.
    app::ReminderClickService reminderClicks{QDBusConnection::sessionBus()};
    std::unique_ptr<program::Windows> windows;
    std::unique_ptr<features::TrayIcon> tray;
    // The desktop widgets' files, kept in step with the account and the display settings.
    widgetexport::WidgetSnapshotBuilder widgetSnapshot{widgetexport::productEnvironment(model, [this] { return model.document(); })};
    // Rates and prices for each account's document, a minute after its store is bound.
    app::RateRefreshRunner rates{model, std::chrono::minutes(1)};

    explicit Application(std::unique_ptr<store::EarlyCacheRead> earlyCacheRead)
    {
        // Deleted cards take their keyring details along; rates and prices come from the price
        // service, made on first use.
        app::OutsideEffects effects = model.outsideEffects();
        app::useDesktopEffects(effects, app::SecureCardDetailsStore::shared(),
                               []() -> store::PriceService& { return store::PriceService::shared(); });
        model.setOutsideEffects(std::move(effects));
        // Before the window, whose appearance starts the session check that binds the account.
        model.takeEarlyCacheRead(std::move(earlyCacheRead));
        // Before any window: the lock decides what the windows show from the start.
        model.attachAppLock(&app::AppLock::shared());
        windows = std::make_unique<program::Windows>(model);
        app::AppModel::ShellServices services;
        services.bringToFront = [this] { windows->main().bringToFront(); };
        // Sign-out and binding forget the card pictures in memory; the files stay for the account.
        services.resetCardArt = [] { app::CardArtCache::shared().reset(false); };
        services.clearCopiedCardDetails = [] { app::SecureCardPasteboard::shared().clearIfStillCopied(); };
        services.removeAdminNotifications = [] { app::RemotePushService::shared().removeDeliveredAdminNotifications(); };
        services.scheduleReminders = [this](const model::AppData& document,
                                            const std::optional<model::SyncPartnerRef>& partner) {
            reminders.schedule(document, partner);
        };
        services.resetReminders = [this] { reminders.reset(); };
        const widgetexport::WidgetExportCalls widgetCalls =
            widgetexport::attachWidgetExport(widgetSnapshot, model.widgetSnapshotFeed(), model.appLock());
        services.scheduleWidgetSnapshot = widgetCalls.schedule;
        services.clearWidgetSnapshot = widgetCalls.clear;
        services.forgetWidgetDocument = widgetCalls.forgetDocument;
        model.setShellServices(services);
        lifecycle.setModel(&model);
        notifications.setModel(&model);
        notifications.setReminders(&reminders);
        // The agent's files go into the user's folders before the first reminders are handed over;
        // where the bus still cannot start it (no service manager took the files), the application
        // starts it once itself.
        reminders.setBeforeFirstHandOver([] { return app::installReminderAgent(QDBusConnection::sessionBus()); });
        reminderAgent.setStartAgent([] { return app::startReminderAgentProcess(); });
        QObject::connect(&reminderClicks, &app::ReminderClickService::clicked, &notifications,
                         &app::NotificationResponder::onReminderClick);
        reminderClicks.publish();
        lifecycle.listenForAddExpense(intents);
        // The capture store follows the active account by itself; the automation bus follows the
        // account's settings. Deleted transactions take their capture records along.
        QObject::connect(&model, &app::AppActions::storeChanged, &model,
                         [this] { captureBus.setPublished(captureIntents.automationAllowed()); });
        QObject::connect(&store::CaptureStore::shared(), &store::CaptureStore::settingsChanged, &model,
                         [this] { captureBus.setPublished(captureIntents.automationAllowed()); });
        model.setCaptureRecordRemover([](const QString& id) { store::CaptureStore::shared().removeRecord(id); });
        // A capture whose transaction was lost with edits the start could not read goes back to the inbox.
        QObject::connect(&model, &app::AppActions::storeChanged, &model, [this] {
            if (store::AppDataStore* current = model.store())
                QObject::connect(current, &store::AppDataStore::lostEditsSettled, current,
                                 [](const model::AppData& document, const QDateTime& since) {
                                     store::CaptureStore::shared().returnCapturesMissingFrom(document, since);
                                 });
        });
        captureBus.setPublished(captureIntents.automationAllowed());
        // Another instance of another user, or a stale one, may hold the name: the request then
        // waits in the preferences and is taken when the main window appears.
        if (!intents.publish()) std::fprintf(stderr, "Pennrook: the add-expense service is not available\n");
        lifecycle.finishLaunching();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &lifecycle, [this] { lifecycle.willQuit(); });
        installStartupProbe(
            windows->main(),
            [this] {
                const store::AppDataStore* store = model.store();
                return store && store->restoredFromEarlyRead();
            },
            [this] { return model.store(); });
        // The tray icon and its panel are no part of the first frame: they follow it. So does reading
        // every language's texts that a card history recognises (transfers in, and the symbols of
        // rows without a category), on a worker, so that the first history shown does not read a
        // dozen languages' files on the GUI thread.
        afterFirstFrame(windows->main(), [this] {
            makeTray();
            // A worker of its own that ends with the application: nothing of this runs into the exit.
            static platform::AppLifetimePool texts(1, platform::AppLifetimePool::AtExit::dropWaiting);
            texts.get().start([] {
                model::cards::prepareStoredTransferTexts();
                model::categories::prepareCardTransactionIcons();
            });
        });
        windows->main().show();
    }

    void makeTray()
    {
        features::TrayPanel::Actions actions;
        actions.openMainWindow = [this] { windows->main().bringToFront(); };
        actions.quit = [] { QCoreApplication::quit(); };
        tray = std::make_unique<features::TrayIcon>(windows->context(), std::move(actions));
        // With a tray icon, closing the window leaves the application in the tray.
        const auto quitRule = [this] { QApplication::setQuitOnLastWindowClosed(!tray->isShown()); };
        quitRule();
        QObject::connect(tray.get(), &features::TrayIcon::shownChanged, tray.get(), quitRule);
    }

    // A later start's arguments: links of the application's scheme open their place; any start
    // brings the window to the front.
    void receive(const QStringList& arguments)
    {
        windows->main().bringToFront();
        model.openArguments(arguments);
    }
};

std::unique_ptr<Application> application;

// Another instance runs but did not take this start's arguments (too long a link, or it stopped
// reading): this start says so and ends, rather than run a second instance on the same account.
void endBesideRunningInstance(const platform::SingleInstanceError& error)
{
    std::fprintf(stderr, "Pennrook: already running, and the arguments could not be handed over: %s\n",
                 qPrintable(error.message()));
    QApplication::setQuitOnLastWindowClosed(false);
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Pennrook"),
                                locale::localize(u"mac.alreadyOpenNotHandedOver"));
    box->addButton(locale::localize(u"common.ok"), QMessageBox::AcceptRole);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QDialog::finished, qApp, [] { QCoreApplication::exit(1); });
    box->open();
}

QCoro::Task<> startUp(platform::SingleInstance* instance, QStringList arguments)
{
    auto role = co_await instance->start(arguments);
    if (role && *role == platform::SingleInstance::Role::forwarded) {
        QCoreApplication::exit(0);
        co_return;
    }
    if (!role && role.error().kind == platform::SingleInstanceError::Kind::notHandedOver) {
        endBesideRunningInstance(role.error());
        co_return;
    }
    // Without a usable runtime folder the application still runs, on its own.
    if (!role) std::fprintf(stderr, "Pennrook: running without the single-instance check: %s\n", qPrintable(role.error().message()));
    // The account's cache file is read and decoded while the window is made and the session is
    // checked; the document is shown only once the check has said the session stands.
    auto earlyCacheRead = store::EarlyCacheRead::startForActiveAccount();
    application = std::make_unique<Application>(std::move(earlyCacheRead));
    QObject::connect(instance, &platform::SingleInstance::argumentsReceived, qApp,
                     [](const QStringList& received) { application->receive(received); });
    application->receive(arguments);
}

}  // namespace

int main(int argc, char** argv)
{
    // Session tokens, admin keys and card details stay out of core dumps and other processes.
    platform::keepOutOfCoreDumps();
    // Edits of a large document copy megabytes of records: the heap keeps what it frees, so that
    // those copies reuse memory the process already has instead of faulting in fresh pages (see
    // HeapTuning.h for the measurements and the price).
    platform::keepFreedHeapMemory();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pennrook"));
    QApplication::setApplicationVersion(QStringLiteral(PENNROOK_VERSION));
    QApplication::setDesktopFileName(platform::AppConfig::applicationId());
    // The menus' and the hints' key names in the language the app shows.
    QApplication::installTranslator(new locale::KeyNamesTranslator(&app));
    // Every picture reader of the process shares one allocation limit: set before any thread decodes.
    platform::installPictureAllocationLimit();
    // The session's end (SIGTERM) quits as File › Quit does, so that the files being written are.
    platform::QuitOnSignal quitOnSignal;

    const auto server = platform::AppConfig::serverBaseUrl();
    if (!server) {
        // The address comes from the environment or a preference: shown as typed, never as markup.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Pennrook"), server.error());
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }

    // Every area registers its pages, sheets and the parts it lends the others; a route claimed
    // twice or a part nobody provides is a build that does not fit together, so it does not start.
    if (const auto registered = program::registerAreas(); !registered) {
        std::fprintf(stderr, "Pennrook: the application's areas do not fit together:\n%s\n",
                     qPrintable(registered.error().message()));
        return 1;
    }

    // The shared exchange rates follow the display currency from here on, and the plain Qt controls
    // take the kit's style, palette and font (following the appearance preference).
    currency::FxContext::shared();
    ui::Theme::shared().applyToApplication();
    features::followLanguageDirection();

    // The rate history on disk reaches the shared rates now.
    app::loadCurrencyHistory();
    // Lot changes value their holding from the cached prices; deleted card movements and lines
    // take their holdings' side along.
    app::useAssetValuation([]() -> store::PriceService& { return store::PriceService::shared(); });

    int status = 0;
    {
        platform::SingleInstance instance;
        QStringList arguments = QCoreApplication::arguments();
        if (!arguments.isEmpty()) arguments.removeFirst();
        QTimer::singleShot(0, &instance, [&instance, arguments] { startUp(&instance, arguments); });
        status = app.exec();
        // The account's files are written as the application goes.
        application.reset();
    }
    // The workers end while the application object stands. Work only worth something while the
    // window showed it (a picture being read, every language's texts being prepared) is not waited
    // for: when some still runs, the process ends now rather than tear down what it uses.
    if (platform::endApplicationWorkForExit()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
