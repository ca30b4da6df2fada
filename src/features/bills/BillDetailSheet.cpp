/*
 * Shows one bill in a sheet: a coloured card with the amount and the actions, its facts, the
 * periods paid so far and a delete button. The sheet holds the bill's id and looks the record up
 * in the document each time it needs it. refresh() throws the content away and builds it anew, on
 * a document change, on a change of m_busy in togglePaid() and when the history is opened or
 * shortened. The card merely signals clicks, and the sheet answers them by awaiting the callbacks
 * it was given. It can be destroyed during such a wait, so the code after one checks for that
 * before touching a member.
 */
#include "features/bills/BillDetailSheet.h"

#include "interface/CurrentChoices.h"
#include "interface/BillActions.h"
#include "interface/DocumentView.h"
#include "interface/DocumentView.h"
#include "currency/MoneyText.h"
#include "ui/page/BillBrandIcon.h"
#include "features/bills/BillFormSheet.h"
#include "features/bills/BillsCards.h"
#include "locale/DateNames.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/bills/BillBrand.h"
#include "model/bills/BillStatus.h"
#include "model/bills/BillsHistory.h"
#include "model/cards/CardThemes.h"
#include "model/categories/CategoryStyle.h"
#include "model/document/CreditLineOperations.h"
#include "model/document/AppData.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Symbols.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/KitLabel.h"
#include "ui/controls/ThemedLabel.h"
#include "ui/controls/Tiles.h"
#include "ui/entry/EntryReveal.h"
#include "ui/entry/EntryHints.h"
#include "ui/entry/EntryRows.h"
#include "ui/layout/RetiredItems.h"
#include "ui/page/SheetHost.h"
#include "ui/tokens/Bills.h"

#include <QtGui/QKeySequence>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pennrook::features::bills {

namespace T = ui::DesignTokens;
using locale::localize;

namespace {

// How many paid periods the history lists before "show all".
constexpr qsizetype kBillHistoryShortCount = 6;

// The same white serves the light and the dark theme, because the card paints its own face, which
// does not follow the theme. The opacity runs from 0 to 1.
ui::KitLabel* detailCardText(const QString& text, double size, ui::FontWeight weight, double opacity, QWidget* parent)
{
    const QColor white = QColor::fromRgbF(1, 1, 1, opacity);
    return new ui::KitLabel(text, size, weight, ui::adaptiveColor(white, white), parent);
}

// Mixes channel by channel along a straight line: a fraction of 0 keeps base and 1 gives toward. A
// red of 0.4 moved 0.18 towards white becomes 0.4 + 0.6 * 0.18 = 0.508, and moved 0.55 towards
// black it becomes 0.18. The result is opaque, as the alpha of base is not carried over.
QColor detailShade(const QColor& base, double fraction, const QColor& toward)
{
    return QColor::fromRgbF(base.redF() + (toward.redF() - base.redF()) * fraction,
                            base.greenF() + (toward.greenF() - base.greenF()) * fraction,
                            base.blueF() + (toward.blueF() - base.blueF()) * fraction);
}

// A fact of the bill: label at the leading side, the value (selectable, wrapping up to a few
// lines) at the trailing side.
QWidget* billFactRow(const QString& label, const QString& value, int maxLines, const QString& name, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(T::spacing::block, T::spacing::ml, T::spacing::block, T::spacing::ml);
    h->setSpacing(T::spacing::l);
    h->addWidget(new ui::ThemedLabel(label, T::typeSize::body, ui::FontWeight::regular, T::inkPrimary(),
                                     ui::TextLines::single, row),
                 0, Qt::AlignTop);
    // Spare width is shared one to three between this gap and the value, so a short value keeps
    // its distance from the label and a long one has room to wrap.
    h->addStretch(1);
    auto* v = new ui::ThemedLabel(value, T::typeSize::body, ui::FontWeight::regular, T::inkSecondary(),
                                  maxLines > 1 ? ui::TextLines::wrapped : ui::TextLines::single, row);
    v->setObjectName(name + QStringLiteral("Value"));
    v->setAlignment(Qt::AlignTrailing | Qt::AlignTop);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Five lines at a spacing of 17.5 make 87.5 plus the slack, rounded up so the last line is not
    // shaved. Text beyond the limit is cut off, not scrolled.
    if (maxLines > 1) v->setMaximumHeight(int(std::ceil(maxLines * QFontMetricsF(v->font()).lineSpacing() + T::billDetail::lineSlack)));
    h->addWidget(v, 3);
    return row;
}

}  // namespace

