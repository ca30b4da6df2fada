#pragma once

#include "locale/PreferenceKeys.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>
#include <span>

namespace pennrook::locale {

// How large text is drawn; cases in display order.
enum class TextSizePreference { small, standard, large, larger };

QString rawValue(TextSizePreference preference);
// Exact, case-sensitive match of a raw value.
std::optional<TextSizePreference> textSizeFromRawValue(QStringView raw);
std::span<const TextSizePreference> allTextSizes();
double scaleFactor(TextSizePreference preference);
// The localised name of the size, for the appearance settings.
QString title(TextSizePreference preference);
// A design size in points scaled by a preference: unchanged at the standard size, else rounded to
// the half-point grid (halves away from zero).
double scaledSize(double points, TextSizePreference preference);

// The text-size preference, kept under "mac.textSize".
class TextSizeStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(pennrook::locale::TextSizePreference preference READ preference WRITE setPreference NOTIFY preferenceChanged)
public:
    explicit TextSizeStore(platform::UserDefaults* defaults = nullptr, QObject* parent = nullptr);

    static TextSizeStore& shared();

    TextSizePreference preference() const { return m_preference; }
    // Written on every assignment; `preferenceChanged` only on a real change.
    void setPreference(TextSizePreference preference);

    // Every font size of the interface passes through here.
    double scaled(double points) const { return scaledSize(points, m_preference); }

Q_SIGNALS:
    void preferenceChanged(pennrook::locale::TextSizePreference preference);

private:
    DefaultsRef m_defaults;
    TextSizePreference m_preference;
};

}  // namespace pennrook::locale

Q_DECLARE_METATYPE(pennrook::locale::TextSizePreference)
