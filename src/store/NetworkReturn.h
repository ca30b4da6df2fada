#pragma once

#include <QtCore/QObject>

namespace pennrook::store {

// Says when the system's network may have come back, so that changes waiting for the server go out
// then rather than at the next edit. The system's network information is loaded on first use (not
// at start-up: only a store that went offline asks); where it has no backend, or the backend cannot
// tell reachability, `networkReturned` never fires and the stores' retry backoff alone brings the
// changes out.
class NetworkReturn : public QObject {
    Q_OBJECT
public:
    static NetworkReturn& shared();
    // Whether the system tells this process about its network at all.
    bool isWatching() const { return m_watching; }

Q_SIGNALS:
    void networkReturned();

private:
    NetworkReturn();
    bool m_watching = false;
};

}  // namespace pennrook::store
