#pragma once

#include "model/loans/LoanRowPill.h"
#include "ui/DesignTokens.h"
#include "ui/KitPainter.h"

#include "locale/AppLanguage.h"

#include <QtWidgets/QWidget>

#include <optional>

namespace pennrook::features::loans {

// A small label capsule: the text in its colour on a 17 % tint of it, or in the neutral ink on the
// neutral fill when it has no colour of its own.
class LoanPill : public QWidget {
    Q_OBJECT
public:
    explicit LoanPill(const QString& text = {}, std::optional<ui::AdaptiveColor> color = std::nullopt,
                      QWidget* parent = nullptr);
    void setPill(const QString& text, std::optional<ui::AdaptiveColor> color);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Paints a pill of `text` at its natural size with its leading edge at `origin`; returns its width.
    static double paintPill(QPainter& painter, const QPointF& origin, const QString& text,
                            const std::optional<ui::AdaptiveColor>& color, const ui::PaintContext& ctx);
    static QSizeF pillSize(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    std::optional<ui::AdaptiveColor> m_color;
};

// The colour of a schedule row's status pill (model::loans::loanRowPill); none for the neutral look.
std::optional<ui::AdaptiveColor> loanPillColor(model::loans::LoanRowPillLook::Tone tone, const ui::PaintContext& ctx);

// The success green and the danger red of the loans views.
const ui::AdaptiveColor& loanSuccessColor();
const ui::AdaptiveColor& loanDangerColor();

}  // namespace pennrook::features::loans
