/*
 * Lets the user edit a mortgage's rate periods as text drafts and saves what changed. The
 * constructor fills the dates and drafts from the mortgage and keeps a second copy of them as
 * opened; the field handlers write back into m_drafts through editDraft(). Adding or removing a
 * period rebuilds the blocks, while typing refreshes just the texts around the fields.
 * m_headingHosts and m_draftIssues run parallel to m_drafts by index, so the three have to change
 * together. save() converts both copies into periods and passes on the edits that lie between
 * them.
 */
#include "features/loans/RateScheduleSheet.h"

#include "interface/DocumentView.h"
#include "interface/LoanActions.h"
#include "currency/MoneyText.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/calendar/Clock.h"
#include "model/document/RecordPatch.h"
#include "model/document/AppData.h"
#include "model/loans/LoanTexts.h"
#include "model/loans/MortgageChanges.h"
#include "model/loans/MortgageTerms.h"
#include "ui/page/TxWarningHint.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/layout/RetiredItems.h"
#include "ui/tokens/Loans.h"

#include <QtCore/QUuid>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::loans {

using locale::localize;
using model::loans::RateDraft;
namespace Drafts = model::loans;
namespace T = ui::DesignTokens;

namespace {

// Gives a draft its identity within the sheet: 36 characters with hyphens and capitals, no braces.
// Fields and the remove button find their draft by this id, because an index moves when an earlier
// period is removed.
QString rateScheduleNewId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

// Keeps at most four digits, as the months field takes.
}  // namespace

RateScheduleSheet::RateScheduleSheet(app::LoanActions& loans, app::DocumentView& store, const model::Mortgage& mortgage,
                                     QWidget* parent)
    : MortgageChangeSheet(loans, store, mortgage, QStringLiteral("scheduleError"), parent)
{
    setObjectName(QStringLiteral("rateScheduleSheet"));
    setCenter(new ui::EntrySheetTitle(localize(m_mortgage.schedule ? u"loans.recordRateChange" : u"loans.buildScheduleShort"),
                                      m_mortgage.propertyName));
    // Saving is offered whatever the drafts hold; save() does the checking and shows the error.
    setCanSave(true);
    const currency::MoneyDisplay display = currency::MoneyDisplay::current();
    m_firstPaymentDate = Drafts::initialFirstPaymentDate(m_mortgage, store.dayClock().today());
    m_bankDueDay = Drafts::initialBankDueDay(m_mortgage);
    m_drafts = Drafts::initialRateDrafts(m_mortgage, display, rateScheduleNewId);
    // Taken before a field can change, so save() can tell the user's edits from the values that
    // were there on opening.
    m_openingFirstPaymentDate = m_firstPaymentDate;
    m_openingBankDueDay = m_bankDueDay;
    m_openingDrafts = m_drafts;

    const bool locked = Drafts::mortgageDatesLocked(m_mortgage);
    auto* dates = new ui::EntryGroup(std::nullopt, this);
    dates->setObjectName(QStringLiteral("scheduleDates"));
    auto* dateRow = new ui::EntryRow(localize(u"loans.firstPaymentDate"), {}, false, dates);
    auto* date = new ui::EntryDateToken(m_firstPaymentDate, dateRow);
    date->setObjectName(QStringLiteral("firstPaymentDate"));
    // The date and the due day both feed scheduleStart(), which the period headings are worked out
    // from, so a change refreshes the headings and, through them, the notes.
    connect(date, &ui::EntryDateToken::dateChanged, this, [this](const QDate& d) {
        m_firstPaymentDate = d;
        refreshHeadings();
    });
    dateRow->setTrailing(date);
    dates->addRow(dateRow);
    QList<ui::EntryPickerRow::Option> days;
    // Offers 1 to 31 whatever the month; the value stays a plain day number until scheduleStart()
    // works out a date with it.
    for (int d = 1; d <= 31; ++d) days.append({d, QString::number(d)});
    auto* due = new ui::EntryPickerRow(localize(u"loans.dueDateOfMonth"), days, qint64(m_bankDueDay), {}, dates);
    due->setObjectName(QStringLiteral("bankDueDay"));
    connect(due, &ui::EntryPickerRow::selectionWritten, this, [this, due](const QVariant& v) {
        m_bankDueDay = v.toLongLong();
        due->setSelection(v);
        refreshHeadings();
    });
    dates->addRow(due);
    // One switch for both rows: a disabled group passes its state down to the date and the day
    // picker.
    dates->setEnabled(!locked);
    addContent(dates);
    m_datesHint = new ui::EntryHint(QString(), Qt::AlignLeading, this);
    m_datesHint->setObjectName(QStringLiteral("scheduleDatesHint"));
    addContent(m_datesHint);

    m_draftsHost = new QWidget(this);
    m_draftsLayout = new QVBoxLayout(m_draftsHost);
    m_draftsLayout->setContentsMargins(0, 0, 0, 0);
    m_draftsLayout->setSpacing(T::spacing::block);
    addContent(m_draftsHost);

    auto* chips = new ui::EntryChips(true, this);
    auto* add = new ui::EntryExtraChip(localize(u"loans.addRatePeriod"), QStringLiteral("plus"), chips);
    add->setObjectName(QStringLiteral("addRatePeriod"));
    connect(add, &QAbstractButton::clicked, this, &RateScheduleSheet::addPeriod);
    chips->addWidget(add);
    addContent(chips);

    // At the end with the error, so that neither moves a field when it comes or goes.
    m_terms = new transactions::TxWarningHint(QString(), this);
    m_terms->setObjectName(QStringLiteral("scheduleTermsWarning"));
    m_terms->hide();
    addContent(m_terms);

    addContent(errorLine());

    connect(this, &EntrySheet::saveRequested, this, [this] { (void)save(); });
    // Comes last, because it ends in refreshNotes(), which writes to m_datesHint and m_terms
    // without a null check.
    rebuildDrafts();
}

