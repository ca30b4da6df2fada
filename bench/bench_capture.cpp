#include "model/calendar/Clock.h"
#include "model/capture/TransactionParser.h"
#include "model/document/CreditLine.h"
#include "platform/ReceiptReader.h"
#include "store/capture/CaptureStore.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFont>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace pennrook;

// Capture reads bank messages as they are pasted or arrive over the bus (a batch of forwarded SMS
// may hold hundreds: 1,000 must parse in well under 50 ms), and reads receipt photos from a phone
// camera (12 megapixels) on the recognition worker while the window stays responsive. A burst of
// captures from a script (100 at once, into an inbox that may be nearly full) costs the GUI thread
// only the additions: the file is written on the pool, once or twice for the whole burst.

namespace {

QStringList bankMessageBatch()
{
    const char* templates[] = {
        "BCA: Transaksi debit Rp %1.000 di INDOMARET CABANG %2 pada 05/03/26 kartu ****1234",
        "Mandiri credit card ending 9876: transaction of IDR %1.500,00 at TOKOPEDIA %2 on 28/02/2026.",
        "BRImo: Dana masuk Rp %1.000.000 dari BUDI SANTOSO %2 ke rekening 0123****5678 tgl 01/03/2026",
        "Pembayaran QRIS Rp %1.500 ke KOPI KENANGAN %2 berhasil. Saldo rekening BNI Anda: Rp 1.234.567",
        "GoPay: kamu bayar %1rb ke Warung Bu Sri %2",
        "Your Jenius card ending in 4321 was charged USD %1.50 at AMAZON WEB SERVICES %2 on 02/03/26",
        "Meeting at 10/03 with Budi about %1 and %2",
    };
    QStringList out;
    for (int i = 0; i < 1000; ++i)
        out << QString::fromUtf8(templates[i % std::size(templates)]).arg(10 + i % 90).arg(i);
    return out;
}

QList<model::CreditLine> benchCards()
{
    QList<model::CreditLine> cards;
    for (int i = 0; i < 12; ++i) {
        model::CreditLine c;
        c.id = QStringLiteral("card-%1").arg(i);
        c.bankName = QStringList{"BCA", "Mandiri", "BNI", "BRI"}[i % 4];
        c.productName = QStringLiteral("Product %1").arg(i);
        c.last4 = QStringLiteral("%1").arg(1000 + i * 777 % 9000);
        c.type = i % 3 == 0 ? model::CreditLineType::debitCard : model::CreditLineType::creditCard;
        cards << c;
    }
    return cards;
}

void BM_ParseThousandBankMessages(benchmark::State& state)
{
    const QStringList messages = bankMessageBatch();
    const QList<model::CreditLine> cards = benchCards();
    const QList<QString> categories{QStringLiteral("foods_groceries"), QStringLiteral("transportation"),
                                    QStringLiteral("subscriptions")};
    const model::calendar::Clock clock = model::calendar::Clock::atDay(QDate(2026, 3, 5));
    for (auto _ : state) {
        int drafted = 0;
        for (const QString& m : messages)
            if (model::capture::isBankMessage(m)
                && model::capture::draft(m, model::capture::CaptureSource::bankSMS, cards, categories, clock))
                ++drafted;
        benchmark::DoNotOptimize(drafted);
    }
    state.counters["messages"] = double(messages.size());
}
BENCHMARK(BM_ParseThousandBankMessages)->Unit(benchmark::kMillisecond);

// A 4000 × 3000 photo of a receipt lying slightly turned on a table, shaded across.
QImage twelveMegapixelReceiptPhoto()
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(QColor(96, 84, 72));
    QPainter p(&photo);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(2000, 1500);
    p.rotate(-2.5);
    p.translate(-900, -1400);
    p.fillRect(QRect(0, 0, 1800, 2800), QColor(248, 246, 240));
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(64);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    const char* rows[] = {"KOPI SENJA", "Jl. Kemang Raya 12", "Tgl 04/03/2026 19:42", "", "Es Kopi Susu  2  56.000",
                          "Croissant     1  32.000", "Air Mineral   1   9.000", "", "Subtotal        97.000",
                          "PPN 11%         10.670", "Grand Total    107.670", "Tunai          110.000",
                          "Kembali          2.330"};
    int y = 200;
    for (const char* row : rows) {
        p.drawText(QPoint(120, y), QString::fromUtf8(row));
        y += 110;
    }
    QLinearGradient shade(0, 0, 1800, 2800);
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 90));
    p.fillRect(QRect(0, 0, 1800, 2800), shade);
    return photo;
}

long peakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_ReadTwelveMegapixelReceiptOnWorker(benchmark::State& state)
{
    const QImage photo = twelveMegapixelReceiptPhoto();
    const long before = peakResidentKilobytes();
    qsizetype lines = 0;
    for (auto _ : state) {
        // The GUI thread only waits here (its event loop turning); preparing and reading run on the
        // workers.
        auto reading = platform::ReceiptReader::lines(photo);
        const auto read = QCoro::waitFor(std::move(reading));
        lines = read ? read->size() : -1;
    }
    state.counters["lines"] = double(lines);
    state.counters["peakRSS_MiB"] = double(peakResidentKilobytes()) / 1024.0;
    state.counters["peakRSS_growth_MiB"] = double(peakResidentKilobytes() - before) / 1024.0;
}
BENCHMARK(BM_ReadTwelveMegapixelReceiptOnWorker)->Unit(benchmark::kMillisecond)->Iterations(3);

// An inbox of `waiting` captures in a folder, as the store finds it at start.
struct CaptureBurstInbox {
    QTemporaryDir dir;

    explicit CaptureBurstInbox(int waiting)
    {
        store::CaptureStore seed(places());
        for (int i = 0; i < waiting; ++i) seed.addToInbox(burstCapture(QStringLiteral("WAITING-%1").arg(i)));
        (void)QCoro::waitFor(seed.whenWritten());
    }
    store::CaptureStore::Places places()
    {
        store::CaptureStore::Places p;
        p.activeAccount = [] { return std::optional<QString>(QStringLiteral("account")); };
        p.accountFolder = [this](const QString& key) -> QString { return dir.path() + u'/' + key; };
        return p;
    }
    static model::capture::CapturedTransaction burstCapture(const QString& id)
    {
        model::capture::CapturedTransaction c;
        c.id = id;
        c.source = model::capture::CaptureSource::shortcut;
        c.createdAt = QStringLiteral("2026-03-05T09:00:00Z");
        c.date = QStringLiteral("2026-03-05");
        c.amount = 45'000;
        c.description = QStringLiteral("Warung Bu Sri");
        c.rawText = QStringLiteral("BCA: Transaksi Rp 45.000 di WARUNG BU SRI kartu ****4321 pada 05/03/26");
        return c;
    }
};

// Time on the GUI thread for a burst of 100 captures (the writes go on meanwhile, untimed), and
// then until the file holding them all is on the disk, when a script hears "To Review".
void BM_CaptureBurstOfHundred(benchmark::State& state)
{
    const bool untilOnDisk = state.range(1) != 0;
    CaptureBurstInbox inbox(int(state.range(0)));
    int burst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<store::CaptureStore>(inbox.places());
        ++burst;
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i)
            store->addToInbox(CaptureBurstInbox::burstCapture(QStringLiteral("BURST-%1-%2").arg(burst).arg(i)));
        if (untilOnDisk) benchmark::DoNotOptimize(QCoro::waitFor(store->whenWritten()));
        state.PauseTiming();
        // The next burst starts from the same inbox again.
        (void)QCoro::waitFor(store->whenWritten());
        for (int i = 0; i < 100; ++i) store->removeFromInbox(QStringLiteral("BURST-%1-%2").arg(burst).arg(i));
        (void)QCoro::waitFor(store->whenWritten());
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CaptureBurstOfHundred)
    ->ArgNames({"waiting", "untilOnDisk"})
    ->Args({0, 0})
    ->Args({900, 0})
    ->Args({0, 1})
    ->Args({900, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
