#pragma once

#include "model/document/Mortgage.h"
#include "model/loans/RateScheduleDrafts.h"
#include "features/loans/MortgageChangeSheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QPointer>

class QVBoxLayout;

namespace pennrook::app {
class LoanActions;
class DocumentView;
}  // namespace pennrook::app

namespace pennrook::ui {
class EntryHint;
class EntryIssueLine;
class ThemedLabel;
}

namespace pennrook::features::transactions {
class TxWarningHint;
}

namespace pennrook::features::loans {

// Builds or edits a mortgage's tiered rate schedule: the first payment date, the bank's due day and
// one block per rate period. Periods already paid are shown locked (a period straddling the last
// paid month as a locked and an editable half), and once a month is paid the dates are locked too.
// Saving hands the periods to the app, which rebuilds the amortisation.
class RateScheduleSheet : public MortgageChangeSheet {
    Q_OBJECT
public:
    RateScheduleSheet(app::LoanActions& loans, app::DocumentView& store, const model::Mortgage& mortgage,
                      QWidget* parent = nullptr);

    const QList<model::loans::RateDraft>& drafts() const { return m_drafts; }
    QDate firstPaymentDate() const { return m_firstPaymentDate; }
    qint64 bankDueDay() const { return m_bankDueDay; }
    // The day the schedule starts from and saves: the first due date from the first payment date
    // on (the stored start once months are paid).
    QDate scheduleStart() const;
    // The line under the dates, and what the sheet says about periods that leave the loan unpaid.
    QString datesHint() const;
    QString termsWarning() const;

    // The edits the sheet's fields make, also for tests.
    void editDraft(qsizetype index, const model::loans::RateDraft& draft);
    void addPeriod();
    void removePeriod(const QString& draftId);
    QCoro::Task<bool> save();

protected:
    QString errorMessage() const override;

private:
    void rebuildDrafts();
    QWidget* buildDraft(qsizetype index, QWidget* parent);
    void refreshHeadings();
    void refreshNotes();

    QDate m_firstPaymentDate;
    qint64 m_bankDueDay = 5;
    QList<model::loans::RateDraft> m_drafts;
    // The fields as the sheet opened, which a save compares the fields with.
    QDate m_openingFirstPaymentDate;
    qint64 m_openingBankDueDay = 5;
    QList<model::loans::RateDraft> m_openingDrafts;
    QWidget* m_draftsHost = nullptr;
    QVBoxLayout* m_draftsLayout = nullptr;
    QList<QPointer<QWidget>> m_headingHosts;
    ui::EntryHint* m_datesHint = nullptr;
    transactions::TxWarningHint* m_terms = nullptr;
    // Why a field of each draft cannot be saved, in the order of the drafts.
    QList<QPointer<ui::EntryIssueLine>> m_draftIssues;
};

}  // namespace pennrook::features::loans