void RateScheduleSheet::rebuildDrafts()
{
    // Out of the tree at once, so nothing finds the old row before it goes.
    ui::retireLayoutItems(m_draftsLayout, ui::RetiredWidgets::leaveParent);
    // Cleared along with the rows they point to, then refilled by buildDraft(), which appends one
    // entry to each list. The loop therefore has to run in draft order, or an issue would land
    // under another period.
    m_headingHosts.clear();
    m_draftIssues.clear();
    for (qsizetype i = 0; i < m_drafts.size(); ++i) m_draftsLayout->addWidget(buildDraft(i, m_draftsHost));
    // buildDraft() leaves the heading hosts empty; this call fills them.
    refreshHeadings();
}

void RateScheduleSheet::refreshHeadings()
{
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    for (qsizetype i = 0; i < m_headingHosts.size() && i < m_drafts.size(); ++i) {
        QWidget* host = m_headingHosts[i];
        if (!host) continue;
        // The cast holds because buildDraft() gives each heading host a QHBoxLayout; another
        // layout type there would break it.
        auto* layout = static_cast<QHBoxLayout*>(host->layout());
        while (QLayoutItem* item = layout->takeAt(0)) {
            // takeAt() hands over the layout item but not its widget, so the two are disposed of
            // separately. deleteLater() keeps the widget alive until control is back in the event
            // loop, in case one of its own signals is still running.
            if (QWidget* w = item->widget()) {
                w->hide();
                w->setParent(nullptr);
                w->deleteLater();
            }
            delete item;
        }
        const RateDraft& d = m_drafts[i];
        QWidget* trailing = nullptr;
        // The lock is tested before the count: a locked period gets the label and no button. An
        // open one can be removed when there are at least two drafts, so with one locked and one
        // open the open one can go, but a lone draft cannot.
        if (d.locked) {
            auto* booked = new ui::ThemedLabel(localize(u"loans.bookedHistory"), 12.5, ui::FontWeight::semibold, T::inkTertiary());
            booked->setObjectName(QStringLiteral("bookedHistory"));
            trailing = booked;
        } else if (m_drafts.size() >= 2) {
            auto* remove = new ui::EntryRemoveButton(localize(u"mac.removePeriod"));
            remove->setObjectName(QStringLiteral("removePeriod"));
            // The id is copied into the handler, since d refers into m_drafts and may not outlast
            // a change to that list.
            connect(remove, &QAbstractButton::clicked, this, [this, id = d.id] { removePeriod(id); });
            trailing = remove;
        }
        const QString from = model::loans::formatDayKey(Drafts::rateEffectiveFromKey(m_drafts, i, scheduleStart(), m_bankDueDay),
                                                 QStringLiteral("yMMMd"), language);
        layout->addWidget(new ui::EntrySectionTitle(localize(u"loans.effectiveFrom", {{u"date", from}}), trailing, host));
    }
    refreshNotes();
}

