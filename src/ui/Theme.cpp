/*
 * Resolves one light or dark scheme from the appearance preference and the desktop, and turns
 * changes of accent, language, text size and appearance into Theme's signals. A change first
 * settles m_scheme, the palette or the font, and is announced afterwards, so listeners read the
 * new values. The application's own palette and font are left alone until applyToApplication sets
 * m_appliesToApplication. The free functions at the end tie widgets and menu items to the same
 * signals.
 */
#include "ui/Theme.h"

#include "platform/ColorScheme.h"
#include "platform/KeptCaches.h"
#include "ui/KeptScrollBars.h"
#include "ui/Symbols.h"
#include "ui/Typography.h"
#include "locale/AmountDisplayStore.h"
#include "locale/AppAppearance.h"
#include "locale/LanguageStore.h"
#include "locale/SharedStore.h"
#include "locale/TextSizeStore.h"

#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace pennrook::ui {

Theme::Theme(QObject* parent) : QObject(parent)
{
    // Connected first, so that anyone told of a change reads the new revision.
    connect(this, &Theme::changed, this, [this] { ++m_revision; });
    // What was drawn in the look before is never asked for again; it goes before anyone redraws.
    connect(this, &Theme::changed, this, [] { platform::KeptCaches::shared().clear(platform::KeptCache::Follows::look); });
    auto& appearance = locale::AppAppearanceStore::shared();
    auto& desktop = platform::ColorScheme::shared();
    connect(&appearance, &locale::AppAppearanceStore::appearanceChanged, this, &Theme::resolve);
    connect(&desktop, &platform::ColorScheme::schemeChanged, this, &Theme::resolve);
    // The accent is no part of the scheme, so resolve() would return early here; the palette is
    // rebuilt directly instead.
    connect(&AccentStore::shared(), &AccentStore::choiceChanged, this, [this] {
        if (m_appliesToApplication) applyPalette();
        Q_EMIT changed();
    });
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, [this] {
        // The fonts fall back to the new language's script family (see kitFont).
        if (m_appliesToApplication) QApplication::setFont(defaultWindowFont());
        // Metrics go out before the repaint signal, so a widget has asked for new geometry by the
        // time it is told to update.
        Q_EMIT metricsChanged();
        Q_EMIT changed();
    });
    connect(&locale::TextSizeStore::shared(), &locale::TextSizeStore::preferenceChanged, this, [this] {
        if (m_appliesToApplication) QApplication::setFont(defaultWindowFont());
        Q_EMIT metricsChanged();
        Q_EMIT changed();
    });
    // Runs last, with the slots above in place. m_scheme starts as light, so a light result emits
    // nothing, while a dark one takes the revision from 0 to 1.
    resolve();
}

Theme& Theme::shared() { return locale::sharedStore<Theme>(); }

bool Theme::reduceMotion() const
{
    // Either source is enough. Both are read at each call and nothing is kept, so a change counts
    // from the next call on.
    return locale::AmountDisplayStore::shared().reduceMotion() || !platform::ColorScheme::shared().animationsEnabled();
}

void Theme::resolve()
{
    Scheme scheme = Scheme::light;
    switch (locale::AppAppearanceStore::shared().appearance()) {
    case locale::AppAppearance::light: scheme = Scheme::light; break;
    case locale::AppAppearance::dark: scheme = Scheme::dark; break;
    case locale::AppAppearance::system:
        scheme = platform::ColorScheme::shared().prefersDark() ? Scheme::dark : Scheme::light;
        break;
    }
    // Different settings can give the same scheme: going from dark to system on a desktop that
    // prefers dark ends here, with no signal and no repaint.
    if (scheme == m_scheme) return;
    // Must be stored before applyPalette and the signals, because color() resolves each token with
    // m_scheme.
    m_scheme = scheme;
    if (m_appliesToApplication) applyPalette();
    Q_EMIT schemeChanged(scheme);
    Q_EMIT changed();
}

void Theme::applyToApplication()
{
    m_appliesToApplication = true;
    // Fusion draws the plain controls from the palette alone, the same on every desktop (its
    // scroll bars kept as pictures).
    QApplication::setStyle(new KeptScrollBarStyle);
    QApplication::setFont(defaultWindowFont());
    applyPalette();
}

void Theme::applyPalette()
{
    namespace T = DesignTokens;
    const QColor accent = color(AccentStore::shared().color());
    const QColor accentInk = color(AccentStore::shared().ink());
    QPalette p;
    p.setColor(QPalette::Window, color(T::pageBackground()));
    p.setColor(QPalette::WindowText, color(T::inkPrimary()));
    p.setColor(QPalette::Base, color(T::whiteSurface()));
    p.setColor(QPalette::AlternateBase, color(T::insetSurface()));
    p.setColor(QPalette::Text, color(T::inkPrimary()));
    p.setColor(QPalette::PlaceholderText, color(T::inkTertiary()));
    p.setColor(QPalette::Button, color(T::controlFill()));
    p.setColor(QPalette::ButtonText, color(T::inkPrimary()));
    p.setColor(QPalette::BrightText, color(T::negative()));
    p.setColor(QPalette::ToolTipBase, color(T::whiteSurface()));
    p.setColor(QPalette::ToolTipText, color(T::inkPrimary()));
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, accentInk);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::Mid, color(T::divider()));
    p.setColor(QPalette::Dark, color(T::mutedFill()));
    p.setColor(QPalette::Light, color(T::surface()));
    p.setColor(QPalette::Midlight, color(T::chipFill()));
    p.setColor(QPalette::Shadow, color(T::shadowColor()));
    // setColor without a group fills the active, inactive and disabled groups alike, so these
    // disabled inks have to come after the roles above or they would be overwritten.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, color(T::inkTertiary()));
    QApplication::setPalette(p);
}

void followTheme(QWidget* widget)
{
    QPointer<QWidget> guard(widget);
    // The widget is the context object, so the connection ends with it. Each call connects again,
    // so one call per widget is enough.
    QObject::connect(&Theme::shared(), &Theme::changed, widget, [guard] {
        if (guard) guard->update();
    });
    QObject::connect(&Theme::shared(), &Theme::metricsChanged, widget, [guard] {
        if (guard) guard->updateGeometry();
    });
}

void setThemedSymbolIcon(QAction* action, const QString& systemImage, double pointSize, const AdaptiveColor& color)
{
    // Captures everything by value, since it runs again long after this function has returned; the
    // colour is kept unresolved so that each run takes the scheme of that moment.
    const auto draw = [action, systemImage, pointSize, color] {
        action->setIcon(symbolIcon(systemImage, pointSize, Theme::shared().color(color)));
    };
    draw();
    QObject::connect(&Theme::shared(), &Theme::changed, action, draw);
}

}  // namespace pennrook::ui

#include "moc_Theme.cpp"
