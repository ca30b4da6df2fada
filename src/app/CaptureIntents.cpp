#include "app/CaptureIntents.h"

#include "interface/CurrentChoices.h"
#include "locale/LanguageStore.h"
#include "app/AppModel.h"
#include "currency/TypedMoney.h"
#include "interface/CaptureImage.h"
#include "locale/BaseCurrency.h"
#include "locale/Localize.h"
#include "model/calendar/Clock.h"
#include "model/capture/CaptureReview.h"
#include "model/capture/TransactionParser.h"
#include "model/categories/CategoryLabels.h"
#include "model/importing/ReceiptParser.h"
#include "platform/AccountGeneration.h"
#include "platform/AsyncSleep.h"
#include "platform/PoolWork.h"
#include "platform/ReceiptReader.h"
#include "store/capture/CaptureStore.h"

#include <QtCore/QPointer>

#include <charconv>

namespace pennrook::app {

using platform::CaptureBusRefusal;

namespace {

const QString kCashCardId = QStringLiteral("cash");

CaptureBusRefusal intentRefusal(CaptureBusRefusal::Kind kind, const char* key)
{
    return {kind, locale::localize(QString::fromLatin1(key))};
}

// Pictures handed over the bus are decoded and made ready for reading here, one after another:
// apart from the pool that prepares the user's own pictures, which never wait behind them.
QThreadPool& receiptDecodingPool()
{
    static platform::AppLifetimePool pool(1, platform::AppLifetimePool::AtExit::dropWaiting);
    return pool.get();
}

const model::AppData* intentDocument(AppModel& model)
{
    return model.store() && model.store()->state() ? &*model.store()->state() : nullptr;
}

}  // namespace

model::capture::CapturedTransaction loggedTransactionCapture(const platform::CaptureBusTransaction& t, const model::AppData& doc,
                                                    const model::calendar::Clock& dayClock)
{
    model::capture::CapturedTransaction capture;
    capture.id = model::capture::newCaptureId();
    capture.source = model::capture::CaptureSource::shortcut;
    capture.createdAt = model::calendar::Clock::system().nowStamp();
    capture.amount = t.amount;
    capture.description = !t.merchant.isEmpty() ? t.merchant : t.note;
    capture.date = model::capture::todayDayKey(dayClock);
    if (!t.cardId.isEmpty() && t.cardId != kCashCardId) {
        // Only a card of this document: an id from elsewhere is no card.
        for (const model::CreditLine& line : doc.creditLines)
            if (line.id == t.cardId) capture.lineId = line.id;
    }
    if (!t.categoryId.isEmpty() && doc.customCategories.expense.contains(t.categoryId)) capture.category = t.categoryId;
    QStringList raw;
    if (!t.merchant.isEmpty()) raw << t.merchant;
    if (!t.note.isEmpty()) raw << t.note;
    capture.rawText = raw.join(QStringLiteral(" · "));
    return capture;
}

model::capture::CapturedTransaction bankMessageCapture(const QString& message, const QString& sender, const model::AppData& doc,
                                              const model::calendar::Clock& dayClock)
{
    const QString text = sender.isEmpty() ? message : sender + u'\n' + message;
    const model::capture::CaptureSource source =
        sender.contains(u'@') ? model::capture::CaptureSource::bankEmail : model::capture::CaptureSource::bankSMS;
    auto drafted = model::capture::draft(text, source, doc.creditLines, doc.customCategories.expense, dayClock);
    if (drafted) return std::move(*drafted);
    model::capture::CapturedTransaction capture;
    capture.id = model::capture::newCaptureId();
    capture.source = model::capture::CaptureSource::bankEmail;
    capture.createdAt = model::calendar::Clock::system().nowStamp();
    capture.description = sender;
    capture.date = model::capture::todayDayKey(dayClock);
    capture.rawText = text;
    return capture;
}

CaptureIntents::CaptureIntents(AppModel& model, store::CaptureStore& captures)
    : m_model(model), m_captures(captures), m_isCheckingSession([&model] { return model.isCheckingSession(); })
{
}

bool CaptureIntents::automationAllowed() const
{
    return m_captures.loadedAccountKey() && m_captures.settings().allowsBusRequests.value_or(false);
}

std::expected<void, CaptureBusRefusal> CaptureIntents::ready() const
{
    if (m_model.isDemo()) return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::notReady, "mac.signFromPennrookWindow"));
    if (!m_model.isSignedIn()) return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::notReady, "mac.accessTitle"));
    if (!m_model.canEdit()) return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::locked, "account.lockedTitle"));
    if (!m_model.store() || !m_model.store()->state() || !m_captures.loadedAccountKey())
        return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::notReady, "mac.signFromPennrookWindow"));
    return {};
}

