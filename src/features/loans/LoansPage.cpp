/*
 * Shows the document's mortgages and keeps the view in step with it. The document is the source of
 * truth: the page stores just the picked id, and mortgages() and selected() read the list anew at
 * each call. A change of the document or currency, or a new pick, ends in refresh(), which refills
 * the existing cards and detail pane rather than building them again. buildFrame must run before
 * the first refresh, since refresh fills the widgets it creates. Edits, deletions and menus work
 * on a copy of the mortgage or look it up when clicked, because the list can change in between.
 */
#include "features/loans/LoansPage.h"

#include "ui/PlainText.h"
#include "ui/page/HeldChanges.h"
#include "interface/DocumentView.h"
#include "interface/LoanActions.h"
#include "interface/WindowNavigation.h"
#include "currency/MoneyText.h"
#include "features/loans/MortgageDetail.h"
#include "features/loans/LoanCard.h"
#include "features/loans/MortgageFormSheet.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/loans/LoanTexts.h"
#include "model/loans/MortgageDetailFigures.h"
#include "model/document/AppData.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/GlassControls.h"
#include "ui/layout/KitLayouts.h"
#include "ui/page/CurrencyViewContext.h"
#include "ui/page/ShellKit.h"
#include "ui/tokens/Loans.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::loans {

using locale::localize;
namespace Figures = model::loans;

MortgageDetail* LoansPage::detail() const { return m_detail; }

LoansPage::LoansPage(app::LoanActions& loans, app::WindowNavigation& navigation, app::AppEvents& events,
                     app::DocumentView& store, const CardServices* cards, QWidget* parent)
    : PageScaffold(localize(u"loans.mortgage"), navigation, events, parent), m_loans(loans), m_navigation(navigation),
      m_store(store), m_faces(cards)
{
    setObjectName(QStringLiteral("loansPage"));
    m_body = new QWidget(this);
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    addContent(m_body, 1);
    buildFrame();
    // The document among them: the page refreshes once for each change of it.
    CurrencyViewContext inputs;
    inputs.store = &store;
    followCurrencyInputs(this, inputs, [this] { refresh(); });
    // The first fill is made here, so the page has content without waiting for a change.
    refresh();
}

QList<model::Mortgage> LoansPage::mortgages() const
{
    const auto& doc = m_store.state();
    // Before a document is loaded the page behaves as if it held no mortgages.
    return doc ? doc->mortgages : QList<model::Mortgage>{};
}

std::optional<model::Mortgage> LoansPage::selected() const
{
    const QList<model::Mortgage> list = mortgages();
    if (list.isEmpty()) return std::nullopt;
    if (m_selectedID)
        for (const model::Mortgage& m : list)
            if (m.id == *m_selectedID) return m;
    // A picked id that is no longer in the list falls back to the first mortgage but is not
    // cleared, so the pick applies again if that mortgage returns.
    return list.first();
}

// m_cards does not shrink: after going from three mortgages to two it still holds three cards, the
// last one hidden. Cutting it to the number of mortgages leaves out the hidden ones.
QList<LoanCard*> LoansPage::cards() const { return m_cards.mid(0, mortgages().size()); }

QDialog* LoansPage::editSheet() const { return m_editSheet; }
QMessageBox* LoansPage::deleteConfirmation() const { return m_deleteConfirmation; }

void LoansPage::select(const QString& id)
{
    m_selectedID = id;
    refresh();
}

void LoansPage::edit(const model::Mortgage& mortgage)
{
    // Closing the earlier sheet first keeps at most one open. Sheets delete themselves on close,
    // and the QPointer then turns null, so no stale pointer is left to test here.
    if (m_editSheet) m_editSheet->close();
    auto* sheet = new MortgageFormSheet(m_loans, m_store, m_faces, mortgage, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    m_editSheet = sheet;
    sheet->show();
}

void LoansPage::askToDelete(const model::Mortgage& mortgage)
{
    if (m_deleteConfirmation) m_deleteConfirmation->close();
    const ui::DeleteConfirmation ask = ui::makeDeleteConfirmation(this, localize(u"loans.deleteMortgageTitle"),
                                                                  localize(u"loans.deleteMortgageMessage"), localize(u"bills.delete"));
    m_deleteConfirmation = ask.box;
    // The page follows the document: when the mortgage leaves it, the first one is shown.
    connect(ask.remove, &QPushButton::clicked, this, [this, mortgage] { (void)m_loans.deleteMortgage(mortgage); });
    ask.box->open();
}

void LoansPage::showEvent(QShowEvent* event)
{
    PageScaffold::showEvent(event);
    applyFocus();
}

void LoansPage::applyFocus()
{
    const std::optional<QString>& focus = m_navigation.focusLoanID();
    if (!focus) return;
    for (const model::Mortgage& m : mortgages())
        if (m.id == *focus) {
            // focus refers to the optional inside the navigation, which the next line empties, so
            // the id is copied first. The request is cleared before selecting so that showing the
            // page again does not repeat it. With no match, or no document yet, it stays in place.
            const QString id = *focus;
            m_navigation.setFocusLoanID(std::nullopt);
            select(id);
            return;
        }
    // Not a mortgage: the installments page takes the request.
}

void LoansPage::showCardMenu(LoanCard* card, qsizetype index, const QPoint& at)
{
    const QList<model::Mortgage> list = mortgages();
    // The index was bound when the card was made, so it can lie past the end of a list that has
    // since become shorter.
    if (index >= list.size()) return;
    // The menu stays open while the document may change, so its actions keep this copy instead of
    // looking up the index again, which could then name another mortgage.
    const model::Mortgage m = list[index];
    auto* menu = new QMenu(card);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(ui::withoutMnemonics(localize(u"loans.editMortgage") + QChar(0x2026))), &QAction::triggered, this, [this, m] { edit(m); });
    menu->addSeparator();
    connect(menu->addAction(ui::withoutMnemonics(localize(u"mac.delete3"))), &QAction::triggered, this, [this, m] { askToDelete(m); });
    menu->popup(card->mapToGlobal(at));
}