// ---- Card face

BillDetailCard::BillDetailCard(const model::Bill& bill, const model::CreditLine* paymentCard, bool busy,
                               const model::calendar::Clock& clock, QWidget* parent)
    : QWidget(parent)
{
    // The card is a snapshot: it reads the bill here, keeps no link to it and is replaced when the
    // sheet refreshes. A null paymentCard just leaves out the line that names it.
    setObjectName(QStringLiteral("billDetailCard"));
    const auto language = locale::LanguageStore::shared().language();
    const model::bills::BillPeriod period = model::bills::billPeriod(bill, clock);
    // A bill can have matching switched off, and then its name is not looked at. The outcome
    // settles both the icon here and the colours in paintEvent().
    const model::bills::BillBrand* brand = model::bills::BillBrand::isMatchingOff(bill.id) ? nullptr : model::bills::BillBrand::match(bill.name);
    m_hasBrand = brand != nullptr;
    if (brand) m_base = QColor(brand->hex);
    m_status = billsCardStatusText(period.daysLeft, period.paid);
    // A bill due today has daysLeft 0 and is not overdue; at -1 it is. A paid period does not
    // count as overdue however long ago it was due.
    const bool overdue = !period.paid && period.daysLeft < 0;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::billDetail::padding, T::billDetail::padding, T::billDetail::padding, T::billDetail::padding);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setSpacing(T::spacing::l);
    if (brand) {
        top->addWidget(new BillBrandIcon(*brand, 46, this));
    } else {
        // Without a brand the icon and its colour come from the bill's category, as the user's
        // current looks define it.
        const model::categories::AdaptiveHex hex = model::categories::categoryColor(bill.category, app::currentCategoryLooks());
        top->addWidget(new ui::IconTile(model::categories::categoryIcon(model::categories::CategoryKind::expense, bill.category, app::currentCategoryLooks()),
                                        ui::adaptiveHexColor(hex.light, hex.dark), 46, T::iconTile::detailRadius, this));
    }
    auto* names = new QVBoxLayout;
    names->setSpacing(T::textStack::spacing);
    auto* name = detailCardText(bill.name, 18, ui::FontWeight::semibold, 1, this);
    name->setObjectName(QStringLiteral("billDetailName"));
    names->addWidget(name);
    names->addWidget(detailCardText(model::bills::billsCategoryLabel(bill.category, language, app::currentCategoryLooks()), 12.5, ui::FontWeight::regular, 0.72, this));
    top->addLayout(names, 1);
    auto* pill = new ui::StatusPill(m_status, overdue ? T::negative() : ui::adaptiveColor(Qt::white, Qt::white), this);
    pill->setObjectName(QStringLiteral("billDetailStatus"));
    top->addWidget(pill, 0, Qt::AlignTop);
    column->addLayout(top);
    column->addSpacing(T::billDetail::blockSpacing);
    auto* amount = detailCardText(currency::formatMoney(bill.amount), 30, ui::FontWeight::bold, 1, this);
    amount->setObjectName(QStringLiteral("billDetailAmount"));
    column->addWidget(amount);
    column->addSpacing(T::spacing::xxs);
    column->addWidget(detailCardText(localize(u"bills.due") + QStringLiteral(" ") + model::bills::billDueDateText(period.due, language),
                                     13, ui::FontWeight::regular, 0.78, this));
    if (paymentCard) {
        column->addSpacing(T::spacing::xxs);
        column->addWidget(detailCardText(model::displayName(*paymentCard), 12.5, ui::FontWeight::regular, 0.72, this));
    }
    column->addSpacing(T::spacing::block);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(T::spacing::m);
    using Kind = ui::PNCapsuleButtonStyle::Kind;
    // The label names what a click will do, not the present state, and one signal covers both
    // directions. While busy the button is off, so a second toggle cannot be clicked before the
    // first has ended.
    m_pay = new ui::PNCapsuleButton(localize(period.paid ? u"bills.unpay" : u"bills.markPaid"), {Kind::onCard, false, true}, this);
    m_pay->setObjectName(QStringLiteral("billDetailPay"));
    m_pay->setEnabled(!busy);
    m_edit = new ui::PNCapsuleButton(localize(u"common.edit"), {Kind::onCardDim, false, false}, this);
    m_edit->setObjectName(QStringLiteral("billDetailEdit"));
    // The card names this shortcut but does not own it; BillDetailSheet registers it with the same
    // keys, so a change has to be made in both places.
    m_edit->setToolTip(localize(u"common.edit") + QStringLiteral(" (") +
                       QKeySequence(Qt::CTRL | Qt::Key_E).toString(QKeySequence::NativeText) + u')');
    m_edit->setEnabled(!busy);
    actions->addWidget(m_pay, 1);
    actions->addWidget(m_edit);
    column->addLayout(actions);
    connect(m_pay, &QAbstractButton::clicked, this, &BillDetailCard::togglePaidRequested);
    connect(m_edit, &QAbstractButton::clicked, this, &BillDetailCard::editRequested);
}