QCoro::Task<std::expected<void, CaptureBusRefusal>> CaptureIntents::readyAfterSessionCheck()
{
    if (m_model.isDemo()) co_return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::notReady, "mac.signFromPennrookWindow"));
    QPointer<AppModel> model(&m_model);
    // Acting before the check ends could act on a document that is about to be replaced, or on an
    // account that is about to be signed out. After the last step the request goes on regardless.
    for (int step = 0; step < kSessionWaitSteps && m_isCheckingSession(); ++step) {
        auto pause = platform::sleepFor(kSessionWaitStep);
        const auto slept = co_await pause;
        Q_UNUSED(slept);
        if (!model) co_return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::notReady, "mac.signFromPennrookWindow"));
    }
    co_return ready();
}

QCoro::Task<std::expected<QString, CaptureBusRefusal>> CaptureIntents::logTransaction(platform::CaptureBusTransaction t)
{
    auto waiting = readyAfterSessionCheck();
    if (auto ok = co_await waiting; !ok) co_return std::unexpected(ok.error());
    // An amount that was given must be one to log; none at all is asked for below.
    if (t.amount) {
        const auto amount = loggedAmount(*t.amount);
        if (!amount) co_return std::unexpected(amountRefusal(*t.amount, amount.error()));
        t.amount = *amount;
    }
    model::capture::CapturedTransaction capture = loggedTransactionCapture(t, *intentDocument(m_model), m_model.store()->dayClock());
    // "How much?": nobody can be asked on the bus, so the transaction waits in the inbox for its
    // amount, and the answer asks the question.
    const bool asksAmount = !capture.amount;
    auto delivering = deliverCapture(std::move(capture));
    auto delivered = co_await delivering;
    if (delivered && asksAmount) co_return locale::localize(u"automation.askAmountInInbox");
    co_return delivered;
}

QCoro::Task<std::expected<QString, CaptureBusRefusal>> CaptureIntents::logBankMessage(QString message, QString sender)
{
    auto waiting = readyAfterSessionCheck();
    if (auto ok = co_await waiting; !ok) co_return std::unexpected(ok.error());
    if (message.trimmed().isEmpty())
        co_return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::nothingToLog, "automation.nothingToLog"));
    model::capture::CapturedTransaction capture = bankMessageCapture(message, sender, *intentDocument(m_model), m_model.store()->dayClock());
    // An amount no form would take is said to the caller, never left in To Review unsaveable.
    if (auto refused = capturedAmountRefusal(capture)) co_return std::unexpected(std::move(*refused));
    auto delivering = deliverCapture(std::move(capture));
    co_return co_await delivering;
}

