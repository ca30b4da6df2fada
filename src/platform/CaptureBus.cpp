/*
 * Answers capture requests that arrive over D-Bus. Each slot first asks whether automation is
 * allowed and then checks its arguments, if it has any. The two list slots reply on the spot; the
 * others mark the reply as delayed and hand a copy of the request to a coroutine, which waits for
 * the handler and then sends the answer itself. Pictures take a longer way: they join a queue that
 * a single running loop empties, and two counters, raised on acceptance and lowered after the
 * answer, limit how many are held.
 */
#include "platform/CaptureBus.h"

#include "platform/OutsideText.h"

#include <QtCore/QPointer>
#include <QtDBus/QDBusMetaType>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace pennrook::platform {

namespace {

// The suffixes are part of the error names that callers see on the bus, so changing one breaks
// scripts that test for it. The switch has no default, which lets a compiler warn when a new kind
// lacks its case; the last return serves only a value outside the enumerators.
QString captureBusErrorSuffix(CaptureBusRefusal::Kind kind)
{
    switch (kind) {
    case CaptureBusRefusal::Kind::notAllowed: return QStringLiteral("NotAllowed");
    case CaptureBusRefusal::Kind::locked: return QStringLiteral("Locked");
    case CaptureBusRefusal::Kind::tooLarge: return QStringLiteral("TooLarge");
    case CaptureBusRefusal::Kind::nothingToLog: return QStringLiteral("NothingToLog");
    case CaptureBusRefusal::Kind::nothingRead: return QStringLiteral("NothingRead");
    case CaptureBusRefusal::Kind::notReady: return QStringLiteral("NotReady");
    case CaptureBusRefusal::Kind::invalidAmount: return QStringLiteral("InvalidAmount");
    case CaptureBusRefusal::Kind::inboxFull: return QStringLiteral("InboxFull");
    case CaptureBusRefusal::Kind::notStored: return QStringLiteral("NotStored");
    case CaptureBusRefusal::Kind::receiptsWaiting: return QStringLiteral("ReceiptsWaiting");
    }
    return QStringLiteral("Failed");
}

CaptureBusRefusal captureBusNotAllowed()
{
    return {CaptureBusRefusal::Kind::notAllowed, QStringLiteral("Automation is switched off in Pennrook's settings.")};
}

CaptureBusRefusal captureBusTooLarge()
{
    return {CaptureBusRefusal::Kind::tooLarge, QStringLiteral("An argument is longer than the application accepts.")};
}

}  // namespace

std::expected<CaptureBusTransaction, CaptureBusRefusal> readCaptureBusTransaction(double amount, const QString& merchant,
                                                                                  const QString& card,
                                                                                  const QString& category,
                                                                                  const QString& note)
{
    // Lengths are in UTF-16 units and are checked before any text is cleaned, so an overlong text
    // costs no work. A merchant of 512 units passes and one of 513 is refused; nothing is ever cut
    // to fit.
    if (merchant.size() > kCaptureBusMaxTextChars || note.size() > kCaptureBusMaxTextChars
        || card.size() > kCaptureBusMaxIdChars || category.size() > kCaptureBusMaxIdChars)
        return std::unexpected(captureBusTooLarge());
    CaptureBusTransaction t;
    // NaN compares unequal to zero, so it goes on, to be refused with the rest of what is no amount.
    if (amount != 0) t.amount = amount;
    t.merchant = plainOutsideLine(merchant);
    // Ids are compared with the document's, never shown: one with a stray character matches nothing.
    t.cardId = card;
    t.categoryId = category;
    t.note = plainOutsideLine(note);
    return t;
}

std::expected<CaptureBusMessage, CaptureBusRefusal> readCaptureBusMessage(const QString& message, const QString& sender)
{
    if (message.size() > kCaptureBusMaxMessageChars || sender.size() > kCaptureBusMaxTextChars)
        return std::unexpected(captureBusTooLarge());
    return CaptureBusMessage{plainOutsideLines(message), plainOutsideLine(sender)};
}

// Works on the open descriptor alone, so the file checked is the file read. An empty file gives an
// empty array, which differs from the nullopt of a refusal or a failed read.
std::optional<QByteArray> readRegularFile(int fd, qint64 maxBytes)
{
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes) return std::nullopt;
    QByteArray bytes;
    bytes.resize(qsizetype(info.st_size));
    qint64 done = 0;
    // pread: the caller's file offset is theirs; and a file that grew meanwhile is read no further.
    while (done < info.st_size) {
        const ssize_t n = pread(fd, bytes.data() + done, size_t(info.st_size - done), off_t(done));
        if (n < 0) return std::nullopt;
        // End of file before the expected size means the file shrank after fstat. Without this
        // break the loop would never end, since `done` would stop growing.
        if (n == 0) break;
        done += n;
    }
    // Drops the tail that was sized but never filled: if 1000 bytes were expected and 600 came,
    // 600 are returned.
    bytes.resize(qsizetype(done));
    return bytes;
}

