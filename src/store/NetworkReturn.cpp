#include "store/NetworkReturn.h"

#include <QtNetwork/QNetworkInformation>

namespace pennrook::store {

NetworkReturn& NetworkReturn::shared()
{
    // Kept for the life of the process, like the system's network information it listens to. Made
    // on the GUI thread (by a store), where its signal is delivered.
    static NetworkReturn* const watch = new NetworkReturn();
    return *watch;
}

NetworkReturn::NetworkReturn()
{
    if (!QNetworkInformation::instance()) QNetworkInformation::loadDefaultBackend();
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability)) return;
    m_watching = true;
    connect(info, &QNetworkInformation::reachabilityChanged, this, [this](QNetworkInformation::Reachability now) {
        // Any reachability beyond none may reach our server: a loopback development server counts
        // as "local", a company's server as "site".
        if (now == QNetworkInformation::Reachability::Disconnected || now == QNetworkInformation::Reachability::Unknown)
            return;
        Q_EMIT networkReturned();
    });
}

}  // namespace pennrook::store

#include "moc_NetworkReturn.cpp"
