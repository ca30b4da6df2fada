/*
 * Shows the document's installment plans as sortable cards with the detail of the selected one, or
 * an invitation to add a plan when there are none. refresh() is the centre: it reads the store,
 * sorts the plans into m_sorted and redraws the menu, cards and detail from that list, and changes
 * of sort, selection, store or language all lead to it. Cards belong to positions and not to
 * plans, so m_cards and m_sorted share one index. Editing and deleting each open a dialog, and
 * neither starts while m_dialog is set. A focus request held by the navigation is taken up when
 * the page is shown.
 */
#include "features/loans/InstallmentsPage.h"

#include "model/document/KeptResultsOwner.h"
#include "model/document/AppData.h"
#include "ui/PlainText.h"
#include "ui/page/HeldChanges.h"
#include "interface/DocumentView.h"
#include "interface/LoanActions.h"
#include "interface/WindowNavigation.h"
#include "features/loans/InstallmentDetail.h"
#include "features/loans/InstallmentFormSheet.h"
#include "features/loans/LoanCard.h"
#include "model/loans/KeptLoanRows.h"
#include "model/loans/LoanTexts.h"
#include "currency/MoneyText.h"
#include "ui/Theme.h"
#include "ui/controls/MenuChoice.h"
#include "ui/layout/KitLayouts.h"
#include "ui/page/AskThenDelete.h"

#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "ui/tokens/Loans.h"

#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::loans {

namespace {

using locale::localize;
using InstallmentSortKind = model::loans::InstallmentSort;

constexpr double kInstallmentSortButtonSize = ui::DesignTokens::loans::installmentSortButtonSize;

}  // namespace

// ---- InstallmentsPage

InstallmentsPage::InstallmentsPage(app::LoanActions& loans, app::WindowNavigation& navigation, app::AppEvents& events,
                                   app::DocumentView& store, const CardServices* cards, QWidget* parent)
    : PageScaffold(localize(u"loans.installment"), navigation, events, parent), m_loans(loans), m_navigation(navigation),
      m_store(store), m_faces(cards),
      m_sortMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("installmentsPage"));
    m_sortMenu->setObjectName(QStringLiteral("installmentSortMenu"));
    // The menu is still empty here; refreshSortMenu() fills it on each refresh.
    m_sortButton = new ui::GlassMenuButton(QStringLiteral("arrow.up.arrow.down"), localize(u"spending.sortByLabel"), m_sortMenu,
                                           kInstallmentSortButtonSize, {1, 1}, this);
    m_sortButton->setObjectName(QStringLiteral("installmentSort"));
    addTrailing(m_sortButton);

    // No plans: an invitation to add one.
    m_emptyView = new QWidget(this);
    m_emptyView->setObjectName(QStringLiteral("installmentsEmpty"));
    m_emptyView->setMinimumHeight(ui::DesignTokens::loans::emptyMinHeight);
    auto* emptyColumn = new QVBoxLayout(m_emptyView);
    emptyColumn->setSpacing(ui::DesignTokens::spacing::block);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(new EmptyState(QStringLiteral("repeat"), localize(u"mac.noInstallments"),
                                          localize(u"mac.addInstallmentPlanFollowWhat"), m_emptyView));
    auto* add = new ui::PNCapsuleButton(localize(u"installments.addInstallment"),
                                        {ui::PNCapsuleButtonStyle::Kind::primary}, m_emptyView);
    add->setObjectName(QStringLiteral("addInstallment"));
    // The button just sets the add form on the navigation; it does not create the sheet itself, as
    // startEditing() does.
    connect(add, &QAbstractButton::clicked, this, [this] { m_navigation.setAddForm(app::AddForm::installment); });
    emptyColumn->addWidget(add, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    addContent(m_emptyView, 1);

    // The cards beside the detail, stacked above it in a narrow window.
    m_listView = new QWidget(this);
    auto* columns = new ui::Columns(ui::DesignTokens::loans::pageRow, m_listView);
    columns->setContentsMargins(0, 0, 0, 0);
    m_cardColumn = new QWidget(m_listView);
    m_cardLayout = new QVBoxLayout(m_cardColumn);
    m_cardLayout->setContentsMargins(0, 0, 0, 0);
    m_cardLayout->setSpacing(ui::DesignTokens::spacing::l);
    // This stretch must stay the last item: it keeps the cards at the top, and refresh() inserts
    // new cards in front of it.
    m_cardLayout->addStretch(1);
    m_detailColumn = new QWidget(m_listView);
    auto* detailLayout = new QVBoxLayout(m_detailColumn);
    // refresh() places the detail through this layout, so the column needs it before the first
    // call.
    detailLayout->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(m_cardColumn);
    columns->addWidget(m_detailColumn);
    addContent(m_listView);

    followWhileShown(this, &store, {&app::DocumentView::stateChanged, &app::DocumentView::fxRevisionChanged},
                     [this] { refresh(); });
    // Card texts and sort names are localized inside refresh(), so a new language needs a full
    // pass.
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, &InstallmentsPage::refresh);
    refresh();
}

