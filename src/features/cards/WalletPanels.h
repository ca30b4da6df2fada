#pragma once

#include "features/cards/WalletAmount.h"
#include "model/document/CreditLine.h"
#include "model/document/CreditLineFigures.h"
#include "model/cards/WalletCardFigures.h"
#include "model/cards/WalletSummary.h"
#include "ui/controls/KitButton.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QMenu;
class QVariantAnimation;

namespace pennrook::features {

// The smaller views of a wallet page: its figures, its notices and its row buttons.

// The eye button that hides the stats: 28 × 28, "eye.slash".
class WalletHideButton : public ui::KitButton {
    Q_OBJECT
public:
    explicit WalletHideButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
};

// A summary's title and amount on one line; the amount rolls when it changes.
class WalletSummaryRow : public QWidget {
    Q_OBJECT
public:
    WalletSummaryRow(const QString& title, double value, QWidget* parent = nullptr, QString key = {},
                     WalletAmountMemoryRef memory = {});
    QString valueText() const { return m_value->text(); }
    WalletAmount* amount() const { return m_value; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    WalletAmount* m_value;
};

// A small tinted capsule label, 22 high.
class WalletPill : public QWidget {
    Q_OBJECT
public:
    WalletPill(const QString& text, const QString& systemImage, const ui::AdaptiveColor& color, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    ui::AdaptiveColor color() const { return m_color; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QString m_systemImage;
    ui::AdaptiveColor m_color;
};

// The colour of the used-share pill.
ui::AdaptiveColor usageColor(model::cards::UsageTone tone, const ui::PaintContext& ctx);

// The stats of a page's lines: what remains with the used share as a pill, the total and used
// rows, the cash row and the currency split. `wide` lays it out as the grid's one-row statistics.
// With a page's memory its amounts roll from what the page showed before.
class WalletStatsTile : public QWidget {
    Q_OBJECT
public:
    WalletStatsTile(model::cards::WalletKind kind, const QList<model::CreditLine>& lines,
                    const model::CreditLineFigures& figures, const QStringList& yours, bool wide,
                    QWidget* parent = nullptr, WalletAmountMemoryRef memory = {});
    const model::cards::WalletSummaryFigures& summary() const { return m_summary; }
    WalletAmountFigure* remainingFigure() const { return m_figure; }
    WalletPill* pill() const { return m_pill; }
    WalletHideButton* hideButton() const { return m_hide; }

Q_SIGNALS:
    void hideRequested();

private:
    model::cards::WalletSummaryFigures m_summary;
    WalletAmountFigure* m_figure = nullptr;
    WalletPill* m_pill = nullptr;
    WalletHideButton* m_hide = nullptr;
};

// The stats tile coming in from the top edge while it fades in, or going back up while it fades out
// (a picture of it: the tile itself is already gone). The height it takes follows the motion, so
// what lies below moves with it. Coming in, the tile stays as an ordinary child once the motion
// ends; going out, the transition removes itself.
class WalletStatsTransition : public QWidget {
    Q_OBJECT
public:
    WalletStatsTransition(QWidget* content, bool entering, QWidget* parent = nullptr);
    // A still picture of the tile as it was drawn last (`QWidget::grab`), to go out with.
    static QWidget* picture(const QPixmap& pixmap);
    bool isEntering() const { return m_entering; }
    QWidget* content() const { return m_content; }
    QVariantAnimation* timeline() const { return m_motion; }
    void start();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return false; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int naturalHeight() const;
    // How much of the tile shows: 0 out of view, 1 in place.
    double shown() const;
    void frame();

    QWidget* m_content;
    bool m_entering;
    QVariantAnimation* m_motion;
};

// The notice of reward cards left idle; a row selects its card.
class DormantCardsBanner : public QWidget {
    Q_OBJECT
public:
    explicit DormantCardsBanner(const QList<model::cards::DormantCardAlert>& alerts, QWidget* parent = nullptr);
    QString title() const { return m_title; }

Q_SIGNALS:
    void selected(const QString& id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};

// The dashed card-shaped button shown while there is no card at all.
class FirstCardPlaceholder : public ui::KitButton {
    Q_OBJECT
public:
    explicit FirstCardPlaceholder(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {400, 252}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    QRectF shapeRect() const override;
    double shapeRadius() const override;
};

// A full-width row on the card surface: a symbol, a title, an optional detail and a trailing symbol.
class WalletRowButton : public ui::KitButton {
    Q_OBJECT
public:
    WalletRowButton(const QString& systemImage, const QString& title, std::optional<QString> detail,
                    const QString& trailingImage, QWidget* parent = nullptr);
    QString title() const { return m_title; }
    QSize sizeHint() const override { return {320, 46}; }
    QSize minimumSizeHint() const override { return {120, 46}; }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override;

private:
    QString m_systemImage;
    QString m_title;
    std::optional<QString> m_detail;
    QString m_trailingImage;
};

// A glass circle that opens a menu, with an accent dot at its corner while marked.
class WalletGlassMenu : public ui::KitButton {
    Q_OBJECT
public:
    WalletGlassMenu(const QString& systemImage, const QString& label, QMenu* menu, QWidget* parent = nullptr);
    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }
    QMenu* menu() const { return m_menu; }
    QSize sizeHint() const override { return {34, 34}; }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    QString m_systemImage;
    QPointer<QMenu> m_menu;
    bool m_marked = false;
};

}  // namespace pennrook::features