QCoro::Task<std::expected<QString, CaptureBusRefusal>> CaptureIntents::logReceiptImage(QByteArray bytes)
{
    auto waiting = readyAfterSessionCheck();
    if (auto ok = co_await waiting; !ok) co_return std::unexpected(ok.error());
    // A picture read only to find no room for it is seconds of work for nothing: while the inbox is
    // full and nothing is saved right away, it is refused before it is decoded.
    if (m_captures.isInboxFull() && !m_captures.settings().autoSave) co_return std::unexpected(inboxFullRefusal());
    const platform::AccountGenerationGuard generation;
    QPointer<AppModel> model(&m_model);
    // A small file can take seconds and most of a gigabyte to decode: never on the GUI thread, and
    // each reduced while it is decoded, then made ready for reading in the same turn.
    struct Decoded {
        QImage picture;   // kept with the capture
        QImage prepared;  // what the engine reads
    };
    auto decode = [bytes = std::move(bytes)]() -> std::optional<Decoded> {
        std::optional<QImage> picture = loadCaptureImage(bytes);
        if (!picture) return std::nullopt;
        QImage prepared = platform::ReceiptReader::prepareReceiptPicture(*picture);
        return Decoded{std::move(*picture), std::move(prepared)};
    };
    std::optional<Decoded> decoded = co_await platform::runInPool(receiptDecodingPool(), std::move(decode));
    if (!model || !generation.isCurrent()) co_return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::notReady, "mac.signFromPennrookWindow"));
    if (auto ok = ready(); !ok) co_return std::unexpected(ok.error());
    if (!decoded) co_return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::nothingRead, "automation.nothingRead"));
    const QImage picture = std::move(decoded->picture);
    // Read after every picture of the user's (see RecognitionPriority).
    auto reading = platform::ReceiptReader::linesOfPrepared(std::move(decoded->prepared), platform::RecognitionPriority::automation);
    decoded.reset();
    const auto lines = co_await reading;
    if (!model || !generation.isCurrent()) co_return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::notReady, "mac.signFromPennrookWindow"));
    if (auto ok = ready(); !ok) co_return std::unexpected(ok.error());
    if (!lines) co_return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::nothingRead, "automation.nothingRead"));
    const QString text = lines->join(u'\n');
    const model::AppData& doc = *intentDocument(m_model);
    const model::calendar::Clock& clock = m_model.store()->dayClock();
    std::optional<model::capture::CapturedTransaction> capture;
    if (model::capture::isBankMessage(text))
        capture = model::capture::draft(text, model::capture::CaptureSource::screenshot, doc.creditLines,
                                                  doc.customCategories.expense, clock);
    if (!capture)
        capture = model::importing::makeCapture(model::importing::parseReceipt(*lines), text,
                                                    doc.customCategories.expense, model::capture::CaptureSource::receipt, clock);
    if (auto refused = capturedAmountRefusal(*capture)) co_return std::unexpected(std::move(*refused));
    auto storing = m_captures.storeReceiptImage(picture, capture->id);
    const std::optional<QString> stored = co_await storing;
    capture->receiptFile = stored;
    if (!model || !generation.isCurrent()) co_return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::notReady, "mac.signFromPennrookWindow"));
    QPointer<store::CaptureStore> captures(&m_captures);
    auto delivering = deliverCapture(std::move(*capture));
    auto delivered = co_await delivering;
    // Refused (locked meanwhile, a full inbox): the picture belongs to nothing that stays, and
    // goes with the refusal rather than at the next start.
    if (!delivered && stored && model && captures && generation.isCurrent()) captures->dropUnusedReceiptImage(*stored);
    co_return delivered;
}

CaptureBusRefusal CaptureIntents::receiptsWaitingRefusal(int waiting) const
{
    return {CaptureBusRefusal::Kind::receiptsWaiting,
            locale::localize(u"automation.receiptsWaiting", {{u"count", qint64(waiting), locale::groupDigits(QString::number(waiting))}})};
}

CaptureBusRefusal CaptureIntents::inboxFullRefusal()
{
    return {CaptureBusRefusal::Kind::inboxFull,
            locale::localize(u"automation.inboxFull",
                             {{u"count", qint64(store::CaptureStore::kInboxLimit),
                               locale::groupDigits(QString::number(store::CaptureStore::kInboxLimit))}})};
}

