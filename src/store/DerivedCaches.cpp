#include "store/DerivedCaches.h"

#include "model/CreditLineOperations.h"

namespace pennrook::store {

void DerivedCaches::documentChanged(const Changes& changes, const std::optional<model::AppData>& document)
{
    if (changes.creditLines || changes.sharedLimitGroups || changes.installments) m_figures.reset();
    if (changes.creditLines) {
        m_rewardFigures.clear();
        m_unbilled.reset();
    }
    // Row caches keep only mortgages that still exist.
    if (!document) {
        m_mortgageRows.clear();
        return;
    }
    QSet<QString> ids;
    for (const auto& m : document->mortgages) ids.insert(m.id);
    m_mortgageRows.removeIf([&](const auto& entry) { return !ids.contains(entry.key()); });
}

void DerivedCaches::exchangeRatesChanged()
{
    // Only the figures valued in the base currency at today's rates depend on them.
    m_figures.reset();
}

model::CreditLineFigures DerivedCaches::creditLineFigures(const std::optional<model::AppData>& document,
                                                          const model::Clock& clock)
{
    const QDate today = clock.today();
    const QString month = model::dayKey(today).left(7);
    if (!document) return model::CreditLineFigures::build({}, {}, {}, today);
    if (m_figures && m_figuresMonth == month) return *m_figures;
    m_figures = model::CreditLineFigures::build(document->creditLines, document->sharedLimitGroups,
                                                document->installments, today);
    m_figuresMonth = month;
    return *m_figures;
}

model::Rewards::Figures DerivedCaches::rewardFigures(const model::CreditLine& line, const model::Clock& clock)
{
    const QDate today = clock.today();
    const QString day = model::dayKey(today);
    const auto it = m_rewardFigures.constFind(line.id);
    if (it != m_rewardFigures.cend() && it->day == day && it->line == line) return it->figures;
    auto figures = model::Rewards::figures(line, today);
    m_rewardFigures.insert(line.id, RewardEntry{line, day, figures});
    return figures;
}

bool DerivedCaches::isUnbilled(const std::optional<model::AppData>& document, const QString& lineId,
                               const QString& transactionId, const model::Clock& clock)
{
    const QDate today = clock.today();
    const QString day = model::dayKey(today);
    if (!m_unbilled || m_unbilled->day != day) {
        Unbilled rebuilt{day, {}};
        if (document) {
            for (const auto& line : document->creditLines) {
                if (line.type != model::CreditLineType::creditCard) continue;
                const std::optional<QString> cutoff = model::statementCutoff(line, today);
                for (const auto& t : line.transactions) {
                    if (t.amount <= 0 || t.category == QStringLiteral("installment_payment")) continue;
                    bool unbilled = false;
                    if (t.billed) unbilled = !*t.billed;
                    else unbilled = cutoff && t.date.left(10) > *cutoff;  // the cut-off day itself is billed
                    if (unbilled) rebuilt.keys.insert(line.id + u'|' + t.id);
                }
            }
        }
        m_unbilled = std::move(rebuilt);
    }
    return m_unbilled->keys.contains(lineId + u'|' + transactionId);
}

QList<model::MortgageScheduleRows::MonthlyRow> DerivedCaches::mortgageRows(const model::Mortgage& mortgage,
                                                                           const model::Clock& clock)
{
    const auto it = m_mortgageRows.constFind(mortgage.id);
    if (it != m_mortgageRows.cend() && it->mortgage == mortgage) return it->rows;
    auto rows = model::MortgageScheduleRows::rows(mortgage, clock);
    m_mortgageRows.insert(mortgage.id, MortgageEntry{mortgage, rows});
    return rows;
}

}  // namespace pennrook::store