CaptureBus::CaptureBus(const QDBusConnection& bus, CaptureBusHandler& handler, QObject* parent)
    : QObject(parent), m_bus(bus), m_handler(handler)
{
    // Cards and Categories return this map type, and QtDBus can only marshal it once it is
    // registered.
    qDBusRegisterMetaType<QMap<QString, QString>>();
}

CaptureBus::~CaptureBus() { setPublished(false); }

void CaptureBus::setPublished(bool published)
{
    if (published == m_published) return;
    // Registration can fail, for instance when the path is taken. The flag then stays false, so a
    // later call with true tries again instead of returning early.
    if (published)
        m_published = m_bus.registerObject(QString::fromLatin1(kPath), this, QDBusConnection::ExportScriptableSlots);
    else {
        m_bus.unregisterObject(QString::fromLatin1(kPath));
        m_published = false;
    }
}

QString CaptureBus::errorName(CaptureBusRefusal::Kind kind)
{
    return QString::fromLatin1(kInterface) + QStringLiteral(".Error.") + captureBusErrorSuffix(kind);
}

// Replies to the call being dispatched now, so it belongs in a slot and not after a co_await.
// sendErrorReply also marks the reply as delayed, which is why the empty value a slot returns
// afterwards is not sent as a second answer.
void CaptureBus::refuse(const CaptureBusRefusal& refusal) { sendErrorReply(errorName(refusal.kind), refusal.message); }

// True means the refusal has already been sent, and the slot must return without replying again.
bool CaptureBus::refuseUnlessAllowed()
{
    if (m_published && m_handler.automationAllowed()) return false;
    refuse(captureBusNotAllowed());
    return true;
}

// Takes the stored request because the D-Bus context of the slot is gone by the time a coroutine
// resumes.
void CaptureBus::answer(const QDBusMessage& request, const std::expected<QString, CaptureBusRefusal>& outcome)
{
    if (outcome)
        m_bus.send(request.createReply(*outcome));
    else
        m_bus.send(request.createErrorReply(errorName(outcome.error().kind), outcome.error().message));
}

QString CaptureBus::LogTransaction(double amount, const QString& merchant, const QString& card, const QString& category,
                                   const QString& note)
{
    if (refuseUnlessAllowed()) return {};
    auto t = readCaptureBusTransaction(amount, merchant, card, category, note);
    if (!t) {
        refuse(t.error());
        return {};
    }
    setDelayedReply(true);
    answerTransaction(message(), std::move(*t));
    return {};
}

QString CaptureBus::LogBankMessage(const QString& text, const QString& sender)
{
    if (refuseUnlessAllowed()) return {};
    auto read = readCaptureBusMessage(text, sender);
    if (!read) {
        refuse(read.error());
        return {};
    }
    setDelayedReply(true);
    answerBankMessage(message(), std::move(read->message), std::move(read->sender));
    return {};
}

QString CaptureBus::LogReceiptImage(const QDBusUnixFileDescriptor& image)
{
    if (refuseUnlessAllowed()) return {};
    struct stat info {};
    if (!image.isValid() || fstat(image.fileDescriptor(), &info) != 0 || !S_ISREG(info.st_mode)) {
        refuse({CaptureBusRefusal::Kind::nothingRead, QStringLiteral("The image must be a regular file opened for reading.")});
        return {};
    }
    // Checked here so that an oversized picture never takes a place in the queue. readRegularFile
    // checks again, as the file may grow while it waits.
    if (info.st_size > kMaxImageBytes) {
        refuse(captureBusTooLarge());
        return {};
    }
    const QString caller = message().service();
    const int fromCaller = m_receiptsByCaller.value(caller);
    // Either limit refuses: a caller's fifth picture is turned down even when it is alone, and two
    // callers holding 4 each fill all 8 places, so a third gets none.
    if (fromCaller >= kMaxReceiptsOfCaller || m_receiptsTaken >= kMaxReceiptsInAll) {
        refuse(m_handler.receiptsWaitingRefusal(m_receiptsTaken));
        return {};
    }
    // From here on the picture must reach the queue, because only readReceipts gives its place
    // back.
    m_receiptsByCaller.insert(caller, fromCaller + 1);
    ++m_receiptsTaken;
    setDelayedReply(true);
    m_receipts.push_back({message(), image});
    // A loop already running finds the new entry by itself; starting a second one would read two
    // pictures at once.
    if (!m_readingReceipts) readReceipts();
    return {};
}

