/*
 * Stands in for the app's capture inbox with plain public members, so a test can set what it
 * answers and look at what it was asked. Changes to captures or settings are made at once and
 * announced by the matching signal. A picture reading instead stops at a wait until release() ends
 * it, which gives tests a steady moment to check the busy state. Nothing is written to disk.
 */
#pragma once

#include "interface/CaptureInbox.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QStringList>

#include <expected>

namespace fakeCaptureInbox {

using namespace pennrook;

// An inbox in memory that notes what the views ask of it. Pictures are read only when the test
// releases the reading, with the lines (or the failure) it set.
class FakeCaptureInbox final : public app::CaptureInbox {
    Q_OBJECT
public:
    const QList<model::capture::CapturedTransaction>& inbox() const override { return captures; }
    std::optional<model::capture::CapturedTransaction> inboxItem(const QString& id) const override
    {
        for (const auto& c : captures)
            if (c.id == id) return c;
        return std::nullopt;
    }
    void addToInbox(const model::capture::CapturedTransaction& capture) override
    {
        captures.prepend(capture);
        Q_EMIT inboxChanged();
    }
    // An unknown id changes nothing and adds nothing, but the signal is still sent.
    void update(const model::capture::CapturedTransaction& capture) override
    {
        for (auto& c : captures)
            if (c.id == capture.id) c = capture;
        Q_EMIT inboxChanged();
    }
    // The id is noted even when no capture has it.
    void removeFromInbox(const QString& id) override
    {
        dismissed.append(id);
        captures.removeIf([&](const model::capture::CapturedTransaction& c) { return c.id == id; });
        Q_EMIT inboxChanged();
    }
    void recordConfirmed(const model::capture::CapturedTransaction& capture, const QString& transactionId) override
    {
        confirmed.append(transactionId);
        captures.removeIf([&](const model::capture::CapturedTransaction& c) { return c.id == capture.id; });
        Q_EMIT inboxChanged();
    }
    const model::capture::AutomationSettings& settings() const override { return automation; }
    void setSavesRightAway(bool on) override
    {
        automation.autoSave = on;
        Q_EMIT settingsChanged();
    }
    void setAllowsBusRequests(bool on) override
    {
        automation.allowsBusRequests = on;
        Q_EMIT settingsChanged();
    }
    QCoro::Task<std::optional<QString>> storeReceiptImage(QImage, QString name) override
    {
        storedPictures.append(name);
        co_return name + QStringLiteral(".jpg");
    }
    QCoro::Task<std::expected<QStringList, QString>> readLines(QImage) override
    {
        // Counted before the wait, so a test can see a reading begin without releasing it.
        ++readingsStarted;
        co_await qCoro(this, &FakeCaptureInbox::released);
        // Read after the wait, so nextReading may be set until release(); readings waiting
        // together all get the same answer.
        co_return nextReading;
    }
    // Ends the readings waiting now with `nextReading`.
    void release() { Q_EMIT released(); }

    QList<model::capture::CapturedTransaction> captures;
    model::capture::AutomationSettings automation;
    // An empty list by default, which is a reading that found no text and not a failure.
    std::expected<QStringList, QString> nextReading = QStringList{};
    QStringList dismissed;
    QStringList confirmed;
    QStringList storedPictures;
    int readingsStarted = 0;

Q_SIGNALS:
    void released();
};

}  // namespace fakeCaptureInbox
