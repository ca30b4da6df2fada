// The capture sheet with a bank message and with a receipt read into its review form, the receipt
// mode before a picture, and the capture inbox empty, with thirty captures, and with the automation
// panel showing how scripts call the bus.

#include "gallery/Gallery.h"

#include "interface/CaptureInbox.h"
#include "features/capture/AutomationPanel.h"
#include "features/capture/CaptureInboxPage.h"
#include "features/capture/CaptureSheet.h"
#include "gallery/pages/OfflineStore.h"
#include "platform/AccountGeneration.h"

#include <QtCore/QDate>

namespace pennrook::gallery::captureShots {

namespace {

using model::capture::CaptureSource;
using model::capture::CapturedTransaction;

// Shows the capture inbox and the capture sheet over a stand-alone inbox that lives in memory and
// reads any picture as one fixed receipt. A single fixture holds the model, the store and that
// inbox, and captureFixture() puts its rates, document, captures and settings back on each call.
// The page and sheet builders therefore call it first and fill in their own captures or settings
// afterwards. Captures are made from ten seeds, with times counted back from a fixed morning in
// UTC+7, the offset the store's clock uses too.
const QDate kCaptureToday(2025, 3, 12);

// An inbox in memory whose pictures read at once as the receipt below.
class GalleryCaptureInbox final : public app::CaptureInbox {
public:
    // Hands out the live list, so captures the fixture adds or clears show up through the same
    // reference.
    const QList<CapturedTransaction>& inbox() const override { return captures; }
    // Returns a copy of the first capture with this id, or nothing when there is none.
    std::optional<CapturedTransaction> inboxItem(const QString& id) const override
    {
        for (const auto& c : captures)
            if (c.id == id) return c;
        return std::nullopt;
    }
    // Puts the newest first, while the page builder below appends to the list directly. The three
    // methods that follow do nothing, so changing, removing or confirming a capture leaves the
    // list as it was.
    void addToInbox(const CapturedTransaction& c) override { captures.prepend(c); }
    void update(const CapturedTransaction&) override {}
    void removeFromInbox(const QString&) override {}
    void recordConfirmed(const CapturedTransaction&, const QString&) override {}
    const model::capture::AutomationSettings& settings() const override { return automation; }
    void setSavesRightAway(bool on) override { automation.autoSave = on; }
    void setAllowsBusRequests(bool on) override { automation.allowsBusRequests = on; }
    QCoro::Task<std::optional<QString>> storeReceiptImage(QImage, QString) override { co_return std::nullopt; }
    // Ignores the picture and finishes without suspending, so a caller gets the lines without
    // going back to the event loop. The items add up to the total, 28.000 + 32.000 + 8.000 =
    // 68.000, and the cash line after it is larger, so the highest figure is not the total. The
    // printed date is kCaptureToday.
    QCoro::Task<std::expected<QStringList, QString>> readLines(QImage) override
    {
        co_return QStringList{QStringLiteral("KOPI SENJA"),        QStringLiteral("Jl. Kemang Raya 12, Jakarta"),
                              QStringLiteral("12/03/2025 08:41"),  QStringLiteral("Kopi susu gula aren 28.000"),
                              QStringLiteral("Croissant 32.000"),   QStringLiteral("Air mineral 8.000"),
                              QStringLiteral("TOTAL 68.000"),       QStringLiteral("TUNAI 100.000")};
    }

