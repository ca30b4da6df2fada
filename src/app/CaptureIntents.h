#pragma once

#include "locale/NumberText.h"
#include "platform/CaptureBus.h"

#include <chrono>
#include <functional>

namespace pennrook::store {
class CaptureStore;
}

namespace pennrook::model {
struct AppData;
namespace capture { struct CapturedTransaction; }
namespace calendar { class Clock; }
}

namespace pennrook::app {

class AppModel;

// The capture a script's request makes in `document`, for today on `dayClock`: a transaction it
// logs (a card or category the document does not have is left out), or a bank message it passes on
// with its sender (an e-mail address says it came by mail), read as the capture sheet reads one.
model::capture::CapturedTransaction loggedTransactionCapture(const platform::CaptureBusTransaction& t, const model::AppData& document,
                                                    const model::calendar::Clock& dayClock);
model::capture::CapturedTransaction bankMessageCapture(const QString& message, const QString& sender, const model::AppData& document,
                                              const model::calendar::Clock& dayClock);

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
    platform::CaptureBusRefusal receiptsWaitingRefusal(int waiting) const override;
    QCoro::Task<std::expected<void, platform::CaptureBusRefusal>> scanReceipt() override;
    QCoro::Task<std::expected<void, platform::CaptureBusRefusal>> openInbox() override;
    std::expected<QMap<QString, QString>, platform::CaptureBusRefusal> cards() override;
    std::expected<QMap<QString, QString>, platform::CaptureBusRefusal> categories() override;

    // Into the inbox, then saved at once when automatic saving applies; the dialog text. "To Review"
    // is answered only once the inbox holding the capture is on the disk, so a capture answered so
    // outlives a crash right after the answer.
    QCoro::Task<std::expected<QString, platform::CaptureBusRefusal>> deliverCapture(model::capture::CapturedTransaction capture);

    // A logged amount (in the base currency) held to the rule of typed amounts: written out in
    // plain digits, as a person would type it, and read as the forms read what is typed, so what a
    // form refuses is refused here too, for the same reason (NaN and the infinities are no number).
    static std::expected<double, locale::AmountIssue> loggedAmount(double amount);
    // The refusal of an amount `loggedAmount` turned down: the amount and what is wrong with it.
    static platform::CaptureBusRefusal amountRefusal(double amount, locale::AmountIssue issue);
    // The refusal of a capture whose amount, read from a message or a picture, is beyond what every
    // typed amount may be; none when it has no amount (it then waits to be asked) or a good one.
    static std::optional<platform::CaptureBusRefusal> capturedAmountRefusal(const model::capture::CapturedTransaction& capture);

    // How long a request waits for the session check of a starting application, in steps.
    static constexpr int kSessionWaitSteps = 100;
    static constexpr std::chrono::milliseconds kSessionWaitStep{200};
    // Whether the session is still being checked; the model's answer unless a test stands in.
    void setSessionCheck(std::function<bool()> isChecking) { m_isCheckingSession = std::move(isChecking); }

private:
    static platform::CaptureBusRefusal inboxFullRefusal();
    std::expected<void, platform::CaptureBusRefusal> ready() const;
    // Waits while the session is checked (a request may start the application, whose account and
    // document are not known yet), then `ready`.
    QCoro::Task<std::expected<void, platform::CaptureBusRefusal>> readyAfterSessionCheck();

    AppModel& m_model;
    store::CaptureStore& m_captures;
    std::function<bool()> m_isCheckingSession;
};

}  // namespace pennrook::app