QCoro::Task<std::expected<void, CaptureBusRefusal>> CaptureIntents::scanReceipt()
{
    auto waiting = readyAfterSessionCheck();
    if (auto ok = co_await waiting; !ok) co_return std::unexpected(ok.error());
    CaptureRequest request;
    request.receipt = true;
    m_model.setCapture(std::move(request));
    co_return std::expected<void, CaptureBusRefusal>{};
}

QCoro::Task<std::expected<void, CaptureBusRefusal>> CaptureIntents::openInbox()
{
    auto waiting = readyAfterSessionCheck();
    if (auto ok = co_await waiting; !ok) co_return std::unexpected(ok.error());
    m_model.showPage(Page::captureInbox);
    co_return std::expected<void, CaptureBusRefusal>{};
}

std::expected<QMap<QString, QString>, CaptureBusRefusal> CaptureIntents::cards()
{
    // Card names carry their last four digits: none leave while automation is off, whoever asks.
    if (!automationAllowed())
        return std::unexpected(CaptureBusRefusal{CaptureBusRefusal::Kind::notAllowed, QString()});
    if (auto ok = ready(); !ok) return std::unexpected(ok.error());
    QMap<QString, QString> out;
    out.insert(kCashCardId, locale::localize(u"automation.cashCard"));
    for (const model::CreditLine& line : intentDocument(m_model)->creditLines) {
        QString name = QString(line.bankName + u' ' + line.productName).trimmed();
        if (line.last4) name += QStringLiteral(" ••") + *line.last4;
        out.insert(line.id, name);
    }
    return out;
}

std::expected<QMap<QString, QString>, CaptureBusRefusal> CaptureIntents::categories()
{
    if (!automationAllowed())
        return std::unexpected(CaptureBusRefusal{CaptureBusRefusal::Kind::notAllowed, QString()});
    if (auto ok = ready(); !ok) return std::unexpected(ok.error());
    QMap<QString, QString> out;
    for (const QString& key : intentDocument(m_model)->customCategories.expense)
        out.insert(key, model::categories::categoryLabel(model::categories::CategoryKind::expense, key, locale::LanguageStore::shared().language(), app::currentCategoryLooks()));
    return out;
}

std::expected<double, locale::AmountIssue> CaptureIntents::loggedAmount(double amount)
{
    // Every digit, no exponent: the shortest plain form that reads back as the same double (the
    // longest, the smallest subnormal, has 326 characters).
    char digits[512];
    const auto written = std::to_chars(digits, digits + sizeof digits, amount, std::chars_format::fixed);
    if (written.ec != std::errc()) return std::unexpected(locale::AmountIssue::tooLarge);
    const QString text = QString::fromLatin1(digits, qsizetype(written.ptr - digits));
    return locale::readTypedAmount(text, currency::moneyRule(locale::baseCurrencyCode()));
}

namespace {
// Longer than this, a plain amount is no longer one a person reads at a glance.
constexpr std::ptrdiff_t kPlainAmountLength = 40;
}  // namespace

CaptureBusRefusal CaptureIntents::amountRefusal(double amount, locale::AmountIssue issue)
{
    // The amount as a person writes it, digits without an exponent ("10000000000000000", "0.125"), as
    // short as it reads back; one whose plain form would run past a line (the smallest subnormal has
    // 326 characters) as short as it reads back ("5e-324"), as is "nan".
    char digits[512];
    auto written = std::to_chars(digits, digits + sizeof digits, amount, std::chars_format::fixed);
    if (written.ec != std::errc() || written.ptr - digits > kPlainAmountLength)
        written = std::to_chars(digits, digits + sizeof digits, amount);
    const QString shown = written.ec == std::errc() ? QString::fromLatin1(digits, qsizetype(written.ptr - digits)) : QString();
    const QString reason = locale::amountIssueText(issue, currency::moneyRule(locale::baseCurrencyCode()));
    return {CaptureBusRefusal::Kind::invalidAmount,
            locale::localize(u"automation.amountRefused", {{u"amount", shown}, {u"reason", reason}})};
}