    QList<CapturedTransaction> captures;
    model::capture::AutomationSettings automation;
};

// The ids and last four digits given to this function are matched elsewhere: captures name their
// card by id, and the sample bank message ends in the digits of "bca".
model::CreditLine captureCard(const char* id, model::CreditLineType type, const char* bank, const char* product,
                              const char* last4)
{
    model::CreditLine l;
    l.id = QString::fromUtf8(id);
    l.type = type;
    l.bankName = QString::fromUtf8(bank);
    l.productName = QString::fromUtf8(product);
    l.last4 = QString::fromUtf8(last4);
    l.totalLimit = 40'000'000;
    l.dueDay = 5;
    l.statementDay = 20;
    l.createdAt = QStringLiteral("2023-06-01T00:00:00Z");
    return l;
}

model::AppData captureHousehold()
{
    model::AppData d = model::AppData::empty().withCreditLines(
        {captureCard("bca", model::CreditLineType::creditCard, "BCA", "Everyday", "1234"),
         captureCard("mandiri", model::CreditLineType::creditCard, "Mandiri", "Signature", "1177"),
         captureCard("jago", model::CreditLineType::debitCard, "Jago", "Tabungan", "0042")});
    d.customCategories = model::CustomCategories::initial();
    return d;
}

struct CaptureFixture : OfflineStore {
    CaptureFixture() : OfflineStore(QStringLiteral("gallery.capture.session"))
    {
        // The model needs its store before the next line can ask for it. Client, effects and
        // folder come from the base class, which is complete by the time this body runs.
        model.showDemo(std::make_unique<store::AppDataStore>(client, effects, folder.path()));
        model.store()->setDayClockForTesting(model::calendar::Clock::atDay(kCaptureToday, QTimeZone(7 * 3600)));
    }
    // Declared in the order they depend on each other: the model takes the session, and the
    // context takes the model.
    server::SessionStore session{client};
    app::AppModel model{client, session, effects};
    program::ModelContext context{model};
    GalleryCaptureInbox inbox;
};

// All callers share this one fixture, and each call empties it, so two pages alive together would
// be looking at the captures of the later call. The two rates cover the currencies that the seeds
// use.
CaptureFixture& captureFixture()
{
    static CaptureFixture* const f = new CaptureFixture;
    useRupiahRates(kCaptureToday, {{QStringLiteral("USD"), 16'300}, {QStringLiteral("SGD"), 12'150}});
    f->model.store()->replaceState(captureHousehold());
    f->inbox.captures.clear();
    f->inbox.automation = {};
    return *f;
}

// n % 10 picks the seed and n / 10 the round, which adds a day of age and a tenth to the amount.
// Number 14 is the seed of 12.5 dollars again: 13.75 dollars, 20 + 24 = 44 hours old, so 10 March
// at 14:30. n must not be negative, as it indexes the array.
CapturedTransaction galleryCapture(int n)
{
    struct Seed {
        CaptureSource source;
        const char* description;
        double amount;  // 0: none read
        const char* card;
        const char* category;
        bool guessed;
        const char* currency;
        int hoursAgo;
    };
    // The seeds differ in what is known: no card, no category, a guessed category, no amount, or a
    // foreign currency with and without a card.
    static const Seed seeds[] = {
        {CaptureSource::bankSMS, "Starbucks Grand Indonesia", 58'000, "bca", nullptr, false, nullptr, 1},
        {CaptureSource::receipt, "Kopi Senja", 68'000, nullptr, "foods_groceries", true, nullptr, 3},
        {CaptureSource::bankNotification, "PAN: 9360 0912 3456 7890", 25'000, "jago", nullptr, false, nullptr, 5},
        {CaptureSource::screenshot, "Grab", 0, nullptr, nullptr, false, nullptr, 8},
        {CaptureSource::bankEmail, "Amazon Web Services", 12.5, "mandiri", nullptr, false, "USD", 20},
        {CaptureSource::shortcut, "Parkir Senayan", 15'000, nullptr, nullptr, false, nullptr, 26},
        {CaptureSource::bankSMS, "Indomaret Kemang", 143'500, "bca", "foods_groceries", true, nullptr, 30},
        {CaptureSource::receipt, "Apotek K-24", 87'200, nullptr, "healthcare_insurance", false, nullptr, 50},
        {CaptureSource::bankSMS, "Pertamina SPBU 31.128", 350'000, "mandiri", "transportation", false, nullptr, 52},
        {CaptureSource::bankEmail, "Changi Airport Shop", 24.9, nullptr, nullptr, false, "SGD", 75},
    };
    const Seed& s = seeds[n % 10];
    CapturedTransaction c;
    c.id = QStringLiteral("GALLERY-%1").arg(n, 2, 10, QLatin1Char('0'));
    c.source = s.source;
    const QDateTime at = QDateTime(kCaptureToday, QTime(10, 30), QTimeZone(7 * 3600)).addSecs(-3600LL * (s.hoursAgo + 24 * (n / 10)));
    c.createdAt = model::calendar::isoStamp(at);
    c.description = QString::fromUtf8(s.description);
    // An amount of 0 leaves the field unset, which is different from a capture of zero.
    if (s.amount > 0) c.amount = s.amount * (1 + 0.1 * (n / 10));
    // Taken from the UTC+7 time. Number 3, at 02:30 on 12 March, would fall on 11 March if the day
    // were read in UTC.
    c.date = model::calendar::dayKey(at.date());
    if (s.card) c.lineId = QString::fromUtf8(s.card);
    if (s.category) c.category = QString::fromUtf8(s.category);
    c.categoryGuessed = s.guessed;
    if (s.currency) c.currency = QString::fromUtf8(s.currency);
    return c;
}

// Captures stand in number order, not strictly by age: number 9 is 75 hours old and number 10 is
// 25. The fixture is fetched first because fetching it clears both the captures and the settings.
// The height is the screen's, less 40.
QWidget* captureInboxPage(int captures, bool busHelp, int height)
{
    CaptureFixture& f = captureFixture();
    for (int i = 0; i < captures; ++i) f.inbox.captures.append(galleryCapture(i));
    if (busHelp) f.inbox.automation.allowsBusRequests = true;
    auto* page = new features::capture::CaptureInboxPage(f.context, *f.model.store(), f.inbox);
    if (busHelp) page->automationPanel()->setBusHelpShown(true);
    page->setMinimumHeight(height - 40);
    return page;
}

QWidget* captureSheet(features::capture::CaptureSheet::Mode mode, bool read)
{
    CaptureFixture& f = captureFixture();
    features::capture::CaptureSheet::Start start;
    start.mode = mode;
    start.generation = platform::currentAccountGeneration();
    // The message names card 1234, which is the last four digits of "bca", and a day one week
    // before kCaptureToday. Without read, the sheet starts with no text.
    if (mode == features::capture::CaptureSheet::Mode::message && read)
        start.text = QStringLiteral("BCA: Transaksi Rp 150.000 di STARBUCKS GRAND INDONESIA pada 05/03/25 kartu ****1234");
    auto* sheet = new features::capture::CaptureSheet(f.context, f.inbox, start);
    if (mode == features::capture::CaptureSheet::Mode::receipt && read) {
        // The task is not awaited, since this is no coroutine. QCoro tasks start at once and
        // readLines does not suspend, so the inbox adds no wait. The tiny image is a placeholder:
        // readLines does not look at it.
        auto reading = sheet->readImage(QImage(8, 8, QImage::Format_RGB32), CaptureSource::receipt);
        Q_UNUSED(reading);
    }
    return sheet;
}

void addCaptureShots(Registry& registry)
{
    using Mode = features::capture::CaptureSheet::Mode;
    const QString area = QStringLiteral("capture");
    const QSize size(1320, 1060);
    // The height is written twice, in the screen size and in the call, and both have to be changed
    // together.
    registry.addScreen(area, QStringLiteral("inbox"), QStringLiteral("empty"), size, [] { return captureInboxPage(0, false, 1060); });
    registry.addScreen(area, QStringLiteral("inbox"), QStringLiteral("thirty"), QSize(1320, 1400),
                       [] { return captureInboxPage(30, false, 1400); });
    registry.addScreen(area, QStringLiteral("inbox"), QStringLiteral("automation-panel"), QSize(1320, 1400),
                       [] { return captureInboxPage(3, true, 1400); });
    registry.addScreen(area, QStringLiteral("inbox"), QStringLiteral("thirty-rightToLeft"), QSize(1320, 1400),
                       [] { return captureInboxPage(30, false, 1400); })
        .direction = Qt::RightToLeft;

    const QString sheet = QStringLiteral("sheet");
    registry.addScreen(area, sheet, QStringLiteral("message-reviewed"), QSize(), [] { return captureSheet(Mode::message, true); });
    registry.addScreen(area, sheet, QStringLiteral("receipt-reviewed"), QSize(), [] { return captureSheet(Mode::receipt, true); });
    registry.addScreen(area, sheet, QStringLiteral("receipt-empty"), QSize(), [] { return captureSheet(Mode::receipt, false); });
}

// Hooks the capture screens into the gallery while the program starts.
const Registration registration(addCaptureShots);

}  // namespace

}  // namespace pennrook::gallery::captureShots
