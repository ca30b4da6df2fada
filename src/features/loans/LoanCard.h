#pragma once

#include "ui/controls/KitButton.h"

namespace pennrook::ui {
class Motion;
class NumericValueAnimation;
}

namespace pennrook::features::loans {

// One selectable card of a loans list: the name and the amount left, a detail line, a progress bar
// and a footer line. Stateless: the list gives it every text and figure; a click anywhere on the
// card reports `clicked`. A selected card carries an accent border inside its edge, so selecting
// moves nothing; the border springs in on the card chosen and out of the one left.
class LoanCard : public ui::KitButton {
    Q_OBJECT
public:
    struct Content {
        QString title;
        double amount = 0;  // base currency
        QString detail;
        double progress = 0;  // any value; the bar clamps it
        QString footerLeading;
        QString footerTrailing;
        bool isSelected = false;
        bool operator==(const Content&) const = default;
    };

    explicit LoanCard(QWidget* parent = nullptr);
    void setContent(const Content& content);
    const Content& content() const { return m_content; }
    QString amountText() const;
    // The accent border coming in or going out after a change of the selection.
    ui::Motion* selectionMotion() const { return m_selection; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;
    double shapeRadius() const override;

private:
    Content m_content;
    ui::NumericValueAnimation* m_amount;
    ui::NumericValueAnimation* m_footer;
    ui::Motion* m_selection;
};

}  // namespace pennrook::features::loans
