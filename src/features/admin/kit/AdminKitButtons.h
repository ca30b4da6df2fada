#pragma once

#include "interface/AdminPage.h"

#include <QCoro/QCoroTask>
#include "ui/controls/GlassControls.h"
#include "ui/controls/KitButton.h"

#include <QtGui/QColor>
#include <QtGui/QFont>

#include <functional>

namespace pennrook::app {
class AdminConsoleAccess;
}

namespace pennrook::features::admin {

// A chip's face, the one drawing of the console's chips (the chip buttons, the charts' legend
// chips): a capsule over the whole rectangle in `fill`; from the leading edge, `padding` in, a
// mark's box `markWidth` wide and as high as the chip, then `gap`, then the title on one line
// (mirrored right to left). `paintMark` draws the mark into its box; without a mark there is no
// box and no gap.
struct AdminChipFace {
    QColor fill;
    double padding = 0;
    double markWidth = 0;
    double gap = 0;
    QString title;
    QFont font;
    QColor ink;
};
void paintAdminChip(QPainter& painter, const QRectF& rect, const AdminChipFace& face, const ui::PaintContext& ctx,
                    const std::function<void(const QRectF& markBox)>& paintMark = {});
// Where the mark's box of such a chip stands.
QRectF adminChipMarkBox(const QRectF& rect, const AdminChipFace& face, Qt::LayoutDirection direction);

// The console's small actions. A disabled one takes no clicks and is drawn dimmed.

// A text link in the accent colour with a trailing chevron.
class AdminLinkButton : public ui::KitButton {
    Q_OBJECT
public:
    explicit AdminLinkButton(const QString& title, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const { return m_title; }
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override;

private:
    QString m_title;
};

// A small grey capsule with an optional symbol and a one-line title; it grows with its title.
class AdminChipButton : public ui::KitButton {
    Q_OBJECT
public:
    AdminChipButton(const QString& title, const QString& systemImage = {}, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const { return m_title; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    QString m_title;
    QString m_systemImage;
};

// A small grey circle with one symbol; its tooltip is `help`, else the label.
class AdminChipIconButton : public ui::KitButton {
    Q_OBJECT
public:
    AdminChipIconButton(const QString& systemImage, const QString& label, const QString& help = {},
                        QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    QString m_systemImage;
};

// A larger capsule on glass with a symbol and a title.
class AdminToolbarButton : public ui::KitButton {
    Q_OBJECT
public:
    AdminToolbarButton(const QString& title, const QString& systemImage, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    QString m_title;
    QString m_systemImage;
};

// The round refresh button of every console page: a press reloads all the page shows, fresh or
// not. Unavailable and half transparent while the store refreshes, for whatever reason.
class AdminRefreshButton : public ui::GlassCircleButton {
    Q_OBJECT
public:
    AdminRefreshButton(app::AdminConsoleAccess& console, app::AdminPage page, QWidget* parent = nullptr);

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    QCoro::Task<> reloadThenQuote();

    app::AdminConsoleAccess& m_console;
    app::AdminPage m_page;
};

}  // namespace pennrook::features::admin
