#include "app/RateRefresh.h"
#include "currency/FxContext.h"
#include "platform/AppConfig.h"
#include "ui/Theme.h"

#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QVBoxLayout>

using namespace pennrook::platform;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pennrook"));
    QApplication::setApplicationVersion(QStringLiteral(PENNROOK_VERSION));
    QApplication::setDesktopFileName(AppConfig::applicationId());

    // The shared exchange rates follow the display currency from here on, and the plain Qt controls
    // take the kit's style, palette and font (following the appearance preference).
    pennrook::currency::FxContext::shared();
    pennrook::ui::Theme::shared().applyToApplication();

    // The rate history on disk reaches the shared rates now.
    pennrook::app::loadCurrencyHistory();

    const auto server = AppConfig::serverBaseUrl();
    if (!server) {
        // The address comes from the environment or a preference: shown as typed, never as markup.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Pennrook"), server.error());
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Pennrook"));
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    auto* status = new QLabel(central);
    status->setObjectName(QStringLiteral("serverStatus"));
    status->setTextFormat(Qt::PlainText);
    status->setText(QStringLiteral("Connecting to %1…").arg(server->toString()));
    layout->addWidget(status, 0, Qt::AlignCenter);
    window.setCentralWidget(central);
    window.resize(1100, 720);
    window.show();

    QNetworkAccessManager network;
    QUrl health = *server;
    health.setPath(QStringLiteral("/health"));
    QNetworkReply* reply = network.get(QNetworkRequest(health));
    QObject::connect(reply, &QNetworkReply::finished, status, [reply, status, url = server->toString()] {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError)
            status->setText(QStringLiteral("Connected to %1").arg(url));
        else
            status->setText(QStringLiteral("Server %1 unreachable: %2").arg(url, reply->errorString()));
    });

    return app.exec();
}