QDate RateScheduleSheet::scheduleStart() const
{
    // Worked out afresh on each call from the current fields, so the headings, the hint and save()
    // agree on one start.
    return Drafts::mortgageScheduleStart(m_mortgage, m_firstPaymentDate, m_bankDueDay);
}

void RateScheduleSheet::refreshNotes()
{
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    const QDate start = scheduleStart();
    // Locked dates come first, since there the user can change neither field. For a first payment
    // on 10 March whose schedule start comes out as 5 April, the hint names 5 April; when the two
    // days match, the general intro stands instead.
    if (Drafts::mortgageDatesLocked(m_mortgage))
        m_datesHint->setText(localize(u"loans.paidHistoryLocked"));
    else if (start != m_firstPaymentDate)
        m_datesHint->setText(localize(u"mac.firstInstallmentDue",
                                      {{u"date", model::loans::formatDayKey(model::calendar::dayKey(start), QStringLiteral("yMMMd"), language)}}));
    else
        m_datesHint->setText(localize(u"loans.rateEditorIntro"));

    // Said only of periods that all read: a half-typed one is the error's to name at the save.
    const currency::MoneyDisplay display = currency::MoneyDisplay::current();
    // One draft that does not parse empties the list and ends the loop. With drafts 1 and 3
    // readable and 2 half typed, no shortfall is worked out, as a result without period 2 could
    // mislead.
    QList<model::MortgageSchedulePeriod> periods;
    for (const RateDraft& d : std::as_const(m_drafts)) {
        const auto period = Drafts::parseRateDraft(d, display);
        if (!period) {
            periods.clear();
            break;
        }
        periods.append(*period);
    }
    // An empty list, whether from no drafts or from an unreadable one, means no warning.
    const auto shortfall = periods.isEmpty() ? std::nullopt
                                             : model::loans::mortgageShortfall(m_mortgage, model::calendar::dayKey(start), m_bankDueDay,
                                                                               periods, m_store.dayClock());
    m_terms->setText(shortfall ? model::loans::mortgageShortfallText(*shortfall, language) : QString());
    m_terms->setVisible(shortfall.has_value());
}

QString RateScheduleSheet::datesHint() const { return m_datesHint->text(); }

// isVisibleTo() asks whether the warning would show once the sheet does, so the answer also holds
// before the sheet is on screen.
QString RateScheduleSheet::termsWarning() const { return m_terms->isVisibleTo(this) ? m_terms->text() : QString(); }

