#include "ui/page/AddMenuButton.h"

#include "interface/AppEvents.h"
#include "interface/WindowNavigation.h"
#include "ui/PlainText.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include <QtWidgets/QMenu>

namespace pennrook::features {

using app::Page;
using Item = AddMenuButton::Item;

const QList<Item>& AddMenuButton::allItems()
{
    static const QList<Item> items{Item::transaction, Item::capture, Item::card,     Item::bill,
                                   Item::asset,       Item::goal,    Item::mortgage, Item::installment};
    return items;
}

const QList<QList<Item>>& AddMenuButton::groups()
{
    static const QList<QList<Item>> groups{{Item::transaction, Item::capture},
                                           {Item::card, Item::bill, Item::asset, Item::goal},
                                           {Item::mortgage, Item::installment}};
    return groups;
}

Item AddMenuButton::primaryItem(Page page)
{
    switch (page) {
    case Page::creditCards:
    case Page::debitCards:
    case Page::otherCards:
    case Page::rewards: return Item::card;
    case Page::transactions:
    case Page::budget:
    case Page::statistics: return Item::transaction;
    case Page::bills: return Item::bill;
    case Page::loans: return Item::mortgage;
    case Page::installments: return Item::installment;
    case Page::assets:
    case Page::portfolio:
    case Page::netWorth: return Item::asset;
    case Page::goals: return Item::goal;
    case Page::captureInbox: return Item::capture;
    }
    return Item::transaction;
}

QList<std::optional<Item>> AddMenuButton::entries(Page page)
{
    const Item primary = primaryItem(page);
    QList<std::optional<Item>> out{primary, std::nullopt};
    bool first = true;
    for (const QList<Item>& group : groups()) {
        if (!first) out.append(std::nullopt);
        first = false;
        for (const Item item : group)
            if (item != primary) out.append(item);
    }
    return out;
}

QString AddMenuButton::titleKey(Item item)
{
    switch (item) {
    case Item::transaction: return QStringLiteral("spending.addEntry");
    case Item::capture: return QStringLiteral("mac.logFromMessageReceipt");
    case Item::card: return QStringLiteral("cards.addCard");
    case Item::bill: return QStringLiteral("bills.addBill");
    case Item::asset: return QStringLiteral("assets.addAsset");
    case Item::goal: return QStringLiteral("mac.newGoal");
    case Item::mortgage: return QStringLiteral("loans.addMortgage");
    case Item::installment: return QStringLiteral("installments.addInstallment");
    }
    return {};
}

QString AddMenuButton::symbol(Item item)
{
    switch (item) {
    case Item::transaction: return QStringLiteral("arrow.up.arrow.down");
    case Item::capture: return QStringLiteral("doc.text.viewfinder");
    case Item::card: return QStringLiteral("creditcard");
    case Item::bill: return QStringLiteral("calendar.badge.clock");
    case Item::asset: return QStringLiteral("briefcase");
    case Item::goal: return QStringLiteral("target");
    case Item::mortgage: return QStringLiteral("house");
    case Item::installment: return QStringLiteral("repeat");
    }
    return {};
}

void AddMenuButton::perform(Item item, app::WindowNavigation& model)
{
    switch (item) {
    case Item::transaction: model.setShowAddTransaction(true); break;
    case Item::capture: model.setCapture(app::CaptureRequest{}); break;
    case Item::card: model.setAddForm(app::AddForm::card); break;
    case Item::bill: model.setAddForm(app::AddForm::bill); break;
    case Item::asset: model.setAddForm(app::AddForm::asset); break;
    case Item::goal: model.setAddForm(app::AddForm::goal); break;
    case Item::mortgage: model.setAddForm(app::AddForm::mortgage); break;
    case Item::installment: model.setAddForm(app::AddForm::installment); break;
    }
}

AddMenuButton::AddMenuButton(app::WindowNavigation& navigation, app::AppEvents& events, QWidget* parent)
    : ui::GlassCircleButton(QStringLiteral("plus"), locale::localize(u"nav.add"), 34, parent),
      m_navigation(navigation),
      m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("addMenuButton"));
    rebuild();
    connect(&events, &app::AppEvents::pageChanged, this, &AddMenuButton::rebuildWhenShown);
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, &AddMenuButton::rebuildWhenShown);
    connect(this, &QAbstractButton::clicked, this, [this] {
        rebuild();
        ui::popUpMenuBelow(m_menu, this);
    });
}

void AddMenuButton::rebuildWhenShown()
{
    if (isVisible())
        rebuild();
    else
        m_stale = true;
}

void AddMenuButton::showEvent(QShowEvent* event)
{
    ui::GlassCircleButton::showEvent(event);
    if (m_stale) rebuild();
}

void AddMenuButton::rebuild()
{
    m_stale = false;
    setLabel(locale::localize(u"nav.add"));
    m_menu->clear();
    const QColor ink = ui::Theme::shared().color(ui::DesignTokens::inkPrimary());
    for (const std::optional<Item>& entry : entries(m_navigation.page())) {
        if (!entry) {
            m_menu->addSeparator();
            continue;
        }
        const Item item = *entry;
        QAction* action = m_menu->addAction(ui::symbolIcon(symbol(item), 14, ink),
                                            ui::withoutMnemonics(locale::localize(titleKey(item))));
        action->setObjectName(QStringLiteral("addMenu.") + titleKey(item));
        // Shown in the menu; the File menu's item owns the key itself.
        if (item == Item::transaction) {
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        connect(action, &QAction::triggered, this, [this, item] { perform(item, m_navigation); });
    }
}

}  // namespace pennrook::features

#include "moc_AddMenuButton.cpp"
