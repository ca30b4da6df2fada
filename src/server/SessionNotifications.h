#pragma once

#include <QtCore/QObject>

namespace pennrook::server {

// The process-wide notification "pennrookSessionExpired": the server answered 401 to a request
// whose token was still the stored one, and that token has been deleted. Posted from whatever
// thread finished the request; observers that touch GUI state connect queued to the GUI thread.
class SessionNotifications : public QObject {
    Q_OBJECT
public:
    static inline const char* const kSessionExpiredName = "pennrookSessionExpired";

    static SessionNotifications& shared();

    void postSessionExpired() { Q_EMIT sessionExpired(); }

Q_SIGNALS:
    void sessionExpired();
};

}  // namespace pennrook::server
