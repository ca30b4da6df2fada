#pragma once

#include "ui/Accent.h"
#include "ui/DesignTokens.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QAction;
class QWidget;

namespace pennrook::ui {

// What the kit draws with at this moment: the resolved appearance, the accent and whether motion
// is reduced. The appearance preference decides the scheme; "System" follows the desktop's
// colour-scheme setting as it changes. Views repaint on `changed` (helpers below connect them).
class Theme : public QObject {
    Q_OBJECT
public:
    Theme(QObject* parent = nullptr);
    static Theme& shared();

    Scheme scheme() const { return m_scheme; }
    bool isDark() const { return m_scheme == Scheme::dark; }
    QColor color(const AdaptiveColor& c) const { return c.resolve(m_scheme); }

    // True when either the app's preference or the desktop asks for reduced motion: every
    // animation of the kit then jumps to its end state.
    bool reduceMotion() const;

    // Sets the application's style, palette and default font from the tokens, so that the plain
    // Qt controls (text fields, menus, scroll bars, calendars) match the kit in both appearances.
    // Reapplied on every change once called.
    void applyToApplication();

    // How many times `changed` was told: a view made in one look tells by it whether it still holds.
    qint64 revision() const { return m_revision; }

Q_SIGNALS:
    void schemeChanged(pennrook::ui::Scheme scheme);
    // The scheme, the accent, the text size or the language changed: views repaint.
    void changed();
    // The text size changed: views recompute their size as well.
    void metricsChanged();

private:
    void resolve();
    void applyPalette();

    Scheme m_scheme = Scheme::light;
    bool m_appliesToApplication = false;
    qint64 m_revision = 0;
};

// Makes a widget repaint (and re-measure) whenever the theme changes.
void followTheme(QWidget* widget);

// Gives a menu item the icon of a symbol in `color` as the appearance of the moment resolves it,
// and draws it again whenever the theme changes: an item's icon is a picture and would otherwise
// keep the ink it was made with.
void setThemedSymbolIcon(QAction* action, const QString& systemImage, double pointSize, const AdaptiveColor& color);

}  // namespace pennrook::ui
