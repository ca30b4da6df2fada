// A keystroke in the asset form: with 500 quotes cached, typing a units digit for a followed US
// share (priced in dollars, so its valuation crosses a rate) recomputes everything the sheet shows
// and enables: the preview valuation, the hero value and caption, the price status's quote and
// whether Save is allowed. Target: under 8 ms.

#include "model/assets/AssetForm.h"

#include <benchmark/benchmark.h>

using namespace pennrook::model;
namespace Form = pennrook::model::assets;

namespace {

assets::Quote assetFormBenchQuote(const QString& symbol, double price, const QString& currency)
{
    assets::Quote q;
    q.symbol = symbol;
    q.source = QStringLiteral("bench");
    q.price = price;
    q.currency = currency;
    q.status = QStringLiteral("ok");
    q.changePct = 1.25;
    q.asOf = QStringLiteral("2025-03-10T02:00:00Z");
    return q;
}

Form::AssetFormContext assetFormBenchContext()
{
    Form::AssetFormContext c;
    c.display = pennrook::currency::MoneyDisplay{QStringLiteral("IDR"), 1.0, false, false};
    c.today = QStringLiteral("2025-03-10");
    c.todayDate = QDate(2025, 3, 10);
    c.quotes.insert(QStringLiteral("fx:USD"), assetFormBenchQuote(QStringLiteral("fx:USD"), 16'250, QStringLiteral("IDR")));
    for (int i = 0; i < 499; ++i) {
        const QString symbol = QStringLiteral("SYM%1").arg(i, 3, 10, QLatin1Char('0'));
        c.quotes.insert(symbol, assetFormBenchQuote(symbol, 10.0 + i, i % 2 ? QStringLiteral("USD") : QStringLiteral("IDR")));
    }
    c.customCategories = {QStringLiteral("Boat"), QStringLiteral("Art")};
    return c;
}

void BM_AssetFormKeystroke(benchmark::State& state)
{
    const Form::AssetFormContext context = assetFormBenchContext();
    Form::AssetDraft draft;
    draft.automatic = true;
    draft.name = QStringLiteral("Apple");
    draft.mainCurrency = QStringLiteral("IDR");
    draft.currency = QStringLiteral("IDR");
    draft.instrument = AssetInstrument{InstrumentKind::stockUs, QStringLiteral("SYM251"), QStringLiteral("Apple")};
    int digit = 0;
    for (auto _ : state) {
        draft.unitsText = QStringLiteral("12") + QString::number(digit++ % 10);
        const auto preview = Form::valuationPreview(draft, context);
        benchmark::DoNotOptimize(preview);
        benchmark::DoNotOptimize(Form::previewAssetValue(draft, context));
        benchmark::DoNotOptimize(Form::valuationCaption(draft, context));
        benchmark::DoNotOptimize(Form::currentQuote(draft, context));
        benchmark::DoNotOptimize(Form::canSaveAsset(draft, context));
    }
}
BENCHMARK(BM_AssetFormKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
