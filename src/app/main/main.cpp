// Pennrook: one application per user. The first start shows the main window (the sign-in view until
// somebody is signed in), the settings window on request and the tray icon; a later start hands its
// arguments (links of the application's scheme) to the first and ends.

#include "app/AppModel.h"
#include "app/RateRefresh.h"
#include "currency/FxContext.h"
#include "features/shell/AppWindow.h"
#include "features/shell/RootView.h"
#include "features/tray/TrayIcon.h"
#include "platform/AppConfig.h"
#include "platform/SingleInstance.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "settings/SettingsWindow.h"
#include "shared/SharedLinks.h"
#include "ui/Theme.h"
#include "ui/locale/LanguageStore.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <cstdio>
#include <memory>

using namespace pennrook;

namespace {

// Everything the running application holds, made once the process knows it is the one instance.
struct Application {
    server::SessionStore session{server::APIClient::shared()};
    app::AppModel model{server::APIClient::shared(), session};
    std::unique_ptr<settings::SettingsWindow> settings;
    std::unique_ptr<features::AppWindow> window;
    std::unique_ptr<features::TrayIcon> tray;
    // Rates and prices for each account's document, a minute after its store is bound.
    app::RateRefreshRunner rates{model, std::chrono::minutes(1)};

    Application()
    {
        const auto openSettings = [this] {
            if (!settings) settings = std::make_unique<settings::SettingsWindow>(model);
            settings->open();
        };
        window = std::make_unique<features::AppWindow>(model, openSettings);
        app::AppModel::ShellServices services;
        services.bringToFront = [this] { window->bringToFront(); };
        model.setShellServices(services);
        features::TrayPanel::Actions actions;
        actions.openMainWindow = [this] { window->bringToFront(); };
        actions.quit = [] { QCoreApplication::quit(); };
        tray = std::make_unique<features::TrayIcon>(model, std::move(actions));
        // With a tray icon, closing the window leaves the application in the tray.
        const auto quitRule = [this] { QApplication::setQuitOnLastWindowClosed(!tray->isShown()); };
        quitRule();
        QObject::connect(tray.get(), &features::TrayIcon::shownChanged, tray.get(), quitRule);
        window->show();
    }

    // A later start's arguments: links of the application's scheme open their place; any start
    // brings the window to the front.
    void receive(const QStringList& arguments)
    {
        window->bringToFront();
        for (const QString& argument : arguments) {
            const QUrl url(argument);
            if (url.scheme() == shared::sharedURLScheme()) model.openURL(url);
        }
    }
};

void followLanguageDirection()
{
    const auto apply = [] {
        QGuiApplication::setLayoutDirection(locale::LanguageStore::shared().language().isRightToLeft() ? Qt::RightToLeft
                                                                                                         : Qt::LeftToRight);
    };
    apply();
    QObject::connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, qApp, apply);
}

std::unique_ptr<Application> application;

QCoro::Task<> startUp(platform::SingleInstance* instance, QStringList arguments)
{
    auto role = co_await instance->start(arguments);
    if (role && *role == platform::SingleInstance::Role::forwarded) {
        QCoreApplication::exit(0);
        co_return;
    }
    // Without a usable runtime folder the application still runs, on its own.
    if (!role) std::fprintf(stderr, "Pennrook: running without the single-instance check: %s\n", qPrintable(role.error()));
    application = std::make_unique<Application>();
    QObject::connect(instance, &platform::SingleInstance::argumentsReceived, qApp,
                     [](const QStringList& received) { application->receive(received); });
    application->receive(arguments);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pennrook"));
    QApplication::setApplicationVersion(QStringLiteral(PENNROOK_VERSION));
    QApplication::setDesktopFileName(platform::AppConfig::applicationId());

    const auto server = platform::AppConfig::serverBaseUrl();
    if (!server) {
        // The address comes from the environment or a preference: shown as typed, never as markup.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Pennrook"), server.error());
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }

    // The shared exchange rates follow the display currency from here on, and the plain Qt controls
    // take the kit's style, palette and font (following the appearance preference).
    currency::FxContext::shared();
    ui::Theme::shared().applyToApplication();
    followLanguageDirection();

    // The rate history on disk reaches the shared rates now.
    app::loadCurrencyHistory();

    platform::SingleInstance instance;
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    QTimer::singleShot(0, &instance, [&instance, arguments] { startUp(&instance, arguments); });
    const int status = app.exec();
    application.reset();
    return status;
}
