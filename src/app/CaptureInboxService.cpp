// The capture views' inbox: the process's capture store, and the receipt reader for pictures.
#include "interface/CaptureInbox.h"

#include "locale/Localize.h"
#include "model/calendar/Clock.h"
#include "platform/ReceiptReader.h"
#include "store/capture/CaptureStore.h"

namespace pennrook::app {

namespace {

// Turns the reader's error into text for the user. An error that leaves the switch, such as
// failed, gets the general recognition message.
QString recognitionFailureText(platform::RecognitionError error)
{
    switch (error) {
    case platform::RecognitionError::engineMissing: return locale::localize(u"mac.textEngineMissing");
    case platform::RecognitionError::tooLarge: return locale::localize(u"mac.fileIsnTImagePennrook");
    case platform::RecognitionError::emptyImage:
    case platform::RecognitionError::unreadable: return locale::localize(u"mac.fileIsnTImagePennrook");
    case platform::RecognitionError::failed: break;
    }
    return locale::localize(u"mac.textRecognitionFailed");
}

// Keeps no inbox or settings of its own: calls go straight to the store, so views and other users
// of the same store see one state.
class StoreCaptureInbox final : public CaptureInbox {
public:
    explicit StoreCaptureInbox(store::CaptureStore& store) : m_store(store)
    {
        // Signals are chained to signals, so a view hears of changes made directly in the store as
        // well as those made through this object.
        connect(&store, &store::CaptureStore::inboxChanged, this, &CaptureInbox::inboxChanged);
        connect(&store, &store::CaptureStore::settingsChanged, this, &CaptureInbox::settingsChanged);
        connect(&store, &store::CaptureStore::writeFailed, this, &CaptureInbox::writeFailed);
    }

    // This is the store's own list, not a snapshot; copy what must outlast a change to the inbox.
    const QList<model::capture::CapturedTransaction>& inbox() const override { return m_store.inbox(); }
    std::optional<model::capture::CapturedTransaction> inboxItem(const QString& captureId) const override
    {
        return m_store.inboxItem(captureId);
    }
    // The store's answer (added, full or refused) is not passed on; isFull is how a view asks
    // about room.
    void addToInbox(const model::capture::CapturedTransaction& capture) override { m_store.addToInbox(capture); }
    bool isFull() const override { return m_store.isInboxFull(); }
    void update(const model::capture::CapturedTransaction& capture) override { m_store.update(capture); }
    void removeFromInbox(const QString& captureId) override { m_store.removeFromInbox(captureId); }
    void recordConfirmed(const model::capture::CapturedTransaction& capture, const QString& transactionId) override
    {
        m_store.recordConfirmed(capture, transactionId, model::calendar::Clock::system().nowStamp());
    }
    const model::capture::AutomationSettings& settings() const override { return m_store.settings(); }
    void setSavesRightAway(bool on) override
    {
        // setSettings takes the whole set, so the change starts from a copy of the current one;
        // otherwise the other choices would be lost.
        model::capture::AutomationSettings next = m_store.settings();
        next.autoSave = on;
        m_store.setSettings(next);
    }
    void setAllowsBusRequests(bool on) override
    {
        // Nobody signed in: no account file to keep the choice in, and nothing to allow.
        if (!m_store.loadedAccountKey()) return;
        model::capture::AutomationSettings next = m_store.settings();
        // CaptureIntents reads an unset value as off, so storing false and never having chosen act
        // the same there.
        next.allowsBusRequests = on;
        m_store.setSettings(next);
    }
    QCoro::Task<std::optional<QString>> storeReceiptImage(QImage image, QString name) override
    {
        auto storing = m_store.storeReceiptImage(std::move(image), std::move(name));
        co_return co_await storing;
    }
    // The error side already holds localized text, ready to show. A reading without error is
    // passed on as it is, even if its list is empty.
    QCoro::Task<std::expected<QStringList, QString>> readLines(QImage image) override
    {
        auto reading = platform::ReceiptReader::lines(std::move(image));
        auto lines = co_await reading;
        if (!lines) co_return std::unexpected(recognitionFailureText(lines.error()));
        // The move is needed because the dereferenced result is an lvalue and would otherwise be
        // copied.
        co_return std::move(*lines);
    }

    std::optional<model::capture::CaptureRecord> record(const QString& transactionId) const override
    {
        return m_store.record(transactionId);
    }

private:
    // Held by reference, so the store must outlive this object.
    store::CaptureStore& m_store;
};

}  // namespace

CaptureInbox& CaptureInbox::shared()
{
    // Built on the first call and never deleted, so no destructor runs at exit and references
    // handed out stay valid until the process ends.
    static StoreCaptureInbox* inbox = new StoreCaptureInbox(store::CaptureStore::shared());
    return *inbox;
}

}  // namespace pennrook::app
