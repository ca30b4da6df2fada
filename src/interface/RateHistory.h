#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

namespace pennrook::app {

class DocumentView;

// The daily exchange rates behind the document's amounts, as the currency settings refresh them
// before converting the document. The rate history service is the one implementation.
class RateHistory {
public:
    virtual ~RateHistory() = default;

    // The application's rate history.
    static RateHistory& shared();

    // Today's quotes, then the days of history kept, for the currencies the document and the
    // display settings use.
    virtual QCoro::Task<> refreshRatesInUse(QPointer<DocumentView> document) = 0;
};

}  // namespace pennrook::app
