/*
 * Shows the cards of one wallet page: a chip menu picks a line and an inspector displays it, or an
 * empty state appears when there are none. Store changes, focus changes and menu picks all end in
 * refresh, which reads the lines anew and settles which one is chosen. The inspector is kept
 * between refreshes and handed the new line, and registerCardPages ties the three wallet pages to
 * this widget.
 */
#include "features/cards/CardPages.h"

#include "app/AppModel.h"
#include "app/MacAppLock.h"
#include "app/SecureCardDetailsStore.h"
#include "app/SecureCardPasteboard.h"
#include "features/cards/SecureCardDetailsSheet.h"
#include "features/cards/CardInspector.h"
#include "features/shell/ShellKit.h"
#include "model/CreditLineOperations.h"
#include "store/AppDataStore.h"
#include "ui/controls/GlassControls.h"
#include "ui/locale/Localize.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features {

using model::CreditLineType;

namespace {

// Pay-later and kta lines share one page. A line type named in no case here shows up on none of
// the three pages.
bool belongs(const model::CreditLine& line, app::Page page)
{
    switch (page) {
    case app::Page::creditCards: return line.type == CreditLineType::creditCard;
    case app::Page::debitCards: return line.type == CreditLineType::debitCard;
    case app::Page::otherCards: return line.type == CreditLineType::paylater || line.type == CreditLineType::kta;
    default: return false;
    }
}

}  // namespace

CardInspectorPage::CardInspectorPage(app::Page page, app::AppModel& model, store::AppDataStore& store, QWidget* parent)
    : PageScaffold(app::Pages::title(page), model, parent), m_page(page), m_model(model), m_store(store)
{
    setObjectName(QStringLiteral("page.") + app::Pages::rawValue(page));
    m_picker = new ui::ChipMenu(QString(), new QMenu(this), this);
    m_picker->setObjectName(QStringLiteral("linePicker"));
    addTrailing(m_picker);
    // Read before the first refresh, so a card focused before this page was built is still picked;
    // the connection below covers later changes.
    if (model.focusCardID()) m_chosen = *model.focusCardID();
    connect(&store, &store::AppDataStore::stateChanged, this, &CardInspectorPage::refresh);
    connect(&model, &app::AppModel::focusCardIDChanged, this, [this] {
        if (m_model.focusCardID()) choose(*m_model.focusCardID());
    });
    refresh();
}

QList<model::CreditLine> CardInspectorPage::lines() const
{
    QList<model::CreditLine> out;
    // Until the store has a state the list is empty, and refresh shows the empty state.
    if (m_store.state())
        for (const model::CreditLine& l : m_store.state()->creditLines)
            if (belongs(l, m_page)) out.append(l);
    return out;
}

void CardInspectorPage::choose(const QString& lineId)
{
    m_chosen = lineId;
    refresh();
}

void CardInspectorPage::refresh()
{
    // chosen points into this list, so the list has to stay alive and unmodified until refresh
    // returns. Being const, it also hands out first() without detaching.
    const QList<model::CreditLine> all = lines();
    const model::CreditLine* chosen = nullptr;
    for (const model::CreditLine& l : all)
        if (l.id == m_chosen) chosen = &l;
    // An id that is not among the lines, such as that of a deleted card, falls back to the first
    // line.
    if (!chosen && !all.isEmpty()) chosen = &all.first();

    QMenu* menu = m_picker->menu();
    menu->clear();
    for (const model::CreditLine& l : all) {
        QAction* a = menu->addAction(model::displayName(l));
        a->setCheckable(true);
        a->setChecked(chosen && l.id == chosen->id);
        // The id is captured by value because l belongs to a list that ends with this call, while
        // the action stays in the menu.
        connect(a, &QAction::triggered, this, [this, id = l.id] { choose(id); });
    }
    m_picker->setVisible(!all.isEmpty());
    m_picker->setTitle(chosen ? model::displayName(*chosen) : QString());

    if (!chosen) {
        if (m_inspector) m_inspector->deleteLater();
        // Built the first time the page has no lines, then hidden and shown again as lines come
        // and go.
        if (!m_empty) {
            m_empty = new EmptyState(QStringLiteral("creditcard"), locale::localize(u"cards.noCardsYet"),
                                     locale::localize(u"cards.firstCardSubtitle"), this);
            addContent(m_empty, 1);
        }
        m_empty->show();
        return;
    }
    if (m_empty) m_empty->hide();
    // Storing the fallback keeps the choice stable: with lines A and B and nothing chosen, A is
    // stored, and if C later appears ahead of them the page stays on A.
    m_chosen = chosen->id;
    if (m_inspector) {
        // Any store change leads here, so the comparison spares the inspector a reset when its own
        // line is unchanged.
        if (m_inspector->line() != *chosen) m_inspector->setLine(*chosen);
        return;
    }
    CurrencyViewContext context;
    context.model = &m_model;
    context.store = &m_store;
    m_inspector = new CardInspector(context, *chosen, false, this);
    connect(m_inspector, &CardInspector::cardDetailsRequested, this, [this](const model::CreditLine& line) {
        // The stored details open in a window-modal sheet that asks for the owner's confirmation
        // before it reads anything.
        app::MacAppLock& lock = m_model.appLock() ? *m_model.appLock() : app::MacAppLock::shared();
        // open() returns at once, so the sheet is allocated on the heap and WA_DeleteOnClose frees
        // it when it is closed.
        auto* sheet = new SecureCardDetailsSheet(m_model, line, app::SecureCardDetailsStore::shared(), lock,
                                                 app::SecureCardPasteboard::shared(), window());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->open();
    });
    m_inspector->setMinimumHeight(720);
    addContent(m_inspector, 1);
}

void registerCardPages()
{
    // Each factory holds its own copy of page, since it may run long after this loop has ended.
    for (const app::Page page : {app::Page::creditCards, app::Page::debitCards, app::Page::otherCards})
        registerPage(page, [page](app::AppModel& model, store::AppDataStore& store, QWidget* parent) -> QWidget* {
            return new CardInspectorPage(page, model, store, parent);
        });
}

}  // namespace pennrook::features
