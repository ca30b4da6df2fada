#pragma once

#include "platform/CaptureBus.h"

namespace pennrook::store {
class CaptureStore;
}

namespace pennrook::model {
struct CapturedTransaction;
}

namespace pennrook::app {

class AppModel;

// The application's side of the capture requests that scripts and automation tools send over the
// bus: each builds a capture, as the capture sheet would, and delivers it, into the capture inbox
// or, when the user lets complete captures be saved right away, as a transaction.
//
// Nothing is answered while the app lock is closed or nobody is signed in, and card names (with
// their last four digits) go out only while the user allows automation.
class CaptureIntents : public platform::CaptureBusHandler {
public:
    CaptureIntents(AppModel& model, store::CaptureStore& captures);

    bool automationAllowed() const override;
    QCoro::Task<std::expected<QString, platform::CaptureBusRefusal>>
    logTransaction(platform::CaptureBusTransaction t) override;
    QCoro::Task<std::expected<QString, platform::CaptureBusRefusal>> logBankMessage(QString message,
                                                                                   QString sender) override;
    QCoro::Task<std::expected<QString, platform::CaptureBusRefusal>> logReceiptImage(QByteArray bytes) override;
    std::expected<void, platform::CaptureBusRefusal> scanReceipt() override;
    std::expected<void, platform::CaptureBusRefusal> openInbox() override;
    std::expected<QMap<QString, QString>, platform::CaptureBusRefusal> cards() override;
    std::expected<QMap<QString, QString>, platform::CaptureBusRefusal> categories() override;

    // Into the inbox, then saved at once when automatic saving applies; the dialog text.
    QCoro::Task<std::expected<QString, platform::CaptureBusRefusal>> deliverCapture(model::CapturedTransaction capture);

private:
    std::expected<void, platform::CaptureBusRefusal> ready() const;

    AppModel& m_model;
    store::CaptureStore& m_captures;
};

}  // namespace pennrook::app
