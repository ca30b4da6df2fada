#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusContext>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusUnixFileDescriptor>

#include <deque>
#include <expected>
#include <optional>

namespace pennrook::platform {

// Why the application turned a capture request down; `message` is already in the user's language.
struct CaptureBusRefusal {
    enum class Kind {
        notAllowed,
        locked,
        tooLarge,
        nothingToLog,
        nothingRead,
        notReady,
        invalidAmount,
        inboxFull,
        notStored,
        receiptsWaiting,  // as many pictures wait to be read as the application takes
    };
    Kind kind = Kind::notAllowed;
    QString message;
};

// A transaction as a script logs it; empty texts are absent parameters.
struct CaptureBusTransaction {
    std::optional<double> amount;  // as sent: the handler holds it to the rule of typed amounts
    QString merchant;
    QString cardId;
    QString categoryId;
    QString note;
};

// The bounds of the requests' arguments.
inline constexpr qsizetype kCaptureBusMaxMessageChars = 8'192;
inline constexpr qsizetype kCaptureBusMaxTextChars = 512;
inline constexpr qsizetype kCaptureBusMaxIdChars = 200;

// The arguments of LogTransaction as the handler takes them, or why not: a text past its bound is
// refused, and the texts lose their control and direction characters (see OutsideText.h); an amount
// of zero (either sign) is no amount given, and any other (NaN and the infinities too) goes on as
// sent. Reads nothing but its arguments.
std::expected<CaptureBusTransaction, CaptureBusRefusal> readCaptureBusTransaction(double amount, const QString& merchant,
                                                                                  const QString& card,
                                                                                  const QString& category,
                                                                                  const QString& note);
// The arguments of LogBankMessage as the handler takes them: within their bounds, the message with
// its lines and the sender on one line, both without control and direction characters.
struct CaptureBusMessage {
    QString message;
    QString sender;
};
std::expected<CaptureBusMessage, CaptureBusRefusal> readCaptureBusMessage(const QString& message, const QString& sender);

// What answers the requests: the application, which knows the account, its lock and its document.
class CaptureBusHandler {
public:
    virtual ~CaptureBusHandler() = default;
    // Whether the user allowed automation for the account signed in now.
    virtual bool automationAllowed() const = 0;
    // The dialog text ("Saved", "To Review") or why not.
    virtual QCoro::Task<std::expected<QString, CaptureBusRefusal>> logTransaction(CaptureBusTransaction t) = 0;
    virtual QCoro::Task<std::expected<QString, CaptureBusRefusal>> logBankMessage(QString message, QString sender) = 0;
    // One picture at a time: the bus hands over the next once this one is answered.
    virtual QCoro::Task<std::expected<QString, CaptureBusRefusal>> logReceiptImage(QByteArray bytes) = 0;
    // The refusal of a picture past those the bus lets wait (`waiting` of them are taken), in the
    // user's language.
    virtual CaptureBusRefusal receiptsWaitingRefusal(int waiting) const = 0;
    virtual QCoro::Task<std::expected<void, CaptureBusRefusal>> scanReceipt() = 0;
    virtual QCoro::Task<std::expected<void, CaptureBusRefusal>> openInbox() = 0;
    // Card ids (and "cash") with their names; expense category keys with their names.
    virtual std::expected<QMap<QString, QString>, CaptureBusRefusal> cards() = 0;
    virtual std::expected<QMap<QString, QString>, CaptureBusRefusal> categories() = 0;
};

// Capture requests from scripts and automation tools of the user's session, on the application's
// bus name "org.pennrook.Pennrook" at "/org/pennrook/Pennrook/Capture", interface
// "org.pennrook.Pennrook.Capture1" (the README lists the methods).
//
// Any process of the user's session can call the bus, so the object is there only while the user
// has allowed automation, every call asks the handler again (the app lock, the account), and
// arguments are bounded before anything reads them. Pictures come in as file descriptors of
// regular files the caller opened itself: the application never opens a path on a caller's behalf.
//
// A picture can take seconds of the engine's work, and the bus lets a caller leave tens of
// thousands of calls pending: so the pictures handed over wait here, each as its descriptor alone
// (nothing read or decoded), are read one at a time, the callers in turn, and at most
// kMaxReceiptsOfCaller of one caller
// and kMaxReceiptsInAll in all are taken (the one being read counted); one past them is refused at
// once with "…Error.ReceiptsWaiting".
class CaptureBus : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pennrook.Pennrook.Capture1")
public:
    static constexpr const char* kPath = "/org/pennrook/Pennrook/Capture";
    static constexpr const char* kInterface = "org.pennrook.Pennrook.Capture1";
    static constexpr qsizetype kMaxMessageChars = kCaptureBusMaxMessageChars;
    static constexpr qsizetype kMaxTextChars = kCaptureBusMaxTextChars;
    static constexpr qsizetype kMaxIdChars = kCaptureBusMaxIdChars;
    static constexpr qint64 kMaxImageBytes = 20'000'000;
    static constexpr int kMaxReceiptsOfCaller = 4;
    static constexpr int kMaxReceiptsInAll = 8;