// The gradient runs from the top left to the bottom right corner. A brand gives a lightened, a
// plain and a darkened stop from its one colour; without a brand the graphite face is used, which
// must supply at least three colours.
void BillDetailCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    QLinearGradient gradient(r.topLeft(), r.bottomRight());
    if (m_hasBrand) {
        gradient.setColorAt(0, detailShade(m_base, 0.18, Qt::white));
        gradient.setColorAt(0.5, m_base);
        gradient.setColorAt(1, detailShade(m_base, 0.55, Qt::black));
    } else {
        const QList<QString>& face = model::cards::cardThemeFace(model::CardTheme::graphite);
        gradient.setColorAt(0, QColor(face[0]));
        gradient.setColorAt(0.5, QColor(face[1]));
        gradient.setColorAt(1, QColor(face[2]));
    }
    p.fillPath(ui::paint::continuousRect(r, T::surfaceCard::largeRadius), gradient);
}

// ---- History texts

QHash<QString, double> billPaidAmounts(const model::Bill& bill, const model::AppData& data)
{
    // The history's own reading of the payment records, on a document holding only this bill.
    model::AppData single = data;
    // Period ids are dates, so two bills due on the same day share one. With the other bills left
    // in, their amounts could land under this bill's periods. data is copied first, so the
    // document itself is untouched.
    single.bills = {bill};
    // Both sources return no rows, so loans add nothing to the records.
    const model::loans::LoanRowSources noLoans{[](const model::Mortgage&) { return QList<model::loans::MortgageMonthlyRow>{}; },
                                        [](const model::Installment&) { return QList<model::loans::InstallmentMonthlyRow>{}; }};
    QHash<QString, double> amounts;
    // Where a period has several records, the first one counts. A period without a record stays
    // out of the table, and the caller chooses the fallback.
    for (const model::bills::BillsHistoryRecord& r : model::bills::billsHistoryRecords(single, false, noLoans, app::currentCategoryLooks()))
        if (!amounts.contains(r.periodId)) amounts.insert(r.periodId, r.amount);
    return amounts;
}