// Returns a copy from the list as last sorted, or nothing when the helper finds no index.
std::optional<model::Installment> InstallmentsPage::selectedPlan() const
{
    const auto index = model::loans::selectedInstallmentIndex(m_sorted, m_selectedID);
    return index ? std::optional(m_sorted[*index]) : std::nullopt;
}

// Surplus cards stay in m_cards, hidden. With five cards and three plans this returns the first
// three.
QList<LoanCard*> InstallmentsPage::cards() const { return m_cards.mid(0, m_sorted.size()); }

// isHidden() reports what refresh() set on the view itself, so the answer holds even while the
// page is not on screen; isVisible() would be false then.
bool InstallmentsPage::showsEmptyState() const { return !m_emptyView->isHidden(); }

void InstallmentsPage::setSort(Sort sort)
{
    if (m_sort == sort) return;
    m_sort = sort;
    refresh();
}

void InstallmentsPage::select(const QString& id)
{
    // The id is copied before refresh() runs, because a card click passes a reference into
    // m_sorted, which refresh() replaces. Keeping an id and not an index lets the selection
    // survive a new sort order.
    m_selectedID = id;
    refresh();
}

// Rebuilt from nothing each time, so the check mark follows m_sort and the names follow the
// language.
void InstallmentsPage::refreshSortMenu()
{
    m_sortMenu->clear();
    for (const Sort sort : model::loans::allInstallmentSorts())
        ui::addMenuChoice(m_sortMenu, localize(model::loans::installmentSortLabelKey(sort)), sort == m_sort,
                          [this, sort] { setSort(sort); });
    // The button looks active for any order other than by amount.
    m_sortButton->setActive(m_sort != Sort::amount);
}

void InstallmentsPage::refresh()
{
    const locale::AppLanguage language = locale::LanguageStore::shared().language();
    const auto& document = m_store.state();
    // A store without a document is treated like one without plans, which leads to the empty view.
    const QList<model::Installment> plans = document ? document->installments : QList<model::Installment>{};
    model::loans::KeptLoanRows& kept = m_store.kept().of<model::loans::KeptLoanRows>();
    m_sorted = model::loans::sortedInstallments(
        plans, m_sort, [&](const model::Installment& plan) { return kept.installmentRows(plan, m_store.dayClock()); },
        QLocale());

    const bool empty = m_sorted.isEmpty();
    m_emptyView->setVisible(empty);
    m_listView->setVisible(!empty);
    m_sortButton->setVisible(!empty);
    refreshSortMenu();

    // Must come after sorting, since it is an index into the new order. The same value drives the
    // card highlight and the detail below.
    const auto selected = model::loans::selectedInstallmentIndex(m_sorted, m_selectedID);
    const currency::MoneyDisplay money = currency::MoneyDisplay::current();
    // Cards are kept and refilled: a redraw after a tick changes texts, not widgets.
    while (m_cards.size() < m_sorted.size()) {
        // Runs only for the shortfall: with three cards and five plans it adds two, at positions 3
        // and 4.
        auto* card = new LoanCard(m_cardColumn);
        const qsizetype index = m_cards.size();
        card->setObjectName(QStringLiteral("installmentCard"));
        card->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(card, &QAbstractButton::clicked, this, [this, index] {
            // The card captures its fixed position and looks up the plan when clicked, so after a
            // re-sort it selects the plan it shows at that moment. The bound covers cards beyond
            // the current list.
            if (index < m_sorted.size()) select(m_sorted[index].id);
        });
        connect(card, &QWidget::customContextMenuRequested, this, [this, card, index](const QPoint& at) {
            if (index >= m_sorted.size()) return;
            QMenu* menu = cardMenu(m_sorted[index]);
            // popup() returns at once, so the menu has to outlive this handler; the attribute
            // deletes it when it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(card->mapToGlobal(at));
        });
        m_cardLayout->insertWidget(int(index), card);
        m_cards.append(card);
    }
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        LoanCard* card = m_cards[i];
        // After a drop from five plans to three, cards 3 and 4 are hidden here and reused when the
        // list grows again.
        if (i >= m_sorted.size()) {
            card->hide();
            continue;
        }
        const model::Installment& plan = m_sorted[i];
        const model::CreditLine* line = document ? model::loans::installmentPaymentCard(plan, document->creditLines) : nullptr;
        // The whole content is replaced on each pass, including the selected flag, which is how
        // the previously selected card loses its highlight.
        card->setContent({plan.name, plan.remainingBalance, model::loans::installmentRowSubtitle(plan, line, language, money),
                          model::loans::installmentCardProgress(plan), model::loans::installmentMonthOfText(plan, kept.installmentRows(plan, m_store.dayClock()), language),
                          localize(u"loans.ofTotal", {{u"total", currency::formatMoney(plan.totalAmount, money)}}),
                          selected && *selected == i});
        card->show();
    }

    // The detail keeps its own state while it shows the same plan.
    if (!selected) {
        // deleteLater() keeps the widget alive until control returns to the event loop, in case
        // this refresh was started from one of its own signals. The member is cleared at once so
        // that no later pass uses it.
        if (m_detail) m_detail->deleteLater();
        m_detail = nullptr;
        return;
    }
    const model::Installment& plan = m_sorted[*selected];
    // Compared by id and not by content, so an edited plan updates the existing widget in place.
    if (m_detail && m_detail->installment().id == plan.id) {
        m_detail->setInstallment(plan);
        return;
    }
    if (m_detail) {
        // Hidden right away because the deferred deletion would otherwise leave the old and new
        // detail in the column together for a moment.
        m_detail->hide();
        m_detail->deleteLater();
    }
    m_detail = new InstallmentDetail(m_loans, m_store, plan, m_detailColumn);
    // Just the id is captured. The widget can receive newer data through setInstallment(), so a
    // captured plan could go stale; the handlers look up the current one and do nothing if it is
    // gone.
    const QString id = plan.id;
    connect(m_detail, &InstallmentDetail::editRequested, this, [this, id] {
        for (const auto& p : m_sorted)
            if (p.id == id) return startEditing(p);
    });
    connect(m_detail, &InstallmentDetail::deleteRequested, this, [this, id] {
        for (const auto& p : m_sorted)
            if (p.id == id) return askDelete(p);
    });
    m_detailColumn->layout()->addWidget(m_detail);
}

