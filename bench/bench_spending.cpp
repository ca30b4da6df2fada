// The spending views on the generated heavy household document (20 cards, 40,000 transactions,
// 5,000 entries): the merged display list built cold and served from the store's caches, the heat
// map of a year, and a keystroke in the entry form's amount field up to the repainted sheet.
//
// Budgets: the display list under 8 ms cold, a keystroke to repaint under 8 ms, a heat map under 5 ms.

#include "support/DocumentGenerator.h"

#include "app/AppModel.h"
#include "currency/FxContext.h"
#include "features/spending/SpendingEntryFormSheet.h"
#include "model/calendar/Clock.h"
#include "model/spending/KeptSpending.h"
#include "model/spending/SpendingDisplay.h"
#include "model/spending/SpendingHeatmap.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "platform/SecretStore.h"
#include "platform/SessionKeychain.h"
#include "server/APIClient.h"
#include "server/SessionStore.h"
#include "store/AppDataStore.h"
#include "store/StoreEffects.h"
#include "ui/entry/EntryFields.h"
#include "program/Composition.h"
#include "program/ModelContext.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <benchmark/benchmark.h>

using namespace pennrook;
using namespace pennrook::model;

namespace {

// The views reach the other areas' parts (card faces, the currency rule, the forms) through the
// registry, as in the application.
[[maybe_unused]] const bool kSpendingAreasRegistered = pennrook::program::registerAreas().has_value();

const AppData& spendingDocument()
{
    static const AppData doc = bench::generateDocument();
    return doc;
}

// Today's rates and five years of daily dollar rates: every record in dollars is re-valued at its day.
pennrook::currency::FxRates spendingRates()
{
    pennrook::currency::FxRates r;
    r.todayDate = QStringLiteral("2025-03-31");
    r.today = {{QStringLiteral("USD"), 16'250}, {QStringLiteral("SGD"), 12'100}, {QStringLiteral("JPY"), 108}};
    QHash<QString, QHash<QString, double>> history;
    for (QDate d(2020, 1, 1); d <= QDate(2025, 3, 31); d = d.addDays(1))
        history[QStringLiteral("USD")].insert(calendar::dayKey(d), 14'000 + d.dayOfYear() * 5);
    r.makeDays(history);
    return r;
}

const pennrook::currency::FxRates& spendingFxRates()
{
    static const pennrook::currency::FxRates r = spendingRates();
    return r;
}

void DisplayListCold(benchmark::State& state)
{
    const AppData& doc = spendingDocument();
    const pennrook::currency::FxRates& r = spendingFxRates();
    for (auto _ : state) {
        auto rows = spending::displayEntries(doc, r);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(spending::displayEntries(doc, r).size());
}
BENCHMARK(DisplayListCold)->Unit(benchmark::kMillisecond);

// The same document as the application holds it after reading its cache: each card's records lie
// together in memory in their stored order, where the generated one interleaves the cards' records.
void DisplayListColdAsRead(benchmark::State& state)
{
    static const AppData read = platform::decodeJson<AppData>(platform::encodeJson(spendingDocument(), 1 << 20).value()).value();
    const pennrook::currency::FxRates& r = spendingFxRates();
    for (auto _ : state) {
        auto rows = spending::displayEntries(read, r);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(DisplayListColdAsRead)->Unit(benchmark::kMillisecond);

// The second and later reads of an unchanged document: what every spending view pays after the first.
void DisplayListFromTheCache(benchmark::State& state)
{
    const std::optional<AppData> doc = spendingDocument();
    model::spending::KeptSpending kept;
    // A view takes one snapshot of the rates for what it asks in one redraw.
    const auto rates = pennrook::currency::FxContext::shared().snapshot();
    benchmark::DoNotOptimize(kept.display(doc, rates));
    for (auto _ : state) {
        auto rows = kept.display(doc, rates);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(DisplayListFromTheCache)->Unit(benchmark::kMicrosecond);

void HeatmapBuild(benchmark::State& state)
{
    QList<std::pair<QString, double>> days;
    for (const auto& row : spending::displayEntries(spendingDocument(), spendingFxRates()))
        if (row.type == SpendingType::expense) days.append({row.date(), row.amount});
    for (auto _ : state) {
        auto map = spending::SpendingHeatmap::build(days, QStringLiteral("2025-03"), QStringLiteral("2025-03-31"));
        benchmark::DoNotOptimize(map);
    }
    state.counters["records"] = double(days.size());
}
BENCHMARK(HeatmapBuild)->Unit(benchmark::kMillisecond);

struct SpendingNoEffects final : store::StoreEffects {
    void scheduleWidgetSnapshot(const std::optional<AppData>&) override {}
    void clearWidgetSnapshot() override {}
    void prefetchCardArt(const QStringList&) override {}
    void resetCardArt(bool) override {}
    void setCategoryOverrides(const BuiltInCategoryOverrides&) override {}
    void applyDocumentCurrencies(const AppData&) override {}
};

void press(QWidget* target, Qt::Key key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QApplication::sendEvent(target, &up);
}

// One digit typed into the amount of a new expense on the heavy document, with the queued work it
// starts and the sheet painted again.
void EntryFormKeystroke(benchmark::State& state)
{
    pennrook::currency::FxContext::shared().update([](const pennrook::currency::FxRates&) { return spendingFxRates(); });
    QTemporaryDir folder;
    auto secrets = std::make_shared<platform::InMemorySecretStore>();
    platform::SessionKeychain keychain{secrets, QStringLiteral("bench.spending.session")};
    server::APIClient client{QUrl(QStringLiteral("http://127.0.0.1:9")), keychain};
    server::SessionStore session{client};
    app::AppModel model(client, session, std::make_shared<SpendingNoEffects>());
    model.showDemo(std::make_unique<store::AppDataStore>(client, model.storeEffects(), folder.path()));
    model.store()->replaceState(spendingDocument());

    program::ModelContext context(model);
    auto* sheet = features::spending::openEntryForm(nullptr, context, {});
    QCoreApplication::processEvents();
    QLineEdit* field = sheet->amountField()->field();
    field->setFocus();
    const auto settle = [sheet] {
        QCoreApplication::processEvents();
        sheet->repaint();
    };
    press(field, Qt::Key_1, QStringLiteral("1"));
    settle();
    for (auto _ : state) {
        press(field, Qt::Key_5, QStringLiteral("5"));
        settle();
        state.PauseTiming();
        press(field, Qt::Key_Backspace, QString());
        settle();
        state.ResumeTiming();
    }
    sheet->close();
    delete sheet;
    QCoreApplication::processEvents();
}
BENCHMARK(EntryFormKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
