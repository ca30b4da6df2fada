#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace pennrook::app {

// The app lock as the views see it: whether it is on and closed, an authentication in flight and
// its failure, and the owner's requests (lock now, unlock, switch it). The app lock is the one
// implementation.
class AppLockControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY isLockedChanged)
    Q_PROPERTY(bool authenticating READ authenticating NOTIFY authenticatingChanged)
public:
    // The preference that keeps the lock switched on (the widgets' snapshot reads it too).
    static inline const QString kEnabledKey = QStringLiteral("app.pennrook.requireFaceID");

    using QObject::QObject;

    // The application's lock.
    static AppLockControl& shared();

    virtual bool enabled() const = 0;
    virtual bool isLocked() const = 0;
    virtual bool authenticating() const = 0;
    // The localised text of the last failed authentication.
    virtual const std::optional<QString>& errorMessage() const = 0;
    virtual qint64 lockVersion() const = 0;

    virtual void lock() = 0;
    virtual QCoro::Task<> unlock() = 0;
    virtual QCoro::Task<> setEnabled(bool on) = 0;
    virtual void reset() = 0;
    virtual QCoro::Task<bool> authenticate() = 0;

Q_SIGNALS:
    void enabledChanged(bool enabled);
    void isLockedChanged(bool locked);
    void authenticatingChanged(bool authenticating);
    void errorMessageChanged();
};

}  // namespace pennrook::app