// The id "2025-03-14" splits into 2025, 3 and 14: in 2025 it shows day and month, in another year
// the year as well. left(10) drops whatever follows the date. An id that does not give three
// numbers, such as "2025-03", is returned as it is.
QString billPaidPeriodLabel(const QString& periodId, int currentYear)
{
    QList<int> numbers;
    for (const QString& piece : periodId.left(10).split(u'-', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = piece.toInt(&ok);
        if (ok) numbers.append(v);
    }
    if (numbers.size() != 3) return periodId;
    if (numbers[0] == currentYear) return locale::formatDayMonth(numbers[1], numbers[2]);
    return locale::formatDate(numbers[1], numbers[2], numbers[0]);
}

// Ids are compared as text, which puts the newest first as long as month and day have two digits:
// "2025-10-01" sorts above "2025-09-01", whereas "2025-9-01" would land above both. The sort works
// on a copy, and equal ids are kept. With eight periods the short list holds the newest six; a
// bill without any gives an empty list.
QStringList billPaidHistory(const model::Bill& bill, bool showsAll)
{
    QStringList periods = bill.paidPeriods.value_or(QList<QString>{});
    std::stable_sort(periods.begin(), periods.end(), [](const QString& a, const QString& b) { return a > b; });
    if (!showsAll && periods.size() > kBillHistoryShortCount) periods = periods.mid(0, kBillHistoryShortCount);
    return periods;
}

// ---- Sheet

BillDetailSheet::BillDetailSheet(app::BillActions& bills, app::DocumentView& store, const CardServices* cards,
                                 const QString& billId, BillAction onTogglePaid, BillAction onDelete, QWidget* parent)
    : ui::DetailSheet(localize(u"bills.detailTitle"), {}, parent, 520, 700), m_bills(bills), m_store(store), m_cards(cards),
      m_billId(billId), m_onTogglePaid(std::move(onTogglePaid)), m_onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("billDetailSheet"));
    // m_content stays for the life of the sheet, and refresh() empties and refills its layout.
    m_content = new QWidget(this);
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(T::spacing::block);
    addContent(m_content);
    auto* edit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    connect(edit, &QShortcut::activated, this, &BillDetailSheet::startEditing);
    auto* remove = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), this);
    connect(remove, &QShortcut::activated, this, [this] {
        if (!m_busy) askDelete();
    });
    connect(&m_store, &app::DocumentView::stateChanged, this, &BillDetailSheet::refresh);
    // Set before the first refresh, which closes the sheet when a bill that was there is gone. If
    // the bill is missing from the start, the sheet stays open with a blank space and fills in
    // once a document change brings the bill.
    m_hadBill = bill().has_value();
    refresh();
}

// Returns a copy, so callers can hold it across a wait while the document changes underneath. Null
// means that no document is loaded or that the bill is not in it.
std::optional<model::Bill> BillDetailSheet::bill() const
{
    if (!m_store.state()) return std::nullopt;
    for (const model::Bill& b : m_store.state()->bills)
        if (b.id == m_billId) return b;
    return std::nullopt;
}

