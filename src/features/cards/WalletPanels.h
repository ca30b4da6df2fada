#pragma once

#include "model/CreditLine.h"
#include "model/CreditLineFigures.h"
#include "model/cards/WalletCardFigures.h"
#include "model/cards/WalletSummary.h"
#include "ui/controls/KitButton.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QMenu;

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

// A summary's title and amount on one line.
class WalletSummaryRow : public QWidget {
    Q_OBJECT
public:
    WalletSummaryRow(const QString& title, double value, QWidget* parent = nullptr);
    QString valueText() const { return m_value; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_value;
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
ui::AdaptiveColor usageColor(model::wallet::UsageTone tone, const ui::PaintContext& ctx);

// The stats of a page's lines: what remains with the used share as a pill, the total and used
// rows, the cash row and the currency split. `wide` lays it out as the grid's one-row statistics.
class WalletStatsTile : public QWidget {
    Q_OBJECT
public:
    WalletStatsTile(model::wallet::WalletKind kind, const QList<model::CreditLine>& lines,
                    const model::CreditLineFigures& figures, const QStringList& yours, bool wide,
                    QWidget* parent = nullptr);
    const model::wallet::WalletSummaryFigures& summary() const { return m_summary; }
    WalletPill* pill() const { return m_pill; }
    WalletHideButton* hideButton() const { return m_hide; }

Q_SIGNALS:
    void hideRequested();

private:
    model::wallet::WalletSummaryFigures m_summary;
    WalletPill* m_pill = nullptr;
    WalletHideButton* m_hide = nullptr;
};

// The notice of reward cards left idle; a row selects its card.
class DormantCardsBanner : public QWidget {
    Q_OBJECT
public:
    explicit DormantCardsBanner(const QList<model::wallet::DormantCardAlert>& alerts, QWidget* parent = nullptr);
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
    double shapeRadius() const override { return 18; }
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
    double shapeRadius() const override { return 20; }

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
