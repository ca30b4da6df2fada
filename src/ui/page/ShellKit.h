#pragma once

#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"
#include "ui/Typography.h"
#include "ui/controls/ThemedLabel.h"

#include <QtGui/QIcon>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <functional>

class QVariantAnimation;

namespace pennrook::features {

// The application's icon: a rounded square in the accent colour with a white wallet. Drawn, so it is
// sharp at every size and follows the accent.
void paintAppIcon(QPainter& painter, const QRectF& rect, const ui::PaintContext& ctx);
QIcon appIcon(const ui::PaintContext& ctx);

// Shows `window` in front, ready for typing: restored when it was minimized (a maximized or
// full-screen window stays so), raised and activated.
void bringWindowToFront(QWidget* window);

class AppIconView : public QWidget {
    Q_OBJECT
public:
    explicit AppIconView(double size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// An indeterminate progress spinner (twelve fading spokes).
class ProgressSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSpinner(double size = 28, QWidget* parent = nullptr);
    // Spokes in this colour instead of the secondary ink.
    void setColor(std::optional<QColor> color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double m_size;
    std::optional<QColor> m_color;
    QVariantAnimation* m_turn;
};

// A symbol on a soft tile above a title and a description, centred: what a page or a panel shows
// while it has nothing else to show.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    EmptyState(const QString& systemImage, const QString& title, const QString& description, QWidget* parent = nullptr);
    void setTexts(const QString& title, const QString& description);
    QString title() const;
    QString description() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitTexts();

    ui::ThemedLabel* m_title;
    ui::ThemedLabel* m_description;
};

// A full-size indeterminate progress indicator on the page background.
class ProgressScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProgressScreen(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace pennrook::features