    CaptureBus(const QDBusConnection& bus, CaptureBusHandler& handler, QObject* parent = nullptr);
    ~CaptureBus() override;

    // Puts the object on the bus while automation is allowed and takes it off when not.
    void setPublished(bool published);
    bool isPublished() const { return m_published; }

    // Error names of the refusals ("org.pennrook.Pennrook.Capture1.Error.Locked", ...).
    static QString errorName(CaptureBusRefusal::Kind kind);

public Q_SLOTS:
    // Amount 0 means none was given; empty texts are absent (see readCaptureBusTransaction).
    Q_SCRIPTABLE QString LogTransaction(double amount, const QString& merchant, const QString& card,
                                        const QString& category, const QString& note);
    Q_SCRIPTABLE QString LogBankMessage(const QString& message, const QString& sender);
    Q_SCRIPTABLE QString LogReceiptImage(const QDBusUnixFileDescriptor& image);
    Q_SCRIPTABLE void ScanReceipt();
    Q_SCRIPTABLE void OpenInbox();
    Q_SCRIPTABLE QMap<QString, QString> Cards();
    Q_SCRIPTABLE QMap<QString, QString> Categories();

private:
    bool refuseUnlessAllowed();
    void refuse(const CaptureBusRefusal& refusal);
    QCoro::Task<> answerTransaction(QDBusMessage request, CaptureBusTransaction t);
    QCoro::Task<> answerBankMessage(QDBusMessage request, QString message, QString sender);
    // Reads the pictures waiting, one after another, until none waits.
    QCoro::Task<> readReceipts();
    QCoro::Task<> answerScanReceipt(QDBusMessage request);
    QCoro::Task<> answerOpenInbox(QDBusMessage request);
    void answer(const QDBusMessage& request, const std::expected<QString, CaptureBusRefusal>& outcome);
    void answer(const QDBusMessage& request, const std::expected<void, CaptureBusRefusal>& outcome);

    struct WaitingReceipt {
        QDBusMessage request;
        QDBusUnixFileDescriptor image;
    };

    QDBusConnection m_bus;
    CaptureBusHandler& m_handler;
    bool m_published = false;
    std::deque<WaitingReceipt> m_receipts;       // waiting, in the order they came
    QHash<QString, int> m_receiptsByCaller;      // taken (waiting or being read), by unique bus name
    int m_receiptsTaken = 0;
    bool m_readingReceipts = false;
};

// The bytes of a regular file behind a descriptor, at most `maxBytes`; nothing for anything else (a
// pipe, a device, a folder, a larger file).
std::optional<QByteArray> readRegularFile(int fd, qint64 maxBytes);

}  // namespace pennrook::platform