void CaptureBus::ScanReceipt()
{
    if (refuseUnlessAllowed()) return;
    setDelayedReply(true);
    answerScanReceipt(message());
}

void CaptureBus::OpenInbox()
{
    if (refuseUnlessAllowed()) return;
    setDelayedReply(true);
    answerOpenInbox(message());
}

QMap<QString, QString> CaptureBus::Cards()
{
    if (refuseUnlessAllowed()) return {};
    auto cards = m_handler.cards();
    if (!cards) refuse(cards.error());
    return cards.value_or(QMap<QString, QString>{});
}

QMap<QString, QString> CaptureBus::Categories()
{
    if (refuseUnlessAllowed()) return {};
    auto categories = m_handler.categories();
    if (!categories) refuse(categories.error());
    return categories.value_or(QMap<QString, QString>{});
}

void CaptureBus::answer(const QDBusMessage& request, const std::expected<void, CaptureBusRefusal>& outcome)
{
    if (outcome)
        m_bus.send(request.createReply());
    else
        m_bus.send(request.createErrorReply(errorName(outcome.error().kind), outcome.error().message));
}

QCoro::Task<> CaptureBus::answerScanReceipt(QDBusMessage request)
{
    // The bus object may be destroyed while the handler works. `request` lives in the coroutine's
    // own frame, but `this` may not be touched after the wait until `self` has been checked.
    QPointer<CaptureBus> self(this);
    auto opening = m_handler.scanReceipt();
    const auto outcome = co_await opening;
    if (self) answer(request, outcome);
}

QCoro::Task<> CaptureBus::answerOpenInbox(QDBusMessage request)
{
    QPointer<CaptureBus> self(this);
    auto opening = m_handler.openInbox();
    const auto outcome = co_await opening;
    if (self) answer(request, outcome);
}

QCoro::Task<> CaptureBus::answerTransaction(QDBusMessage request, CaptureBusTransaction t)
{
    QPointer<CaptureBus> self(this);
    auto logging = m_handler.logTransaction(std::move(t));
    const auto outcome = co_await logging;
    if (self) answer(request, outcome);
}

QCoro::Task<> CaptureBus::answerBankMessage(QDBusMessage request, QString text, QString sender)
{
    QPointer<CaptureBus> self(this);
    auto logging = m_handler.logBankMessage(std::move(text), std::move(sender));
    const auto outcome = co_await logging;
    if (self) answer(request, outcome);
}

QCoro::Task<> CaptureBus::readReceipts()
{
    QPointer<CaptureBus> self(this);
    m_readingReceipts = true;
    QString lastCaller;
    while (!m_receipts.empty()) {
        // The callers take turns: one sending many pictures holds up another's by one at most.
        auto turn = std::find_if(m_receipts.begin(), m_receipts.end(),
                                 [&](const WaitingReceipt& w) { return w.request.service() != lastCaller; });
        // Only the last caller has pictures left, so its oldest goes next. With A1, A2, A3, B1
        // waiting, the order is A1, B1, A2, A3.
        if (turn == m_receipts.end()) turn = m_receipts.begin();
        // Taken out of the queue before any wait, since LogReceiptImage may append during it and
        // would invalidate iterators into the deque.
        WaitingReceipt next = std::move(*turn);
        m_receipts.erase(turn);
        lastCaller = next.request.service();
        std::expected<QString, CaptureBusRefusal> outcome;
        // Automation may have been switched off while it waited.
        if (!m_published || !m_handler.automationAllowed()) {
            // Unpublishing does not empty the queue, so each picture still waiting is answered
            // here and frees its place below.
            outcome = std::unexpected(captureBusNotAllowed());
        } else if (auto bytes = readRegularFile(next.image.fileDescriptor(), kMaxImageBytes); !bytes) {
            outcome = std::unexpected(CaptureBusRefusal{CaptureBusRefusal::Kind::nothingRead, QStringLiteral("The image could not be read.")});
        } else {
            next.image = QDBusUnixFileDescriptor();  // closed: what it held is read
            auto logging = m_handler.logReceiptImage(std::move(*bytes));
            outcome = co_await logging;
            if (!self) co_return;
        }
        answer(next.request, outcome);
        const QString caller = next.request.service();
        // Lowered only after the answer, so the picture being read still counts. At zero the entry
        // is removed, or the table would keep a name for each caller that ever sent one.
        if (const int left = m_receiptsByCaller.value(caller) - 1; left > 0) m_receiptsByCaller.insert(caller, left);
        else m_receiptsByCaller.remove(caller);
        --m_receiptsTaken;
    }
    // No wait lies between the loop's last look at the queue and this line, so no picture can
    // arrive in between and be left without a reader.
    m_readingReceipts = false;
}

}  // namespace pennrook::platform

#include "moc_CaptureBus.cpp"
