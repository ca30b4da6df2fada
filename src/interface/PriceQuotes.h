#pragma once

#include "model/document/Asset.h"
#include "model/assets/PriceRecords.h"
#include "model/assets/PriceReplies.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::app {

class DocumentView;

// The market quotes as the views read them (exchange rates among them): what is known now, a
// refresh of some symbols, and a signal when the quotes change; for the price pages also whether a
// full refresh runs, when the last one completed or why it failed, whether new prices apply at once
// or wait for review, and the review list. The price service is the one implementation; the
// defaults here describe a service that never refreshed and has nothing to review.
class PriceQuotes : public QObject {
    Q_OBJECT
public:
    using QuoteMap = model::assets::QuoteMap;
    enum class Mode { direct, review };

    explicit PriceQuotes(QObject* parent = nullptr);

    // The application's price service.
    static PriceQuotes& shared();

    virtual const QuoteMap& quotes() const = 0;
    virtual QCoro::Task<> refresh(QStringList symbols) = 0;

    // What the asset form reads besides the quotes: one search of the instrument catalogue (`kind` a
    // stored kind name or "all"), the hits in reply order, or nothing when the request or its reply
    // failed.
    virtual QCoro::Task<std::optional<QList<model::assets::InstrumentHit>>> searchInstruments(QString query,
                                                                                                  QString kind)
    {
        Q_UNUSED(query);
        Q_UNUSED(kind);
        co_return std::nullopt;
    }

    // ---- What a holding's sheet reads besides the quotes -----------------------------------------
    // A symbol's daily prices of the last `days` days, oldest first; empty on any failure.
    virtual QCoro::Task<QList<model::assets::PriceHistoryPoint>> history(QString symbol, int days)
    {
        Q_UNUSED(symbol);
        Q_UNUSED(days);
        co_return {};
    }
    // The holding valued at the cached quotes, when they value it.
    virtual std::optional<model::assets::Valuation> valuation(const model::Asset& asset) const
    {
        Q_UNUSED(asset);
        return std::nullopt;
    }

    virtual bool isRefreshing() const { return false; }
    virtual std::optional<QDateTime> lastFetch() const { return std::nullopt; }
    // The text of the last failed refresh request; none after a refresh that succeeded.
    virtual std::optional<QString> lastFailure() const { return std::nullopt; }
    virtual Mode mode() const { return Mode::direct; }
    virtual void setMode(Mode) {}
    // The symbols a full refresh of these assets asks for (with the display currency's rate).
    virtual QStringList symbolsToFetch(const QList<model::Asset>&) const { return {}; }
    // The assets' updates the user has not dismissed, in the assets' order.
    virtual QList<model::assets::PendingUpdate> pendingUpdates(const QList<model::Asset>&) const { return {}; }
    // Dismisses the current update of one asset (nothing when it has none).
    virtual void ignore(const QString& assetId, const QList<model::Asset>& assets)
    {
        Q_UNUSED(assetId);
        Q_UNUSED(assets);
    }

    // How many times the quotes changed: a view made from them tells by it whether they still stand.
    qint64 quotesRevision() const { return m_quotesRevision; }

Q_SIGNALS:
    void quotesChanged();
    void fetchedAtChanged();
    void isRefreshingChanged();
    void lastErrorChanged();
    void ignoredChanged();
    void modeChanged();

private:
    qint64 m_quotesRevision = 0;
};

}  // namespace pennrook::app
