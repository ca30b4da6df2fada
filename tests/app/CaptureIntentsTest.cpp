#include "app/CaptureIntents.h"

#include "AppModelTestSupport.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "store/capture/CaptureStore.h"
#include "support/CraftedPictures.h"
#include "support/PrivateBus.h"
#include "support/TestPaths.h"
#include "platform/ReceiptReader.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtDBus/QDBusPendingCall>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtDBus/QDBusUnixFileDescriptor>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace captureIntentsTest {

using namespace apptest;
using namespace pennrook::model;
using pennrook::platform::CaptureBus;
using pennrook::platform::CaptureBusRefusal;
using pennrook::store::CaptureStore;

namespace {

// The application signed in with a document, its capture bus on a private bus, and a script as a
// second party calling it.
class CaptureIntentsBus : public AppModelTest {
protected:
    void SetUp() override
    {
        AppModelTest::SetUp();
        ASSERT_TRUE(bus.isReady()) << bus.error().toStdString();
        captures = std::make_unique<CaptureStore>(places());
        intents = std::make_unique<pennrook::app::CaptureIntents>(*model, *captures);
        // Signed in directly, this session never runs the check an application runs at start.
        intents->setSessionCheck([] { return false; });
        appBus = bus.connect(QStringLiteral("app"));
        service = std::make_unique<CaptureBus>(appBus, *intents);
        script = bus.connect(QStringLiteral("script"));

        CreditLine debit;
        debit.id = QStringLiteral("debit");
        debit.type = CreditLineType::debitCard;
        debit.bankName = QStringLiteral("BCA");
        debit.productName = QStringLiteral("Tahapan");
        debit.last4 = QStringLiteral("4321");
        debit.dueDay = 25;
        debit.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
        pennrook::store::AppDataStore::Change change = [debit](const AppData& d) {
            AppData next = d.withCreditLines({debit});
            next.customCategories.expense = {QStringLiteral("food")};
            return next;
        };
        ASSERT_TRUE(run(model->applyChange(std::move(change))));
    }
    void TearDown() override
    {
        service.reset();
        intents.reset();
        captures.reset();
        AppModelTest::TearDown();
    }

    CaptureStore::Places places()
    {
        CaptureStore::Places p;
        p.activeAccount = [] { return std::optional<QString>(QStringLiteral("account")); };
        p.accountFolder = [this](const QString& key) -> QString { return folder.path() + u'/' + key; };
        return p;
    }
    void allowAutomation(bool allowed, bool saveRightAway = true)
    {
        capture::AutomationSettings s = captures->settings();
        s.allowsBusRequests = allowed;
        s.autoSave = saveRightAway;
        captures->setSettings(s);
        service->setPublished(intents->automationAllowed());
    }

    // Captures waiting in the inbox until it holds all it may.
    void fillInbox()
    {
        while (!captures->isInboxFull()) {
            capture::CapturedTransaction waiting;
            waiting.id = capture::newCaptureId();
            waiting.source = capture::CaptureSource::shortcut;
            waiting.createdAt = QStringLiteral("2026-03-05T09:00:00Z");
            waiting.date = QStringLiteral("2026-03-05");
            captures->addToInbox(waiting);
        }
    }

    // Calls a method as the script and waits for the answer (the application answers on this
    // thread, so the event loop turns meanwhile).
    QDBusMessage call(const char* method, const QVariantList& arguments = {})
    {
        QDBusPendingCall pending = callLater(method, arguments);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 60000));
        return pending.reply();
    }
    QDBusPendingCall callLater(const char* method, const QVariantList& arguments = {}) { return callLaterAs(script, method, arguments); }
    QDBusPendingCall callLaterAs(QDBusConnection& caller, const char* method, const QVariantList& arguments = {})
    {
        QDBusMessage m = QDBusMessage::createMethodCall(appBus.baseService(),
                                                        QString::fromLatin1(CaptureBus::kPath),
                                                        QString::fromLatin1(CaptureBus::kInterface),
                                                        QString::fromLatin1(method));
        m.setArguments(arguments);
        return caller.asyncCall(m, 60000);
    }
    // A file of `bytes` in the test's folder, handed over as LogReceiptImage's argument (the
    // descriptor goes with the message, so the file may close after).
    QVariantList pictureArgument(const QByteArray& bytes)
    {
        QFile file(folder.filePath(QStringLiteral("picture-%1").arg(++m_pictures)));
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(bytes);
        file.flush();
        return {QVariant::fromValue(QDBusUnixFileDescriptor(file.handle()))};
    }
    int m_pictures = 0;
    static QString errorOf(const QDBusMessage& reply)
    {
        return reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QString();
    }

    testsupport::PrivateBus bus;
    QTemporaryDir folder;
    QDBusConnection appBus{QString()};
    QDBusConnection script{QString()};
    std::unique_ptr<CaptureStore> captures;
    std::unique_ptr<pennrook::app::CaptureIntents> intents;
    std::unique_ptr<CaptureBus> service;
};