// Each call builds a new menu, which the caller must dispose of. The actions hold their own copy
// of the plan, so a refresh while the menu is open does not affect them.
QMenu* InstallmentsPage::cardMenu(const model::Installment& plan)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("installmentCardMenu"));
    // A menu reads an ampersand in its text as a shortcut mark, so labels go through
    // withoutMnemonics() first.
    QAction* edit = menu->addAction(ui::withoutMnemonics(localize(u"installments.editInstallment") + QChar(0x2026)));
    edit->setObjectName(QStringLiteral("editInstallment"));
    connect(edit, &QAction::triggered, this, [this, plan] { startEditing(plan); });
    menu->addSeparator();
    QAction* remove = menu->addAction(ui::withoutMnemonics(localize(u"mac.delete3")));
    remove->setObjectName(QStringLiteral("deleteInstallment"));
    connect(remove, &QAction::triggered, this, [this, plan] { askDelete(plan); });
    return menu;
}

// m_editing holds the plan for as long as its sheet is open.
void InstallmentsPage::startEditing(const model::Installment& plan)
{
    if (m_dialog) return;
    m_editing = plan;
    // The sheet's parent is the window and not this page, so its lifetime is not tied to the page.
    auto* sheet = makeInstallmentFormSheet(m_loans, m_store, m_faces, plan, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<InstallmentsPage> self(this);
    // finished is emitted for accepting and rejecting alike, so m_editing is cleared however the
    // sheet ends.
    connect(sheet, &QDialog::finished, this, [self] {
        if (self) self->m_editing.reset();
    });
    m_dialog = sheet;
    sheet->present();
}

void InstallmentsPage::askDelete(const model::Installment& plan)
{
    if (m_dialog) return;
    // The plan is copied because the answer arrives later, when m_sorted may have been replaced.
    // All three callbacks end with m_deleting empty, and clearing it twice does no harm.
    m_deleting = plan;
    m_dialog = askThenDelete(this, window(), QStringLiteral("installmentDeleteConfirmation"),
                             localize(u"loans.deleteInstallmentTitle"), localize(u"loans.deleteInstallmentMessage"),
                             localize(u"bills.delete"),
                             {[this] { confirmDelete(); }, [this] { cancelDelete(); }, [this] { m_deleting.reset(); }});
}
// Takes the plan out of m_deleting before starting, so a second call finds nothing and one
// confirmation leads to one deletion.
void InstallmentsPage::confirmDelete()
{
    if (!m_deleting) return;
    const model::Installment plan = *m_deleting;
    m_deleting.reset();
    runDelete(plan);
}

void InstallmentsPage::cancelDelete() { m_deleting.reset(); }

// The plan is taken by value to last through the wait. No member is used after the await, so
// unlike the form's save coroutines this needs no QPointer check.
QCoro::Task<> InstallmentsPage::runDelete(model::Installment plan)
{
    co_await m_loans.deleteInstallment(std::move(plan));
}

void InstallmentsPage::showEvent(QShowEvent* event)
{
    PageScaffold::showEvent(event);
    consumeFocusRequest();
}

// Selects the plan the navigation asks for and then clears the request, so it is not applied again
// on the next show. An id that matches no plan here is left in place.
void InstallmentsPage::consumeFocusRequest()
{
    const std::optional<QString> focus = m_navigation.focusLoanID();
    if (!focus) return;
    // A mortgage's id stays for the loans page.
    for (const model::Installment& plan : m_sorted) {
        if (plan.id != *focus) continue;
        m_selectedID = plan.id;
        m_navigation.setFocusLoanID(std::nullopt);
        refresh();
        // The loop has to end here: refresh() has just reassigned m_sorted, so `plan` and the
        // iteration over the old list are no longer valid.
        return;
    }
}

}  // namespace pennrook::features::loans

#include "moc_InstallmentsPage.cpp"
