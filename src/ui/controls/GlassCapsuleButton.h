#pragma once

#include "ui/controls/KitButton.h"

namespace pennrook::ui {

// A button standing on its own glass capsule (34 high): an optional leading symbol and a title in
// the primary ink, semibold, on one line.
class GlassCapsuleButton : public KitButton {
    Q_OBJECT
public:
    explicit GlassCapsuleButton(const QString& title = {}, const QString& systemImage = {}, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    void setSystemImage(const QString& systemImage);
    QString title() const { return text(); }
    QString systemImage() const { return m_systemImage; }
    QSize sizeHint() const override;

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;

private:
    QString m_systemImage;
};

}  // namespace pennrook::ui