// A blank page: read at once, it holds no text, and waits in the inbox for its amount.
QByteArray blankPng()
{
    QImage blank(200, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return testsupport::pngFileOf(blank);
}

QVariantList transactionArguments(double amount, const QString& card = QString(), const QString& merchant = QString())
{
    return {amount, merchant, card, QString(), QString()};
}

}  // namespace

TEST_F(CaptureIntentsBus, RefusedWhileAutomationIsOffOrTheAppIsLocked)
{
    // Off: nothing answers at the path, and no card name leaves.
    EXPECT_EQ(errorOf(call("Cards")), QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
    EXPECT_FALSE(intents->cards());
    EXPECT_EQ(errorOf(call("LogTransaction", transactionArguments(25'000, QStringLiteral("debit")))),
              QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));

    allowAutomation(true);
    const QDBusMessage cards = call("Cards");
    ASSERT_EQ(errorOf(cards), QString());
    const auto names = qdbus_cast<QMap<QString, QString>>(cards.arguments().value(0));
    EXPECT_EQ(names.value(QStringLiteral("debit")), QStringLiteral("BCA Tahapan ••4321"));
    EXPECT_TRUE(names.contains(QStringLiteral("cash")));

    model->setLocked(true);
    for (const char* method : {"Cards", "Categories", "OpenInbox", "ScanReceipt"})
        EXPECT_EQ(errorOf(call(method)), CaptureBus::errorName(CaptureBusRefusal::Kind::locked)) << method;
    EXPECT_EQ(errorOf(call("LogTransaction", transactionArguments(25'000, QStringLiteral("debit")))),
              CaptureBus::errorName(CaptureBusRefusal::Kind::locked));
    EXPECT_TRUE(captures->inbox().isEmpty());
    model->setLocked(false);

    // Switched off again: the object leaves the bus at once.
    allowAutomation(false);
    EXPECT_EQ(errorOf(call("OpenInbox")), QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
}

// Signed out meanwhile (the session ended elsewhere): the script is told to sign in, not that the
// app is locked or still loading.
TEST_F(CaptureIntentsBus, ARequestAfterTheSessionEndedAsksToSignIn)
{
    session->signOutLocally();
    pennrook::platform::CaptureBusTransaction t;
    t.amount = 25'000;
    const auto logged = run(intents->logTransaction(t));
    ASSERT_FALSE(logged);
    EXPECT_EQ(logged.error().kind, CaptureBusRefusal::Kind::notReady);
    EXPECT_EQ(logged.error().message, pennrook::locale::localize(u"mac.accessTitle"));
    EXPECT_TRUE(captures->inbox().isEmpty());
}

TEST_F(CaptureIntentsBus, OversizeArgumentsAndFilesThatAreNoRegularFilesAreRefused)
{
    allowAutomation(true);
    EXPECT_EQ(errorOf(call("LogBankMessage", {QString(CaptureBus::kMaxMessageChars + 1, u'x'), QString()})),
              CaptureBus::errorName(CaptureBusRefusal::Kind::tooLarge));
    EXPECT_EQ(errorOf(call("LogTransaction", {25'000.0, QString(CaptureBus::kMaxTextChars + 1, u'm'), QString(),
                                              QString(), QString()})),
              CaptureBus::errorName(CaptureBusRefusal::Kind::tooLarge));

    QFile big(folder.path() + "/big.jpg");
    ASSERT_TRUE(big.open(QIODevice::ReadWrite));
    ASSERT_TRUE(big.resize(CaptureBus::kMaxImageBytes + 1));
    EXPECT_EQ(errorOf(call("LogReceiptImage", {QVariant::fromValue(QDBusUnixFileDescriptor(big.handle()))})),
              CaptureBus::errorName(CaptureBusRefusal::Kind::tooLarge));

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    EXPECT_EQ(errorOf(call("LogReceiptImage", {QVariant::fromValue(QDBusUnixFileDescriptor(pipeEnds[0]))})),
              CaptureBus::errorName(CaptureBusRefusal::Kind::nothingRead));
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    const int folderFd = ::open(folder.path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    EXPECT_EQ(errorOf(call("LogReceiptImage", {QVariant::fromValue(QDBusUnixFileDescriptor(folderFd))})),
              CaptureBus::errorName(CaptureBusRefusal::Kind::nothingRead));
    ::close(folderFd);

    // No amount to log: below zero, past what the account keeps, finer than the currency counts,
    // or no number at all (never taken for an amount not given); and a message of blanks.
    for (double amount : {-5.0, 2e15, 9007199254740992.0, 5e-324, std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        const QDBusMessage refused = call("LogTransaction", transactionArguments(amount, QStringLiteral("debit")));
        EXPECT_EQ(errorOf(refused), CaptureBus::errorName(CaptureBusRefusal::Kind::invalidAmount)) << amount;
        EXPECT_EQ(refused.errorMessage(), pennrook::app::CaptureIntents::amountRefusal(
                                              amount, pennrook::app::CaptureIntents::loggedAmount(amount).error())
                                              .message)
            << amount;
    }
    EXPECT_EQ(errorOf(call("LogBankMessage", {QStringLiteral(" \n "), QString()})),
              CaptureBus::errorName(CaptureBusRefusal::Kind::nothingToLog));
    EXPECT_TRUE(captures->inbox().isEmpty());
    EXPECT_TRUE(model->store()->state()->creditLines.first().transactions.isEmpty());
}

TEST(CaptureIntentsAmounts, ALoggedAmountIsHeldToTheRuleOfTypedAmountsAndTheRefusalSaysWhy)
{
    using pennrook::app::CaptureIntents;
    using pennrook::locale::AmountIssue;
    pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
    struct Case {
        double amount;
        std::optional<AmountIssue> issue;  // none: taken as it is
    } cases[] = {
        {25'000, std::nullopt},
        {1e15, std::nullopt},
        {std::nextafter(1e15, HUGE_VAL), AmountIssue::decimals},  // 1000000000000000.1: no rupiah has decimals
        {2e15, AmountIssue::tooLarge},
        {9007199254740992.0, AmountIssue::tooLarge},
        {5e-324, AmountIssue::decimals},
        {12.5, AmountIssue::decimals},
        {-5, AmountIssue::negative},
        {std::nan(""), AmountIssue::notANumber},
        {HUGE_VAL, AmountIssue::notANumber},
        {-HUGE_VAL, AmountIssue::notANumber},
    };
    for (const Case& c : cases) {
        const auto read = CaptureIntents::loggedAmount(c.amount);
        if (!c.issue) {
            ASSERT_TRUE(read.has_value()) << c.amount;
            EXPECT_EQ(*read, c.amount);
        } else {
            ASSERT_FALSE(read.has_value()) << c.amount;
            EXPECT_EQ(read.error(), *c.issue) << c.amount;
        }
    }
    EXPECT_EQ(CaptureIntents::amountRefusal(9007199254740992.0, AmountIssue::tooLarge).message,
              QStringLiteral("The amount 9007199254740992 can't be logged. This amount is too large to keep."));
    EXPECT_EQ(CaptureIntents::amountRefusal(5e-324, AmountIssue::decimals).message,
              QStringLiteral("The amount 5e-324 can't be logged. This currency has no decimals."));
    // As a person writes it, not in the notation of a double.
    EXPECT_EQ(CaptureIntents::amountRefusal(1e16, AmountIssue::tooLarge).message,
              QStringLiteral("The amount 10000000000000000 can't be logged. This amount is too large to keep."));
    EXPECT_EQ(CaptureIntents::amountRefusal(1e-5, AmountIssue::decimals).message,
              QStringLiteral("The amount 0.00001 can't be logged. This currency has no decimals."));
}

TEST_F(CaptureIntentsBus, ALockClosedWhileCapturesWaitToBeSavedRefusesEveryOneNotSaved)
{
    allowAutomation(true);
    const auto saved = [this] { return model->store()->state()->creditLines.first().transactions.size(); };
    // The lock closes as the tenth capture lands in the document.
    QObject context;
    QObject::connect(model->store(), &pennrook::app::DocumentView::mutationGenerationChanged, &context, [&] {
        if (saved() == 10) model->setLocked(true);
    });
    QList<QDBusPendingCall> calls;
    for (int n = 1; n <= 30; ++n)
        calls.append(callLater("LogTransaction", transactionArguments(1'000 * n, QStringLiteral("debit"), QStringLiteral("Kopi"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::all_of(calls.cbegin(), calls.cend(), [](const QDBusPendingCall& c) { return c.isFinished(); }); }, 60000));

    EXPECT_EQ(saved(), 10);
    int answeredSaved = 0, refusedLocked = 0;
    for (const QDBusPendingCall& c : std::as_const(calls)) {
        const QDBusMessage reply = c.reply();
        if (errorOf(reply) == CaptureBus::errorName(CaptureBusRefusal::Kind::locked)) ++refusedLocked;
        else if (reply.arguments().value(0).toString() == QStringLiteral("Transaction saved")) ++answeredSaved;
    }
    // The tenth was saved as the lock closed, and hears of the lock: it stays in the inbox, where
    // saving it again finds the transaction it became. Every other one, queued before the lock or
    // sent after it, is refused, and nothing of it waits anywhere.
    EXPECT_EQ(answeredSaved, 9);
    EXPECT_EQ(refusedLocked, 21);
    EXPECT_EQ(captures->inbox().size(), 1);
}

TEST_F(CaptureIntentsBus, ALockClosedWhileACaptureIsWrittenRefusesItAndKeepsNothingOfIt)
{
    allowAutomation(true, false);
    // The lock closes as the first capture enters the inbox, before its file is on the disk.
    QObject context;
    QObject::connect(captures.get(), &CaptureStore::inboxChanged, &context, [&] {
        if (!captures->inbox().isEmpty()) model->setLocked(true);
    });
    QList<QDBusPendingCall> calls;
    for (int n = 1; n <= 5; ++n)
        calls.append(callLater("LogTransaction", transactionArguments(1'000 * n, QStringLiteral("debit"), QStringLiteral("Kopi"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::all_of(calls.cbegin(), calls.cend(), [](const QDBusPendingCall& c) { return c.isFinished(); }); }, 60000));
    for (const QDBusPendingCall& c : std::as_const(calls))
        EXPECT_EQ(errorOf(c.reply()), CaptureBus::errorName(CaptureBusRefusal::Kind::locked));
    EXPECT_TRUE(captures->inbox().isEmpty());
    // Nor on the disk: the account's file, read again, holds no capture either.
    ASSERT_TRUE(run(captures->whenWritten()));
    CaptureStore reread(places());
    EXPECT_TRUE(reread.inbox().isEmpty());
}

TEST_F(CaptureIntentsBus, ACaptureThatCannotBeKeptIsAnsweredSoNeverWithToReview)
{
    allowAutomation(true, false);
    // A file that cannot be written: the answer says the capture is not kept on the disk.
    const QString file = folder.path() + QStringLiteral("/account/automation.json");
    ASSERT_TRUE(QDir().mkpath(file));
    const QDBusMessage unwritten = call("LogTransaction", transactionArguments(25'000, QStringLiteral("debit")));
    EXPECT_EQ(errorOf(unwritten), CaptureBus::errorName(CaptureBusRefusal::Kind::notStored));
    ASSERT_TRUE(QDir(file).removeRecursively());

    // A full inbox takes nothing more, and says what to do.
    fillInbox();
    const QDBusMessage full = call("LogTransaction", transactionArguments(25'000, QStringLiteral("debit")));
    EXPECT_EQ(errorOf(full), CaptureBus::errorName(CaptureBusRefusal::Kind::inboxFull));
    EXPECT_EQ(full.errorMessage(),
              QStringLiteral("To Review already holds 1,000 transactions. Check or dismiss some, then log again."));
    EXPECT_EQ(captures->inbox().size(), CaptureStore::kInboxLimit);
    // Only waiting is refused: a complete capture saved right away needs no room there.
    allowAutomation(true, true);
    const QDBusMessage saved = call("LogTransaction", transactionArguments(25'000, QStringLiteral("debit")));
    EXPECT_EQ(saved.arguments().value(0).toString(), QStringLiteral("Transaction saved")) << saved.errorMessage().toStdString();
    EXPECT_EQ(captures->inbox().size(), CaptureStore::kInboxLimit);
    EXPECT_EQ(model->store()->state()->creditLines.first().transactions.size(), 1);
}

// A picture kept for its capture, which is then refused (no room left in To Review for a capture
// that waits there, or the lock closed meanwhile), goes with the refusal: nothing names it any more.
TEST_F(CaptureIntentsBus, APictureWhoseCaptureIsRefusedLeavesNothingInReceipts)
{
    allowAutomation(true, true);
    fillInbox();
    const QDBusMessage full = call("LogReceiptImage", pictureArgument(blankPng()));
    EXPECT_EQ(errorOf(full), CaptureBus::errorName(CaptureBusRefusal::Kind::inboxFull));
    const QDir receipts(captures->receiptsDirectory());
    EXPECT_TRUE(receipts.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty())
        << receipts.entryList().join(u' ').toStdString();
}

// A picture handed over is decoded reduced, off the GUI thread: one whose first frame says a pixel
// and whose screen is 4096 wide is kept at most 2,400 wide; one claiming ten billion pixels is
// refused from its header.
TEST_F(CaptureIntentsBus, APictureIsReadAndKeptWithinItsBoundsWhateverItsHeaderSays)
{
    allowAutomation(true, false);
    const auto handOver = [this](const QByteArray& bytes) {
        QFile file(folder.filePath(QStringLiteral("picture-%1").arg(qHash(bytes))));
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(bytes);
        file.flush();
        return call("LogReceiptImage", {QVariant::fromValue(QDBusUnixFileDescriptor(file.handle()))});
    };
    const QDBusMessage kept = handOver(testsupport::gifOfFrames({4096, 4096}, {QRect(0, 0, 1, 1)}));
    ASSERT_EQ(errorOf(kept), QString()) << kept.errorMessage().toStdString();
    ASSERT_EQ(captures->inbox().size(), 1);
    const auto picture = run(captures->receiptImage(captures->inbox().first().receiptFile));
    ASSERT_TRUE(picture);
    EXPECT_LE(std::max(picture->width(), picture->height()), 2400);

    EXPECT_EQ(errorOf(handOver(testsupport::pngClaiming(100'000, 100'000))),
              CaptureBus::errorName(CaptureBusRefusal::Kind::nothingRead));
    EXPECT_EQ(captures->inbox().size(), 1);
}

TEST_F(CaptureIntentsBus, ACaptureIsSavedEndToEndOrWaitsForReview)
{
    allowAutomation(true);
    const QDBusMessage saved = call("LogTransaction", transactionArguments(25'000, QStringLiteral("debit"), QStringLiteral("Kopi")));
    ASSERT_EQ(errorOf(saved), QString()) << saved.errorMessage().toStdString();
    EXPECT_EQ(saved.arguments().value(0).toString(), QStringLiteral("Transaction saved"));
    const AppData& doc = *model->store()->state();
    ASSERT_EQ(doc.creditLines.first().transactions.size(), 1);
    const Transaction& t = doc.creditLines.first().transactions.first();
    EXPECT_EQ(t.amount, 25'000);
    EXPECT_EQ(t.description, QStringLiteral("Kopi"));
    EXPECT_TRUE(captures->record(t.id));
    EXPECT_TRUE(captures->inbox().isEmpty());

    // Saving right away off: a complete bank message waits in the inbox.
    allowAutomation(true, false);
    const QDBusMessage waiting =
        call("LogBankMessage", {QStringLiteral("BCA: Transaksi Rp 45.000 di WARUNG BU SRI kartu ****4321"), QString()});
    ASSERT_EQ(errorOf(waiting), QString());
    EXPECT_EQ(waiting.arguments().value(0).toString(), QStringLiteral("To Review"));
    ASSERT_EQ(captures->inbox().size(), 1);
    EXPECT_EQ(captures->inbox().first().lineId, QStringLiteral("debit"));
    EXPECT_EQ(captures->inbox().first().amount, 45'000);
    EXPECT_EQ(model->store()->state()->creditLines.first().transactions.size(), 1);
}

// A message's amount is held to the bound of every typed amount: one beyond it is refused with the
// reason, as a logged amount is, and nothing waits in To Review that could never be saved.
TEST_F(CaptureIntentsBus, ABankMessageAmountBeyondTheTypedBoundIsRefusedAndSaysWhy)
{
    allowAutomation(true, false);
    const QDBusMessage refused =
        call("LogBankMessage", {QStringLiteral("BCA: Transaksi Rp 1.000.000.000.000.001 di TOKO kartu ****4321"), QString()});
    EXPECT_EQ(errorOf(refused), CaptureBus::errorName(CaptureBusRefusal::Kind::invalidAmount));
    EXPECT_EQ(refused.errorMessage(),
              pennrook::app::CaptureIntents::amountRefusal(1'000'000'000'000'001.0, pennrook::locale::AmountIssue::tooLarge).message);
    EXPECT_TRUE(captures->inbox().isEmpty());

    const QDBusMessage kept = call("LogBankMessage", {QStringLiteral("BCA: Transaksi Rp 1.000.000.000.000.000 di TOKO"), QString()});
    ASSERT_EQ(errorOf(kept), QString()) << kept.errorMessage().toStdString();
    ASSERT_EQ(captures->inbox().size(), 1);
    EXPECT_EQ(captures->inbox().first().amount, 1e15);
}

// A bank message at the largest amount on a card that already owes is saved: the day's net worth,
// past what any one amount may be, is a figure worked out from the records and keeps the document
// valid. A save the store does refuse is answered to the script (the capture waits in To Review)
// and never puts an alert before the user.
TEST_F(CaptureIntentsBus, ABankMessageAtTheLargestAmountIsSavedAndARefusedSaveOpensNoAlert)
{
    allowAutomation(true);
    pennrook::store::AppDataStore::Change owing = [](const AppData& d) {
        QList<CreditLine> lines = d.creditLines;
        Transaction t;
        t.id = QStringLiteral("owed");
        t.date = QStringLiteral("2025-05-01");
        t.description = QStringLiteral("Earlier");
        t.amount = 3'470'000;
        t.category = QStringLiteral("food");
        lines.first().transactions.append(t);
        return d.withCreditLines(lines);
    };
    ASSERT_TRUE(run(model->applyChange(std::move(owing))));
    int alerts = 0;
    QObject::connect(&store(), &pennrook::store::AppDataStore::saveErrorChanged, [&] {
        if (store().saveError()) ++alerts;
    });

    const QDBusMessage saved =
        call("LogBankMessage", {QStringLiteral("BCA: Transaksi Rp 1.000.000.000.000.000 di TOKO kartu ****4321"), QString()});
    ASSERT_EQ(errorOf(saved), QString()) << saved.errorMessage().toStdString();
    EXPECT_EQ(saved.arguments().value(0).toString(), QStringLiteral("Transaction saved"));
    ASSERT_EQ(store().state()->creditLines.first().transactions.size(), 2);
    ASSERT_FALSE(store().state()->netWorthHistory.isEmpty());
    EXPECT_EQ(store().state()->netWorthHistory.last().value, -(1e15 + 3'470'000));
    EXPECT_EQ(alerts, 0);

    // A document the check refuses whatever is added to it (a value no form lets through).
    AppData broken = *store().state();
    SpendingEntry odd;
    odd.id = QStringLiteral("odd");
    odd.category = QStringLiteral("food");
    odd.date = QStringLiteral("2025-05-02");
    odd.amount = 2e15;
    broken.spendingEntries = {odd};
    store().replaceState(broken);
    const QDBusMessage waiting =
        call("LogBankMessage", {QStringLiteral("BCA: Transaksi Rp 45.000 di WARUNG kartu ****4321"), QString()});
    ASSERT_EQ(errorOf(waiting), QString()) << waiting.errorMessage().toStdString();
    EXPECT_EQ(waiting.arguments().value(0).toString(), QStringLiteral("To Review"));
    EXPECT_EQ(captures->inbox().size(), 1);
    EXPECT_EQ(alerts, 0);
    EXPECT_FALSE(store().saveError());
}

// A script can put direction controls into a merchant's name to make its figures read backwards:
// what comes over the bus is kept without them, and without control characters.
TEST_F(CaptureIntentsBus, TextsFromAScriptLoseTheirControlAndDirectionCharacters)
{
    allowAutomation(true, false);
    const QDBusMessage logged = call("LogTransaction", {25'000.0, QStringLiteral(u"Kopi \u202E000.52"), QStringLiteral("debit"),
                                                        QString(), QStringLiteral(u"a\u0007b\u2066")});
    ASSERT_EQ(errorOf(logged), QString()) << logged.errorMessage().toStdString();
    ASSERT_EQ(captures->inbox().size(), 1);
    EXPECT_EQ(captures->inbox().first().description, QStringLiteral("Kopi 000.52"));
    EXPECT_EQ(captures->inbox().first().rawText, QStringLiteral(u"Kopi 000.52 \u00B7 ab"));

    const QDBusMessage message = call("LogBankMessage", {QStringLiteral(u"BCA: Transaksi Rp 45.000 di WARUNG\u202E BU SRI\r\nkartu ****4321"),
                                                         QStringLiteral(u"\u202Dbank@bca.co.id")});
    ASSERT_EQ(errorOf(message), QString()) << message.errorMessage().toStdString();
    ASSERT_EQ(captures->inbox().size(), 2);
    const capture::CapturedTransaction& read = captures->inbox().first();
    EXPECT_EQ(read.rawText, QStringLiteral("bank@bca.co.id\nBCA: Transaksi Rp 45.000 di WARUNG BU SRI\r\nkartu ****4321"));
    EXPECT_FALSE(read.description.contains(QChar(0x202E)));
    EXPECT_EQ(read.source, capture::CaptureSource::bankEmail);

    // A message of nothing but such characters is nothing to log.
    EXPECT_EQ(errorOf(call("LogBankMessage", {QStringLiteral(u"\u202E\u200F\u0000"), QString()})),
              CaptureBus::errorName(CaptureBusRefusal::Kind::nothingToLog));
}

TEST_F(CaptureIntentsBus, ATransactionWithoutAnAmountWaitsInTheInboxAskingHowMuch)
{
    allowAutomation(true);
    const QDBusMessage asked = call("LogTransaction", transactionArguments(0, QStringLiteral("debit"), QStringLiteral("Kopi")));
    ASSERT_EQ(errorOf(asked), QString()) << asked.errorMessage().toStdString();
    EXPECT_EQ(asked.arguments().value(0).toString(), pennrook::locale::localize(u"automation.askAmountInInbox"));
    ASSERT_EQ(captures->inbox().size(), 1);
    EXPECT_FALSE(captures->inbox().first().amount);
    EXPECT_EQ(captures->inbox().first().lineId, QStringLiteral("debit"));
    EXPECT_EQ(captures->inbox().first().description, QStringLiteral("Kopi"));
    EXPECT_TRUE(model->store()->state()->creditLines.first().transactions.isEmpty());
}

// A message whose only numbers name its card and its day has no amount: it waits in To Review
// without one, card digits or not, and nothing is saved from it.
TEST_F(CaptureIntentsBus, ABankMessageWithoutAnAmountWaitsWithoutOne)
{
    allowAutomation(true);
    for (const QString& text : {QStringLiteral("Card 4321 charged IDR 1e400 at NUM on 02-Jan-2027"),
                                QStringLiteral("charged IDR 1e400 at NUM on 02-Jan-2027")}) {
        SCOPED_TRACE(text.toStdString());
        for (const auto& waiting : captures->inbox()) captures->removeFromInbox(waiting.id);
        const QDBusMessage waiting = call("LogBankMessage", {text, QStringLiteral("Bank")});
        ASSERT_EQ(errorOf(waiting), QString()) << waiting.errorMessage().toStdString();
        ASSERT_EQ(captures->inbox().size(), 1);
        EXPECT_FALSE(captures->inbox().first().amount);
        EXPECT_TRUE(model->store()->state()->creditLines.first().transactions.isEmpty());
    }
}

TEST_F(CaptureIntentsBus, RequestsWaitForTheSessionCheckBeforeActing)
{
    allowAutomation(true);
    bool checking = true;
    intents->setSessionCheck([&checking] { return checking; });
    QDBusPendingCall logging = callLater("LogTransaction", transactionArguments(25'000, QStringLiteral("debit"), QStringLiteral("Kopi")));
    QDBusPendingCall opening = callLater("OpenInbox");
    // Longer than a few waiting steps: nothing is done while the session is checked.
    QTest::qWait(int(3 * pennrook::app::CaptureIntents::kSessionWaitStep.count()));
    EXPECT_FALSE(logging.isFinished());
    EXPECT_FALSE(opening.isFinished());
    EXPECT_TRUE(captures->inbox().isEmpty());
    EXPECT_TRUE(model->store()->state()->creditLines.first().transactions.isEmpty());
    EXPECT_NE(model->page(), pennrook::app::Page::captureInbox);

    checking = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return logging.isFinished() && opening.isFinished(); }, 60000));
    EXPECT_EQ(errorOf(logging.reply()), QString()) << logging.reply().errorMessage().toStdString();
    EXPECT_EQ(errorOf(opening.reply()), QString());
    EXPECT_EQ(model->store()->state()->creditLines.first().transactions.size(), 1);
    EXPECT_EQ(model->page(), pennrook::app::Page::captureInbox);
}

// Each picture handed over waits as its descriptor alone and is read one at a time, so a script
// that leaves many calls pending costs no memory or work beyond what the bus takes: four pictures
// of one caller and eight in all (the one being read counted). One more is refused at once, with
// ReceiptsWaiting and what to do, and once pictures are answered there is room again.
TEST_F(CaptureIntentsBus, PicturesPastThoseThatMayWaitAreRefusedAtOnce)
{
    allowAutomation(true, false);
    // The first picture taken waits for the session check, and every later one behind it.
    bool checking = true;
    intents->setSessionCheck([&checking] { return checking; });
    const QByteArray png = blankPng();

    const auto handOver = [&](QDBusConnection& caller, int count) {
        QList<QDBusPendingCall> calls;
        for (int i = 0; i < count; ++i) calls.append(callLaterAs(caller, "LogReceiptImage", pictureArgument(png)));
        return calls;
    };
    const auto refused = [&](const QList<QDBusPendingCall>& calls) {
        QList<bool> out;
        for (const QDBusPendingCall& c : calls)
            out.append(c.isFinished() && errorOf(c.reply()) == CaptureBus::errorName(CaptureBusRefusal::Kind::receiptsWaiting));
        return out;
    };
    const QList<QDBusPendingCall> first = handOver(script, 6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first[4].isFinished() && first[5].isFinished(); }, 10'000));
    EXPECT_EQ(refused(first), (QList<bool>{false, false, false, false, true, true}));
    EXPECT_EQ(first[4].reply().errorMessage(),
              QStringLiteral("Pictures sent earlier still waiting to be read: 4. Send this one again once they are answered."));
    QDBusConnection other = bus.connect(QStringLiteral("other script"));
    const QList<QDBusPendingCall> second = handOver(other, 6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second[4].isFinished() && second[5].isFinished(); }, 10'000));
    EXPECT_EQ(refused(second), (QList<bool>{false, false, false, false, true, true}));
    for (const QDBusPendingCall& c : first.mid(0, 4) + second.mid(0, 4)) EXPECT_FALSE(c.isFinished());

    // Each taken is read and answered (a blank page waits in the inbox for its amount), and then
    // another is taken.
    checking = false;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::all_of(first.begin(), first.end(), [](const QDBusPendingCall& c) { return c.isFinished(); })
               && std::all_of(second.begin(), second.end(), [](const QDBusPendingCall& c) { return c.isFinished(); });
    }, 120'000));
    for (const QDBusPendingCall& c : first.mid(0, 4) + second.mid(0, 4)) EXPECT_EQ(errorOf(c.reply()), QString());
    EXPECT_EQ(captures->inbox().size(), 8);
    EXPECT_EQ(errorOf(call("LogReceiptImage", pictureArgument(png))), QString());
    EXPECT_EQ(captures->inbox().size(), 9);
}

// The callers take turns: a script that sent three pictures holds up another's by one at most.
TEST_F(CaptureIntentsBus, CallersTakeTurnsWithTheirPictures)
{
    allowAutomation(true, false);
    bool checking = true;
    intents->setSessionCheck([&checking] { return checking; });
    const QByteArray png = blankPng();
    QDBusConnection other = bus.connect(QStringLiteral("other script"));
    QStringList answered;
    std::vector<std::unique_ptr<QDBusPendingCallWatcher>> watchers;
    const auto handOver = [&](QDBusConnection& caller, const QString& name) {
        watchers.push_back(std::make_unique<QDBusPendingCallWatcher>(callLaterAs(caller, "LogReceiptImage", pictureArgument(png))));
        QObject::connect(watchers.back().get(), &QDBusPendingCallWatcher::finished, [&answered, name] { answered.append(name); });
    };
    handOver(script, QStringLiteral("first 1"));
    handOver(script, QStringLiteral("first 2"));
    handOver(script, QStringLiteral("first 3"));
    QTest::qWait(200);  // all three taken before the other script's
    handOver(other, QStringLiteral("other 1"));
    QTest::qWait(200);
    checking = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.size() == 4; }, 120'000));
    EXPECT_EQ(answered, (QStringList{"first 1", "other 1", "first 2", "first 3"}));
}

// With no room in the inbox and nothing saved right away, a picture is refused before anything
// reads it: bytes that are no picture at all are answered InboxFull, not NothingRead.
TEST_F(CaptureIntentsBus, AFullInboxIsSaidBeforeAPictureIsRead)
{
    allowAutomation(true, false);
    fillInbox();
    const QDBusMessage full = call("LogReceiptImage", pictureArgument("no picture at all"));
    EXPECT_EQ(errorOf(full), CaptureBus::errorName(CaptureBusRefusal::Kind::inboxFull));
    // With captures saved right away, a picture may still become a transaction: it is read.
    allowAutomation(true, true);
    EXPECT_EQ(errorOf(call("LogReceiptImage", pictureArgument("no picture at all"))),
              CaptureBus::errorName(CaptureBusRefusal::Kind::nothingRead));
}

// A picture the user chose in the window is read while the bus's noise still waits for its answer:
// the reading for the script makes way, and is answered after.
TEST_F(CaptureIntentsBus, APictureTheUserChoseWaitsBehindNoneOfTheBus)
{
    allowAutomation(true, false);
    QFile noise(testsupport::testsDir() + QStringLiteral("/../fuzz/corpus/images/png-noise-read-as-words.png"));
    ASSERT_TRUE(noise.open(QIODevice::ReadOnly));
    QDBusPendingCall scripted = callLater("LogReceiptImage", pictureArgument(noise.readAll()));
    QTest::qWait(500);  // the noise is being read

    const auto lines = run(pennrook::platform::ReceiptReader::lines(testsupport::printedReceipt()));
    if (!lines && lines.error() == pennrook::platform::RecognitionError::engineMissing) GTEST_SKIP() << "no recognition engine";
    ASSERT_TRUE(lines.has_value());
    EXPECT_TRUE(lines->join(u' ').contains(QStringLiteral("KOPI SENJA")));
    EXPECT_FALSE(scripted.isFinished());
    ASSERT_TRUE(QTest::qWaitFor([&] { return scripted.isFinished(); }, 120'000));
    EXPECT_EQ(errorOf(scripted.reply()), CaptureBus::errorName(CaptureBusRefusal::Kind::nothingRead));
}

}  // namespace captureIntentsTest