void BillDetailSheet::refresh()
{
    const std::optional<model::Bill> current = bill();
    if (m_hadBill && !current) {
        // The bill left the document (deleted here, or by a sync from another device).
        m_hadBill = false;
        // m_hadBill is already false here, so a refresh set off while the dialog closes does not
        // close it a second time.
        done(QDialog::Rejected);
        return;
    }
    m_hadBill = current.has_value();
    auto* layout = static_cast<QVBoxLayout*>(m_content->layout());
    // The old widgets are retired, so the pointers and lists that describe them are reset next;
    // otherwise confirmDelete() could reach a button that is gone, and the history texts would
    // pile up with each refresh.
    ui::retireLayoutItems(layout);
    m_card = nullptr;
    m_delete = nullptr;
    m_historyLabels.clear();
    m_historyAmounts.clear();
    m_hint.clear();
    if (!current) {
        layout->addSpacing(T::billDetail::emptyHistoryHeight);
        return;
    }
    const model::Bill& b = *current;
    const auto language = locale::LanguageStore::shared().language();
    const model::calendar::Clock& clock = m_store.dayClock();
    // This points into the document's state, unlike b, which refers to the local copy. It is used
    // within this refresh and not stored.
    const model::CreditLine* card = model::bills::billPaymentCard(b, m_store.state() ? &*m_store.state() : nullptr);
    const model::bills::BillPeriod period = model::bills::billPeriod(b, clock);

    // A refresh during a running action builds a new card, so m_busy is handed over to keep its
    // buttons off.
    m_card = new BillDetailCard(b, card, m_busy, clock, m_content);
    connect(m_card, &BillDetailCard::togglePaidRequested, this, &BillDetailSheet::togglePaid);
    connect(m_card, &BillDetailCard::editRequested, this, &BillDetailSheet::startEditing);
    layout->addWidget(m_card);

    auto* facts = new ui::EntryGroup(std::nullopt, m_content);
    facts->setObjectName(QStringLiteral("billDetailFacts"));
    facts->addRow(billFactRow(localize(u"mac.repeats"), model::bills::billRecurrenceText(b, language), 2,
                              QStringLiteral("billFactRepeats"), facts));
    if (b.autoDebit)
        facts->addRow(billFactRow(localize(u"bills.autoDebit"), localize(u"bills.on"), 1,
                                  QStringLiteral("billFactAutoDebit"), facts));
    // An empty text is treated like an absent one, so no row appears with a label and nothing
    // beside it.
    if (b.platform && !b.platform->isEmpty())
        facts->addRow(billFactRow(localize(u"bills.platform"), *b.platform, 2, QStringLiteral("billFactPlatform"), facts));
    if (b.notes && !b.notes->isEmpty())
        facts->addRow(billFactRow(localize(u"bills.notes"), *b.notes, 5, QStringLiteral("billFactNotes"), facts));
    layout->addWidget(facts);

    // The hint tells where marking as paid will add an entry, which no longer matters once the
    // period is paid. m_hint was cleared above, so it stays empty in that case.
    if (!period.paid) {
        m_hint = card ? localize(u"bills.markPaidAddsToCard", {{u"name", model::displayName(*card)}})
                      : localize(u"bills.markPaidAddsToTransactions");
        auto* hint = new ui::EntryHint(m_hint, Qt::AlignLeading, m_content);
        hint->setObjectName(QStringLiteral("billDetailHint"));
        layout->addWidget(hint);
    }

    // The full list decides whether the section exists and gives the count on the link; the rows
    // come from shown.
    const QStringList all = billPaidHistory(b, true);
    if (!all.isEmpty()) {
        const QStringList shown = billPaidHistory(b, m_showsAllPaid);
        auto* history = new QWidget(m_content);
        history->setObjectName(QStringLiteral("billDetailHistory"));
        auto* v = new QVBoxLayout(history);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(T::spacing::m);
        QWidget* link = nullptr;
        // The limit is the number billPaidHistory() shortens to. With six periods nothing is left
        // out and there is no link; with seven the link offers all and shows the count 7.
        if (all.size() > 6) {
            auto* showAll = new ui::PNCapsuleButton(
                m_showsAllPaid ? localize(u"mac.assetsShowLess")
                               : localize(u"mac.showAll") + QStringLiteral(" (") + QString::number(all.size()) + u')',
                {ui::PNCapsuleButtonStyle::Kind::secondary, true, false}, history);
            showAll->setObjectName(QStringLiteral("billDetailShowAll"));
            connect(showAll, &QAbstractButton::clicked, this, [this] { setShowsAllPaid(!m_showsAllPaid); });
            link = showAll;
        }
        v->addWidget(new ui::EntrySectionTitle(localize(u"bills.paid"), link, history));
        auto* rows = new ui::EntryGroup(std::nullopt, history);
        const int year = clock.today().year();
        // The document can be dereferenced because the bill was found in it above. A paid period
        // that has no record shows the bill's present amount.
        const QHash<QString, double> amounts = billPaidAmounts(b, *m_store.state());
        for (const QString& id : shown) {
            // m_historyLabels has not yet received this row, so its size is the row's index. Rows
            // 0 to 5 were on screen already and stay still; from row 6 on they open in.
            const bool revealed = m_revealOlderPaid && m_historyLabels.size() >= kBillHistoryShortCount;
            const QString label = billPaidPeriodLabel(id, year);
            m_historyLabels.append(label);
            auto* row = new QWidget(rows);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(T::spacing::block, T::billDetail::historyRowVerticalPadding, T::spacing::block, T::billDetail::historyRowVerticalPadding);
            h->setSpacing(T::spacing::l);
            auto* check = new QLabel(row);
            check->setPixmap(ui::symbolIcon(QStringLiteral("checkmark.circle.fill"), 15,
                                            ui::PaintContext::current(row).color(T::positive()))
                                 .pixmap(19));
            h->addWidget(check);
            h->addWidget(new ui::ThemedLabel(label, T::typeSize::body, ui::FontWeight::regular, T::inkPrimary(),
                                             ui::TextLines::single, row),
                         1);
            if (revealed) ui::revealEntryBlock(row);
            // What the period's payment record holds, so a later change of the amount leaves it.
            const QString amount = currency::formatMoney(amounts.value(id, b.amount));
            m_historyAmounts.append(amount);
            h->addWidget(new ui::ThemedLabel(amount, T::typeSize::body, ui::FontWeight::semibold, T::inkPrimary(),
                                             ui::TextLines::single, row));
            rows->addRow(row);
        }
        v->addWidget(rows);
        layout->addWidget(history);
    }

    m_delete = new ui::EntryDangerButton(localize(u"common.delete"), m_content);
    m_delete->setObjectName(QStringLiteral("billDetailDelete"));
    // The button is made anew with each refresh, so the busy state has to be applied again.
    m_delete->setEnabled(!m_busy);
    connect(m_delete, &QAbstractButton::clicked, this, &BillDetailSheet::askDelete);
    layout->addWidget(m_delete);
}

