#pragma once

#include "model/capture/CaptureRecord.h"
#include "model/capture/CapturedTransaction.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <expected>
#include <optional>

namespace pennrook::app {

// The capture inbox of the active local account as the capture views reach it: the captures that
// wait for a check, the account's automation settings, the receipt pictures, and the reading of a
// picture's text. The application's capture store is the one implementation; tests stand in their
// own.
class CaptureInbox : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The application's inbox.
    static CaptureInbox& shared();

    // Newest first.
    virtual const QList<model::capture::CapturedTransaction>& inbox() const = 0;
    virtual std::optional<model::capture::CapturedTransaction> inboxItem(const QString& captureId) const = 0;
    virtual void addToInbox(const model::capture::CapturedTransaction& capture) = 0;
    // Whether the inbox holds as many captures as it takes: nothing more is added.
    virtual bool isFull() const { return false; }
    // Replaces the inbox capture with the same id; nothing when it is no longer there.
    virtual void update(const model::capture::CapturedTransaction& capture) = 0;
    // Dismisses a capture and deletes its receipt picture.
    virtual void removeFromInbox(const QString& captureId) = 0;
    // After the capture was saved as `transactionId`: keeps its provenance and takes it out of the
    // inbox.
    virtual void recordConfirmed(const model::capture::CapturedTransaction& capture, const QString& transactionId) = 0;

    // The provenance kept for a transaction or entry saved from a capture; none for any other.
    virtual std::optional<model::capture::CaptureRecord> record(const QString& transactionId) const
    {
        Q_UNUSED(transactionId);
        return std::nullopt;
    }

    virtual const model::capture::AutomationSettings& settings() const = 0;
    // Whether complete captures from automation requests are saved at once.
    virtual void setSavesRightAway(bool on) = 0;
    // Whether scripts and automation tools of the session may send capture requests over the bus.
    virtual void setAllowsBusRequests(bool on) = 0;

    // Keeps `image` as the receipt picture named `name`; the stored file name, or nothing.
    virtual QCoro::Task<std::optional<QString>> storeReceiptImage(QImage image, QString name) = 0;
    // The text lines of a picture in reading order (read off the GUI thread), or the reason it could
    // not be read, in the user's language.
    virtual QCoro::Task<std::expected<QStringList, QString>> readLines(QImage image) = 0;

Q_SIGNALS:
    void inboxChanged();
    void settingsChanged();
    // The inbox and its settings could not be written to the disk (after a write that could): they
    // last only while the app runs until a later change is written. `reason` is the system's
    // words, or empty.
    void writeFailed(const QString& reason);
};

}  // namespace pennrook::app