void LoansPage::buildFrame()
{
    auto* layout = static_cast<QVBoxLayout*>(m_body->layout());
    m_empty = new QWidget(m_body);
    auto* column = new QVBoxLayout(m_empty);
    column->setContentsMargins(0, 0, 0, 0);
    m_empty->setMinimumHeight(ui::DesignTokens::loans::emptyMinHeight);
    column->addStretch(1);
    auto* empty = new EmptyState(QStringLiteral("house"), localize(u"mac.noMortgages"), localize(u"mac.addMortgageFollowItsBalance"),
                                 m_empty);
    empty->setObjectName(QStringLiteral("noMortgages"));
    column->addWidget(empty);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* add = new ui::PNCapsuleButton(localize(u"loans.addMortgage"), {ui::PNCapsuleButtonStyle::Kind::primary}, m_empty);
    add->setObjectName(QStringLiteral("addMortgage"));
    connect(add, &QAbstractButton::clicked, this, [this] { m_navigation.setAddForm(app::AddForm::mortgage); });
    row->addWidget(add);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    layout->addWidget(m_empty);

    m_columns = new QWidget(m_body);
    auto* columns = new ui::Columns(ui::DesignTokens::loans::pageRow, m_columns);
    columns->setContentsMargins(0, 0, 0, 0);
    m_cardColumn = new QWidget(m_columns);
    auto* stack = new QVBoxLayout(m_cardColumn);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(ui::DesignTokens::spacing::l);
    // This stretch stays last and pushes the cards to the top: refresh inserts each card at its
    // own index, in front of it.
    stack->addStretch(1);
    columns->addWidget(m_cardColumn);
    m_detailSlot = new QWidget(m_columns);
    auto* slot = new QVBoxLayout(m_detailSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(m_detailSlot);
    layout->addWidget(m_columns);
}

void LoansPage::refresh()
{
    const QList<model::Mortgage> list = mortgages();
    const auto current = selected();
    // The invitation and the columns are exclusive: exactly one of them is set visible.
    m_empty->setVisible(list.isEmpty());
    m_columns->setVisible(!list.isEmpty());

    auto* stack = static_cast<QVBoxLayout*>(m_cardColumn->layout());
    while (m_cards.size() < list.size()) {
        auto* card = new LoanCard(m_cardColumn);
        // A card is tied to its place in the list and not to an id, because refilling can give it
        // another mortgage. The click therefore looks up what stands at that place now: if the
        // first of three is deleted, card 0 selects the former second.
        const qsizetype index = m_cards.size();
        card->setObjectName(QStringLiteral("mortgageCard"));
        card->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(card, &QAbstractButton::clicked, this, [this, index] {
            const QList<model::Mortgage> now = mortgages();
            if (index < now.size()) select(now[index].id);
        });
        connect(card, &QWidget::customContextMenuRequested, this,
                [this, card, index](const QPoint& at) { showCardMenu(card, index, at); });
        stack->insertWidget(int(index), card);
        m_cards.append(card);
    }
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    const currency::MoneyDisplay money = currency::MoneyDisplay::current();
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        LoanCard* card = m_cards[i];
        // Spare cards are hidden and kept for when the list grows again; the show() below brings
        // them back.
        if (i >= list.size()) {
            card->hide();
            continue;
        }
        const model::Mortgage& m = list[i];
        card->setContent({m.propertyName, m.remainingBalance, model::loans::mortgageRowSubtitle(m, language, money, m_store.dayClock()),
                          Figures::mortgageCardProgress(m),
                          localize(u"mac.loansPercentPaid", {{u"percent", QString::number(Figures::mortgageCardPercentPaid(m))}}),
                          localize(u"loans.ofTotal", {{u"total", currency::formatMoney(m.originalLoan, money)}}),
                          current && current->id == m.id});
        card->show();
    }

    if (!current) {
        // Deleting empties the QPointer, so the next mortgage to appear gets a new pane. If there
        // was no pane, this deletes null, which does nothing.
        delete m_detail.data();
        return;
    }
    // The pane keeps its view state while it shows the same mortgage; another one starts afresh.
    if (m_detail) {
        m_detail->setMortgage(*current);
        return;
    }
    m_detail = new MortgageDetail(m_loans, m_store, *current, m_detailSlot);
    // The pane is asked for its mortgage at the time of the request, since setMortgage may have
    // replaced the one it was created with.
    connect(m_detail, &MortgageDetail::editRequested, this, [this] { edit(m_detail->mortgage()); });
    connect(m_detail, &MortgageDetail::deleteRequested, this, [this] { askToDelete(m_detail->mortgage()); });
    m_detailSlot->layout()->addWidget(m_detail);
}

}  // namespace pennrook::features::loans

#include "moc_LoansPage.cpp"
