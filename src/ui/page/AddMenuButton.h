#pragma once

#include "interface/Page.h"
#include "ui/controls/GlassControls.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class QAction;
class QMenu;

namespace pennrook::app {
class AppEvents;
class WindowNavigation;
}

namespace pennrook::features {

// The round plus button at the trailing end of every page's toolbar: the eight things a user can
// create, the one that fits the page first. Choosing one only sets a request on the model; the
// main window presents the sheet.
class AddMenuButton : public ui::GlassCircleButton {
    Q_OBJECT
public:
    enum class Item { transaction, capture, card, bill, asset, goal, mortgage, installment };

    static const QList<Item>& allItems();
    static const QList<QList<Item>>& groups();
    static Item primaryItem(app::Page page);
    // The menu's entries for a page in order; none stands for a divider.
    static QList<std::optional<Item>> entries(app::Page page);
    static QString titleKey(Item item);
    static QString symbol(Item item);
    static void perform(Item item, app::WindowNavigation& navigation);

    AddMenuButton(app::WindowNavigation& navigation, app::AppEvents& events, QWidget* parent = nullptr);
    // The menu as it reads now (rebuilt on every page change while the button is shown, when it
    // is shown after one, and before it opens).
    QMenu* menu() const { return m_menu; }
    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A page change or a new language: the button of a page not shown (one made ahead, waiting)
    // rebuilds only once it is shown.
    void rebuildWhenShown();

    app::WindowNavigation& m_navigation;
    QMenu* m_menu;
    bool m_stale = false;
};

}  // namespace pennrook::features
