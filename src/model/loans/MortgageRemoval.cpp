#include "model/loans/MortgageRemoval.h"

#include <QtCore/QSet>

namespace pennrook::model {

namespace {

const QString kPaymentPrefix = QStringLiteral("mortgage-");
const QString kPrepaymentPrefix = QStringLiteral("mortgage-prepayment-");

bool allDigits(QStringView text)
{
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Which record ids one removal takes.
class RecordMatcher {
public:
    RecordMatcher(const AppData& data, const QString& mortgageId) : m_id(mortgageId)
    {
        bool found = false;
        for (const Mortgage& m : data.mortgages) {
            if (m.id != mortgageId) continue;
            found = true;
            for (const MortgagePrepayment& p : m.prepayments.value_or(QList<MortgagePrepayment>{}))
                m_prepayments.insert(mortgagePrepaymentRecordId(mortgageId, p.id));
        }
        if (found) return;
        // Without the mortgage its prepayment ids are unknown: take its prefix, but leave what a
        // mortgage still in the document owns exactly.
        m_byPrefix = true;
        m_prefix = kPrepaymentPrefix + mortgageId + u'-';
        for (const Mortgage& m : data.mortgages) {
            m_others.append(m.id);
            for (const MortgagePrepayment& p : m.prepayments.value_or(QList<MortgagePrepayment>{}))
                m_claimed.insert(mortgagePrepaymentRecordId(m.id, p.id));
        }
    }

    bool matches(const QString& recordId) const
    {
        // Nearly every record (a UUID) fails at its first letter, so the whole-document walk stays
        // cheap.
        if (recordId.isEmpty() || recordId.front() != u'm' || !recordId.startsWith(kPaymentPrefix)) return false;
        if (isMortgageMonthPaymentId(recordId, m_id)) return true;
        if (!m_byPrefix) return m_prepayments.contains(recordId);
        if (!recordId.startsWith(m_prefix) || recordId.size() == m_prefix.size()) return false;
        if (m_claimed.contains(recordId)) return false;
        for (const QString& other : m_others)
            if (isMortgageMonthPaymentId(recordId, other)) return false;
        return true;
    }

private:
    QString m_id;
    QSet<QString> m_prepayments;
    bool m_byPrefix = false;
    QString m_prefix;
    QList<QString> m_others;
    QSet<QString> m_claimed;
};

}  // namespace

QString mortgagePaymentRecordId(const QString& mortgageId, const QString& rowId)
{
    return kPaymentPrefix + mortgageId + u'-' + rowId;
}

QString mortgagePrepaymentRecordId(const QString& mortgageId, const QString& prepaymentId)
{
    return kPrepaymentPrefix + mortgageId + u'-' + prepaymentId;
}

bool isMortgageMonthPaymentId(const QString& recordId, const QString& mortgageId)
{
    const qsizetype head = kPaymentPrefix.size() + mortgageId.size();
    if (recordId.size() <= head + 2 || !recordId.startsWith(kPaymentPrefix)) return false;
    const QStringView view(recordId);
    if (view.mid(kPaymentPrefix.size(), mortgageId.size()) != mortgageId) return false;
    if (view.mid(head, 2) != u"-m") return false;
    return allDigits(view.mid(head + 2));
}

AppData removingMortgage(const AppData& data, const QString& mortgageId)
{
    const RecordMatcher matcher(data, mortgageId);
    AppData out = data;

    if (std::any_of(data.mortgages.cbegin(), data.mortgages.cend(), [&](const Mortgage& m) { return m.id == mortgageId; })) {
        QList<Mortgage> mortgages = data.mortgages;
        mortgages.removeIf([&](const Mortgage& m) { return m.id == mortgageId; });
        out = out.withMortgages(std::move(mortgages));
    }

    const auto isRecord = [&](const auto& record) { return matcher.matches(record.id); };
    if (std::any_of(data.spendingEntries.cbegin(), data.spendingEntries.cend(), isRecord)) {
        QList<SpendingEntry> entries = data.spendingEntries;
        entries.removeIf(isRecord);
        out = out.withSpendingEntries(std::move(entries));
    }

    QList<CreditLine> lines = data.creditLines;
    bool linesChanged = false;
    for (qsizetype i = 0; i < data.creditLines.size(); ++i) {
        const QList<Transaction>& transactions = data.creditLines[i].transactions;
        if (std::none_of(transactions.cbegin(), transactions.cend(), isRecord)) continue;
        lines[i].transactions.removeIf(isRecord);
        linesChanged = true;
    }
    if (linesChanged) out = out.withCreditLines(std::move(lines));
    return out;
}

}  // namespace pennrook::model
