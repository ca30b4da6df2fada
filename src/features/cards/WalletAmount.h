#pragma once

#include "model/document/CreditLine.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class QVariantAnimation;

namespace pennrook::ui {
class NumericValueAnimation;
}

namespace pennrook::features {

// Ease-out, 0.18 s: the wallet's amounts rolling to a new value and its selection moving.
const ui::MotionToken& walletEaseOut();

// One amount's text and its roll. Kept by a page's memory, it outlives the views that draw it.
struct WalletAmountState {
    WalletAmountState();
    ~WalletAmountState();
    WalletAmountState(const WalletAmountState&) = delete;
    WalletAmountState& operator=(const WalletAmountState&) = delete;
    ui::NumericValueAnimation* roll;
    bool set = false;
    bool rollable = false;  // a finite amount, not masked
};

// The amounts of a page under keys its views choose ("stats.total", "tile." and a card's id). A
// wallet page builds its body afresh on every change, sometimes twice for one change: the amount of
// a new widget carries on with the text and the roll of the one it replaces.
class WalletAmountMemory {
public:
    explicit WalletAmountMemory(const QWidget* page = nullptr) : m_page(page) {}
    std::shared_ptr<WalletAmountState> state(const QString& key);
    // Whether the page is on screen; amounts of a page that is not change at once.
    std::optional<bool> pageVisible() const;

private:
    QPointer<const QWidget> m_page;
    QHash<QString, std::shared_ptr<WalletAmountState>> m_states;
};
using WalletAmountMemoryRef = std::shared_ptr<WalletAmountMemory>;

// The text of one amount of the wallet pages (`walletAmountText`). A change from one finite amount
// to another rolls its digits, ease-out over 0.18 s; a masked amount, a dash, reduced motion (the
// desktop's setting or the app's preference) or a view that is not on screen show the new text at
// once. The text itself changes at once; only the drawing catches up, and a finished roll leaves
// no timer running.
class WalletAmount : public QObject {
    Q_OBJECT
public:
    // `view` repaints with every frame of a roll. With a memory, `key` names the amount there.
    explicit WalletAmount(QWidget* view, QString key = {}, WalletAmountMemoryRef memory = {});

    void setValue(double value, bool hidden = false, const std::optional<model::CreditLine>& line = std::nullopt);
    // Any text that reads as an amount (a sentence with two amounts in it); `rollable` false shows it at once.
    void setText(const QString& text, bool rollable);
    QString text() const;
    bool isRolling() const;
    // The roll's timeline: tests move it to a given moment instead of waiting.
    QVariantAnimation* timeline() const;

    // Draws the text on one line in `rect`, rolling while a change runs, shrinking to
    // `minimumScale` before it is cut.
    void paint(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& color, Qt::Alignment alignment,
               double minimumScale = 1.0) const;

    static const ui::MotionToken& motion();

private:
    bool onScreen() const;

    QPointer<QWidget> m_view;
    WalletAmountMemoryRef m_memory;
    std::shared_ptr<WalletAmountState> m_state;
};

// A headline amount: bold at a design size that follows the text-size preference, monospaced
// digits, tracking −0.5, one line that shrinks to 60 % before it is cut; never masked.
class WalletAmountFigure : public QWidget {
    Q_OBJECT
public:
    WalletAmountFigure(double size, QString key = {}, WalletAmountMemoryRef memory = {}, QWidget* parent = nullptr);
    void setValue(double value, const std::optional<model::CreditLine>& line = std::nullopt);
    WalletAmount* amount() const { return m_amount; }
    QString text() const { return m_amount->text(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;
    double m_size;
    WalletAmount* m_amount;
};

}  // namespace pennrook::features