std::optional<CaptureBusRefusal> CaptureIntents::capturedAmountRefusal(const model::capture::CapturedTransaction& capture)
{
    if (!capture.amount) return std::nullopt;
    const auto issue = model::capture::capturedAmountIssue(*capture.amount);
    if (!issue) return std::nullopt;
    return amountRefusal(*capture.amount, *issue);
}

QCoro::Task<std::expected<QString, CaptureBusRefusal>> CaptureIntents::deliverCapture(model::capture::CapturedTransaction capture)
{
    if (!m_model.canEdit()) co_return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::locked, "account.lockedTitle"));
    const platform::AccountGenerationGuard generation;
    QPointer<AppModel> model(&m_model);
    QPointer<store::CaptureStore> captures(&m_captures);
    const store::CaptureStore::InboxAddition added = m_captures.addToInbox(capture);
    if (added == store::CaptureStore::InboxAddition::refused)
        co_return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::notReady, "mac.signFromPennrookWindow"));
    // While the lock is closed nothing is taken in: a capture this request put into the inbox goes
    // out again when the lock closes before it was saved or kept, so that "Locked" means nothing of
    // it stays, and the caller may send it again once the app is open.
    const auto lockedMeanwhile = [&]() -> std::optional<CaptureBusRefusal> {
        if (m_model.canEdit()) return std::nullopt;
        if (added == store::CaptureStore::InboxAddition::added && generation.isCurrent() && captures)
            captures->removeFromInbox(capture.id);
        return intentRefusal(CaptureBusRefusal::Kind::locked, "account.lockedTitle");
    };
    // A full inbox still lets a complete capture be saved right away; only waiting is refused.
    const bool inboxFull = added == store::CaptureStore::InboxAddition::full;
    const bool complete = capture.amount && *capture.amount > 0 && (capture.lineId || capture.category)
                          && !capture.heldForReview.value_or(false);
    if (m_captures.settings().autoSave && complete) {
        // Saved for an automation call: a failure is answered to the sender (the capture then waits
        // in To Review), never put before the user in a box.
        auto saving = m_model.saveCapture(capture, store::AppDataStore::FailureTold::caller);
        const std::optional<QString> saved = co_await saving;
        if (!model) co_return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::notReady, "mac.signFromPennrookWindow"));
        if (saved) {
            // Saved, but for an account no longer signed in, or with the app locked meanwhile: the
            // capture stays in the inbox (saving it again finds the transaction it became).
            if (!generation.isCurrent())
                co_return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::notReady, "mac.signFromPennrookWindow"));
            if (!m_model.canEdit())
                co_return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::locked, "account.lockedTitle"));
            m_captures.recordConfirmed(capture, *saved, model::calendar::Clock::system().nowStamp());
            // "Saved" only once the change reached the server, or failed to: the running push is awaited.
            if (m_model.store()) {
                const platform::SharedTask<> push = m_model.store()->pushTask();
                if (push.isValid()) co_await push;
            }
            co_return locale::localize(u"automation.notifSavedTitle");
        }
        // Not saved: the lock closed while it waited its turn, or a rate is missing and it waits in
        // the inbox.
        if (auto locked = lockedMeanwhile()) co_return std::unexpected(std::move(*locked));
    }
    if (inboxFull) co_return std::unexpected(inboxFullRefusal());
    // "To Review" is a promise that the capture waits there: made once the file holding it is on the
    // disk. A burst of captures shares the writes, so waiting costs a burst little.
    auto writing = m_captures.whenWritten();
    const bool written = co_await writing;
    if (!model || !captures) co_return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::notReady, "mac.signFromPennrookWindow"));
    if (auto locked = lockedMeanwhile()) co_return std::unexpected(std::move(*locked));
    if (!written) co_return std::unexpected(intentRefusal(CaptureBusRefusal::Kind::notStored, "automation.notStored"));
    co_return locale::localize(u"automation.inboxTitle");
}

}  // namespace pennrook::app
