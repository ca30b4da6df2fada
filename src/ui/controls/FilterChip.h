#pragma once

#include "ui/controls/KitButton.h"

#include <optional>

namespace pennrook::ui {

// A filter in force, shown as its text and a small cross tinted in the filter's colour on a faint
// capsule of the same colour; a click clears the filter. Without a colour of its own it takes the
// accent of the moment.
class FilterChip : public KitButton {
    Q_OBJECT
public:
    explicit FilterChip(const QString& title = {}, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const { return text(); }
    void setTint(std::optional<AdaptiveColor> tint);
    const std::optional<AdaptiveColor>& tint() const { return m_tint; }
    // The colour of the text and the cross in a context (the fill is this colour, faint).
    QColor tintColor(const PaintContext& ctx) const;
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;

private:
    std::optional<AdaptiveColor> m_tint;
};

}  // namespace pennrook::ui
