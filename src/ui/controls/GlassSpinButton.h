#pragma once

#include "ui/controls/GlassControls.h"

namespace pennrook::ui {

class Spin;

// A round glass button whose symbol turns once a second about its centre while it spins (work
// under way, such as a refresh); see Spin for how it comes to rest and for reduced motion.
class GlassSpinButton : public GlassCircleButton {
    Q_OBJECT
public:
    GlassSpinButton(const QString& systemImage, const QString& label, double size, QWidget* parent = nullptr);
    void setSpinning(bool spinning);
    bool isSpinning() const;
    Spin* spin() const { return m_spin; }

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override;

private:
    QString m_systemImage;
    double m_size;
    Spin* m_spin;
};

}  // namespace pennrook::ui
