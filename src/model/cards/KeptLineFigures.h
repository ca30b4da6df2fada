#pragma once

#include "model/calendar/Clock.h"
#include "model/cards/WalletCardFigures.h"
#include "model/document/AppDataFwd.h"
#include "model/document/CreditLineFigures.h"
#include "model/document/KeptResults.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model {
struct DocumentChanges;
}

namespace pennrook::model::cards {

// The figures of the document's card lines that many pages read: every line's limit figures for the
// month of today (kept while the lines, the shared limits, the plans and the rates snapshot are the
// very ones they were worked out from), and which charges of the credit cards are not billed yet
// (kept for the day while the lines stand), and the reward cards left idle. After a change of a card or two, the other cards'
// transactions are not read again for either: what was read of each card is kept while its
// transactions are the very list they were (and, for the marks, its cut-off is the same). Kept in
// the account's `KeptResultsOwner`; GUI thread only.
//
// The figures and the idle cards stand through a new document whose lines differ from the ones
// they were worked out from only in what neither reads (a transaction's description, category or
// note): they are taken over for it instead of being worked out again.
class KeptLineFigures {
public:
    using Rates = std::shared_ptr<const pennrook::currency::FxRates>;

    CreditLineFigures figures(const std::optional<AppData>& document, const Rates& rates, const calendar::Clock& clock);
    // Whether a charge of a credit card is not billed yet (after the last statement cut-off).
    bool isUnbilled(const std::optional<AppData>& document, const QString& lineId, const QString& transactionId,
                    const calendar::Clock& clock);

    // `dormantCardAlerts` of the document's lines, idle `threshold` days or more; the alerts' lines
    // are without their transactions.
    QList<DormantCardAlert> dormantAlerts(const std::optional<AppData>& document, const Rates& rates, int threshold,
                                          const calendar::Clock& clock);

    // A new document: what its lists replaced goes, but for what stands through the change of the
    // lines; equal lists read anew take the place of the kept ones.
    void follow(const AppData& before, const AppData& now, const DocumentChanges& changes);

    int builds() const { return m_figures.builds(); }
    int alertBuilds() const { return m_alerts.builds(); }

private:
    struct FigureSources {
        Rates rates;
        QString month;
        SameList<QList<CreditLine>> lines;
        SameList<QList<SharedLimitGroup>> groups;
        SameList<QList<Installment>> installments;
        bool operator==(const FigureSources&) const = default;
    };
    struct UnbilledSources {
        QString day;
        SameList<QList<CreditLine>> lines;
        bool operator==(const UnbilledSources&) const = default;
    };
    // What one credit card's marks were read from.
    struct CardMarkSources {
        QString day;
        std::optional<QString> cutoff;
        SameList<TransactionList> transactions;
        qsizetype count = 0;
        bool operator==(const CardMarkSources&) const = default;
    };
    struct AlertSources {
        Rates rates;
        QDate day;
        int threshold = 0;
        SameList<QList<CreditLine>> lines;
        bool operator==(const AlertSources&) const = default;
    };
    KeptResults<FigureSources, CreditLineFigures> m_figures;
    KeptResults<AlertSources, QList<DormantCardAlert>> m_alerts;
    CreditLineWalks m_walks;  // valued with m_walkRates
    Rates m_walkRates;
    KeptResults<UnbilledSources, QHash<QString, QSet<QString>>> m_unbilled;  // line id -> its unbilled charges' ids
    QDate m_unbilledDay;        // the day last asked about
    QString m_unbilledDayKey;   // and its key
    // What was read of one credit card's charges.
    struct CardMarks {
        QSet<QString> ids;  // of its unbilled charges
        // How many of its unbilled charges have each of those ids, so that a change of a few
        // charges is followed without reading the others.
        QHash<QString, qsizetype> chargesOfId;
    };
    KeptPerItem<QString, CardMarkSources, CardMarks> m_cardMarks;  // by line id
    // The marks of one credit card with the cut-off `cutoff`, read again only where its charges
    // are not the very records read before.
    const CardMarks& cardMarks(const CreditLine& line, const QString& day, const std::optional<QString>& cutoff);
};

}  // namespace pennrook::model::cards
