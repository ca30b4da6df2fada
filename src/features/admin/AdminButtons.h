#pragma once

#include "interface/Sections.h"

#include <QCoro/QCoroTask>
#include "ui/controls/GlassControls.h"
#include "ui/controls/KitButton.h"

namespace pennrook::app {
class AdminConsoleAccess;
}

namespace pennrook::features::admin {

// The console's small actions. A disabled one takes no clicks and is drawn dimmed.

// A text link in the accent colour with a trailing chevron.
class AdminLinkButton : public ui::KitButton {
    Q_OBJECT
public:
    explicit AdminLinkButton(const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override { return 4; }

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
    QSize sizeHint() const override { return {26, 26}; }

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