QWidget* RateScheduleSheet::buildDraft(qsizetype index, QWidget* parent)
{
    const RateDraft& d = m_drafts[index];
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("rateDraft"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(T::spacing::m);
    auto* heading = new QWidget(block);
    auto* headingLayout = new QHBoxLayout(heading);
    headingLayout->setContentsMargins(0, 0, 0, 0);
    m_headingHosts.append(heading);
    column->addWidget(heading);

    auto* group = new ui::EntryGroup(std::nullopt, block);
    const QString id = d.id;
    // The shared write path of the fields: it finds the draft by id, changes a copy and sends that
    // through editDraft(), which applies the lock and updates the issue line. An id that is no
    // longer in the list is ignored. The handlers below capture it by value, because this local
    // ends with buildDraft().
    const auto edit = [this, id](auto change) {
        for (qsizetype i = 0; i < m_drafts.size(); ++i)
            if (m_drafts[i].id == id) {
                RateDraft next = m_drafts[i];
                change(next);
                editDraft(i, next);
                return;
            }
    };
    auto* label = new ui::EntryTextRow(localize(u"loans.periodLabel"), localize(u"mac.fixed3Years"), {}, false, group);
    label->setObjectName(QStringLiteral("periodLabel"));
    // Filled before the signal is connected, here and in the text rows below, so that building a
    // block does not count as an edit.
    label->setText(d.label);
    connect(label, &ui::EntryTextRow::textChanged, this, [edit](const QString& t) { edit([&](RateDraft& x) { x.label = t; }); });
    group->addRow(label);

    auto* typeRow = new ui::EntryRow(localize(u"loans.rateType"), {}, false, group);
    auto* type = new ui::EntrySheetSwitch({{int(model::MortgageRateType::fixed), localize(u"loans.fixedRate"), {}},
                                           {int(model::MortgageRateType::floating), localize(u"loans.floatingRate"), {}}},
                                          int(d.type), false, true, typeRow);
    type->setObjectName(QStringLiteral("rateType"));
    connect(type, &ui::EntrySheetSwitch::optionSelected, this, [edit, type](const QVariant& v) {
        type->setSelection(v);
        edit([&](RateDraft& x) { x.type = model::MortgageRateType(v.toInt()); });
    });
    typeRow->setTrailing(type);
    group->addRow(typeRow);

    auto* rate = new ui::EntryTextRow(localize(u"loans.rateAnnual"), QStringLiteral("0"), {}, false, group);
    rate->setObjectName(QStringLiteral("periodRate"));
    rate->setText(d.rate);
    connect(rate, &ui::EntryTextRow::textChanged, this, [edit](const QString& t) { edit([&](RateDraft& x) { x.rate = t; }); });
    group->addRow(rate);

    auto* months = new ui::EntryTextRow(localize(u"loans.durationMonths"), QStringLiteral("12"), {}, false, group);
    months->setObjectName(QStringLiteral("periodMonths"));
    months->setText(d.months);
    connect(months, &ui::EntryTextRow::textChanged, this, [this, edit](const QString& t) {
        edit([&](RateDraft& x) { x.months = t; });
        // A new length can shift the day on which later periods begin, so the headings follow. The
        // other fields of a period leave them alone.
        refreshHeadings();
    });
    group->addRow(months);

    auto* amount = new ui::EntryMoneyRow(localize(u"loans.monthlyInstallment"), QStringLiteral("0"), currencyPrefix(),
                                         {}, false, group);
    amount->setObjectName(QStringLiteral("periodInstallment"));
    amount->setText(d.monthlyAmount);
    connect(amount, &ui::EntryMoneyRow::textChanged, this,
            [edit](const QString& t) { edit([&](RateDraft& x) { x.monthlyAmount = t; }); });
    group->addRow(amount);
    column->addWidget(group);
    auto* issue = new ui::EntryIssueLine(block);
    issue->setObjectName(QStringLiteral("periodIssue"));
    // Judged from the draft right away, so an issue is still shown after the blocks are rebuilt.
    issue->setIssue(Drafts::rateDraftIssue(d, currency::MoneyDisplay::current()));
    m_draftIssues.append(issue);
    column->addWidget(issue);

    if (d.locked) {
        // Disabling the block reaches the fields inside it, and the effect fades the whole block
        // to 70 percent, heading included.
        block->setEnabled(false);
        auto* veil = new QGraphicsOpacityEffect(block);
        veil->setOpacity(0.7);
        block->setGraphicsEffect(veil);
    }
    return block;
}

void RateScheduleSheet::editDraft(qsizetype index, const RateDraft& draft)
{
    // Refuses an index outside the list and a locked draft, so locked periods hold even for a
    // caller that does not come through the disabled fields.
    if (index < 0 || index >= m_drafts.size() || m_drafts[index].locked) return;
    m_drafts[index] = draft;
    // Just this issue line changes and the field widgets stay, so typing keeps its focus and
    // cursor. The headings are left to the months handler.
    if (index < m_draftIssues.size() && m_draftIssues[index])
        m_draftIssues[index]->setIssue(Drafts::rateDraftIssue(draft, currency::MoneyDisplay::current()));
    refreshNotes();
}

void RateScheduleSheet::addPeriod()
{
    m_drafts.append(Drafts::newRateDraft(rateScheduleNewId()));
    // A full rebuild, since the count affects other blocks too: going from one open draft to two
    // gives the first a remove button.
    rebuildDrafts();
}

void RateScheduleSheet::removePeriod(const QString& draftId)
{
    // An unknown id removes nothing. Drafts after the removed one move up an index, so the
    // parallel lists are rebuilt with the blocks.
    m_drafts.removeIf([&](const RateDraft& d) { return d.id == draftId; });
    rebuildDrafts();
}

QString RateScheduleSheet::errorMessage() const { return localize(u"loans.scheduleInvalid"); }

QCoro::Task<bool> RateScheduleSheet::save()
{
    // A second call during a running save ends here. Nothing suspends between this check and
    // setSaving(true), so two calls cannot both get past it.
    if (isSaving()) co_return false;
    const currency::MoneyDisplay display = currency::MoneyDisplay::current();
    const QString startKey = model::calendar::dayKey(scheduleStart());
    // The paid months as the document holds them now, not as they were when the sheet opened.
    model::Mortgage current = m_mortgage;
    // The mortgage as opened remains in use when there is no document or its id is not found
    // there.
    if (const auto& doc = m_store.state())
        for (const model::Mortgage& m : doc->mortgages)
            if (m.id == m_mortgage.id) {
                current = m;
                break;
            }
    const auto periods = Drafts::ratePeriodsToSave(m_drafts, startKey, m_bankDueDay, current, display);
    // Stops before setSaving(true), so the user can correct the drafts and try again.
    if (!periods) {
        showError();
        co_return false;
    }
    // What the sheet changed is laid over the schedule as the document holds it when the save runs;
    // a mortgage opened without a schedule gets the whole one.
    std::optional<model::loans::RateScheduleFields> opened;
    if (m_mortgage.schedule) {
        const QString openedStart =
            model::calendar::dayKey(Drafts::mortgageScheduleStart(m_mortgage, m_openingFirstPaymentDate, m_openingBankDueDay));
        // The opening drafts go through the same conversion, with the same current mortgage and
        // display, so that untouched fields come out alike on both sides. If one rate goes from 4
        // to 4.5, start and due day match and the difference lies in that period. Should the
        // opening drafts not convert, the schedule stored in the mortgage as opened is compared
        // instead.
        const auto openedPeriods = Drafts::ratePeriodsToSave(m_openingDrafts, openedStart, m_openingBankDueDay, current, display);
        opened = openedPeriods ? model::loans::RateScheduleFields{openedStart, m_openingBankDueDay, *openedPeriods}
                               : model::loans::RateScheduleFields{m_mortgage.schedule->startDate, m_mortgage.schedule->bankDueDay,
                                                                  m_mortgage.schedule->periods};
    }
    auto edits = model::loans::rateScheduleEdits(opened, {startKey, m_bankDueDay, *periods});
    // Set before the request is made, so that a further save meets the check at the top.
    setSaving(true);
    auto saving = m_loans.saveMortgageSchedule(m_mortgage.id, std::move(edits));
    auto finishing = finishSave(std::move(saving));
    co_return co_await std::move(finishing);
}

}  // namespace pennrook::features::loans

#include "moc_RateScheduleSheet.cpp"
