/*
 * Gives views a price service whose state changes exactly when a test says so. The setters store a
 * value and emit the matching signal before returning, so directly connected views have reacted by
 * the next line. Pending updates are computed on each request from the stored quotes, the fixed
 * day and the dismissals that ignore() records. Nothing is fetched: refresh() finishes without
 * touching any state.
 */
#pragma once

#include "interface/PriceQuotes.h"
#include "model/assets/PriceUpdates.h"

// A price service for the views' tests: quotes, mode, refresh state and failure set by the test,
// the review list and dismissals computed as the real service computes them.
namespace featuretest {

class PriceTestQuotes : public pennrook::app::PriceQuotes {
public:
    static inline const QString kToday = QStringLiteral("2025-03-10");

    const QuoteMap& quotes() const override { return m_quotes; }
    QCoro::Task<> refresh(QStringList) override { co_return; }
    bool isRefreshing() const override { return refreshing; }
    std::optional<QDateTime> lastFetch() const override { return fetchedAt; }
    std::optional<QString> lastFailure() const override { return failure; }
    Mode mode() const override { return m_mode; }
    void setMode(Mode mode) override
    {
        m_mode = mode;
        Q_EMIT modeChanged();
    }
    QStringList symbolsToFetch(const QList<pennrook::model::Asset>& assets) const override
    {
        QStringList out;
        for (const auto& a : assets)
            if (a.isAutoPriced()) out.append(a.instrument->symbol);
        // Sorting makes the result independent of the order of the assets; a symbol held twice
        // stays in twice.
        out.sort();
        return out;
    }
    QList<pennrook::model::assets::PendingUpdate> pendingUpdates(const QList<pennrook::model::Asset>& assets) const override
    {
        return pennrook::model::assets::pendingUpdates(assets, m_quotes, {}, kToday, ignored);
    }
    void ignore(const QString& assetId, const QList<pennrook::model::Asset>& assets) override
    {
        // An asset whose valuation has not changed matches nothing here, so no dismissal is stored
        // and no signal goes out.
        for (const auto& u : pennrook::model::assets::changedValuations(assets, m_quotes, {}, kToday))
            if (u.asset.id == assetId) {
                ignored.insert(assetId, pennrook::model::assets::priceIgnoreToken(u.valuation));
                Q_EMIT ignoredChanged();
                return;
            }
    }
    void setQuotes(QuoteMap quotes)
    {
        m_quotes = std::move(quotes);
        Q_EMIT quotesChanged();
    }
    void setRefreshing(bool value)
    {
        refreshing = value;
        Q_EMIT isRefreshingChanged();
    }
    void setFailure(std::optional<QString> text)
    {
        failure = std::move(text);
        Q_EMIT lastErrorChanged();
    }

    // Writing these fields directly emits nothing; a view learns of it with the next signal, as
    // when a test sets refreshing and then calls setFailure().
    bool refreshing = false;
    std::optional<QDateTime> fetchedAt;
    std::optional<QString> failure;
    QMap<QString, QString> ignored;

private:
    QuoteMap m_quotes;
    Mode m_mode = Mode::direct;
};

}  // namespace featuretest