void BillDetailSheet::setShowsAllPaid(bool shows)
{
    m_showsAllPaid = shows;
    // The older periods open in with the link's ease-out; the list shortens at once.
    m_revealOlderPaid = shows;
    refresh();
    // Cleared straight after the one refresh it is meant for. Otherwise a later document change
    // would play the motion again for rows that are already open.
    m_revealOlderPaid = false;
}

// Marks the sheet busy, redraws it with its buttons off, waits for the callback and redraws it
// once more. The callback gets the bill as it was on the click, and whether the result is paid or
// unpaid is left to it.
QCoro::Task<> BillDetailSheet::togglePaid()
{
    const std::optional<model::Bill> shown = bill();
    if (!shown || !m_onTogglePaid) co_return;
    // The sheet may be closed and deleted during the wait, and this pointer then turns null.
    QPointer<BillDetailSheet> self(this);
    m_busy = true;
    refresh();
    // The copy lives in the coroutine's frame. Called through the member, the callable would be
    // destroyed together with the sheet while its own coroutine might still be reading what it
    // captured.
    BillAction action = m_onTogglePaid;
    co_await action(*shown);
    if (!self) co_return;
    m_busy = false;
    refresh();
}

// The form gets the bill as it is now, not as the card was built. While a form is set in m_form, a
// further click or key press does nothing.
void BillDetailSheet::startEditing()
{
    const std::optional<model::Bill> shown = bill();
    if (!shown || m_form) return;
    m_form = makeBillFormSheet(this, m_bills, m_store, m_cards, shown);
    presentSheet(m_form);
}

void BillDetailSheet::askDelete()
{
    // The delete button and the shortcut both end up here, so the check covers a key press that no
    // disabled button would stop.
    if (m_busy || !bill()) return;
    const auto confirmation = ui::makeDeleteConfirmation(this, localize(u"bills.deleteConfirm"),
                                                          localize(u"bills.deleteMessage"), localize(u"common.delete"));
    QMessageBox* box = confirmation.box;
    QPushButton* remove = confirmation.remove;
    box->setObjectName(QStringLiteral("billDeleteConfirmation"));
    connect(box, &QMessageBox::buttonClicked, this, [this, remove](QAbstractButton* button) {
        // open() does not wait, so the answer arrives through this signal. The button pointer is
        // just compared; any other button leaves the bill alone.
        if (button == static_cast<QAbstractButton*>(remove)) confirmDelete();
    });
    box->open();
}

QCoro::Task<> BillDetailSheet::confirmDelete()
{
    // Looked up again, because the document may have changed while the question was open. If the
    // bill has gone meanwhile there is nothing left to delete.
    const std::optional<model::Bill> current = bill();
    if (!current || !m_onDelete) co_return;
    QPointer<BillDetailSheet> self(this);
    m_busy = true;
    // No refresh follows the change of m_busy here, so the button is switched off directly.
    // m_delete is null when the content was last built without a bill.
    if (m_delete) m_delete->setEnabled(false);
    BillAction action = m_onDelete;
    co_await action(*current);
    // Once the bill leaves the document, refresh() closes the sheet by itself, possibly before the
    // wait ends. The sheet may then be destroyed already, and done() must not be called on it.
    if (!self) co_return;
    done(QDialog::Accepted);
}

QDialog* makeBillDetailSheet(QWidget* parent, app::BillActions& bills, app::DocumentView& store, const CardServices* cards,
                             const QString& billId, BillAction onTogglePaid, BillAction onDelete)
{
    auto* sheet = new BillDetailSheet(bills, store, cards, billId, std::move(onTogglePaid), std::move(onDelete), parent);
    // The sheet frees itself when closed, so a caller that keeps the returned pointer needs a
    // guarded one. Showing the sheet is left to the caller.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    return sheet;
}

}  // namespace pennrook::features::bills

#include "moc_BillDetailSheet.cpp"
