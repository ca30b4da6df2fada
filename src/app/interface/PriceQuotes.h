#pragma once

#include "model/assets/PriceRecords.h"
#include "model/assets/PriceReplies.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

namespace pennrook::app {

class DocumentView;

// The market quotes as the currency views read them (exchange rates among them): what is known
// now, a refresh of some symbols, and a signal when the quotes change. The price service is the
// one implementation.
class PriceQuotes : public QObject {
    Q_OBJECT
public:
    using QuoteMap = model::AssetPricing::QuoteMap;

    using QObject::QObject;

    // The application's price service.
    static PriceQuotes& shared();

    virtual const QuoteMap& quotes() const = 0;
    virtual QCoro::Task<> refresh(QStringList symbols) = 0;

    // What the asset form reads besides the quotes. One search of the instrument catalogue
    // (`kind` a stored kind name or "all"): the hits in reply order, or nothing when the request or
    // its reply failed. And the text of the last failed refresh (none after a successful one).
    virtual QCoro::Task<std::optional<QList<model::AssetPricing::InstrumentHit>>> searchInstruments(QString query,
                                                                                                  QString kind) = 0;
    virtual std::optional<QString> refreshFailure() const = 0;

    // ---- What a holding's sheet reads besides the quotes -----------------------------------------
    // Whether a full refresh of the holdings runs.
    virtual bool isRefreshing() const = 0;
    // The full refresh of every holding of the document (`force`: the user asked for it).
    virtual QCoro::Task<> refreshHoldings(QPointer<DocumentView> document, bool force) = 0;
    // A symbol's daily prices of the last `days` days, oldest first; empty on any failure.
    virtual QCoro::Task<QList<model::AssetPricing::HistoryPoint>> history(QString symbol, int days) = 0;
    // The holding valued at the cached quotes, when they value it.
    virtual std::optional<model::AssetPricing::Valuation> valuation(const model::Asset& asset) const = 0;

Q_SIGNALS:
    void quotesChanged();
    void isRefreshingChanged();
};

}  // namespace pennrook::app
