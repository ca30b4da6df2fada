#pragma once

#include "ui/controls/KitButton.h"

#include <QtCore/QString>

class QMenu;

namespace pennrook::app {
class AdminCurrencyAccess;
}

namespace pennrook::features::admin {

// The toolbar capsule that switches the console's amounts between rupiah and US dollars: the code
// of the currency shown as its title, a menu with the two choices and, while dollars are shown, the
// rate in use and a way to fetch a fresh one. It keeps nothing of its own: everything is the
// currency store's.
class AdminCurrencyMenu : public ui::KitButton {
    Q_OBJECT
public:
    // `fixture` (the console's sample data) changes nothing in what the menu shows or does.
    AdminCurrencyMenu(app::AdminCurrencyAccess& currencies, bool fixture = false, QWidget* parent = nullptr);

    QString title() const;
    // The menu as it opens now (built afresh each time).
    QMenu* buildMenu(QWidget* parent);
    // "1 USD = 16,250 IDR · 2025-01-31 · Last available rate", or why there is no rate.
    static QString rateLine(const app::AdminCurrencyAccess& currencies);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    void follow();

    app::AdminCurrencyAccess& m_currencies;
};

}  // namespace pennrook::features::admin
