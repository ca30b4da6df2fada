#pragma once

#include "locale/AppLanguage.h"
#include "locale/PreferenceKeys.h"

#include <QtCore/QObject>

namespace pennrook::locale {

// The interface language, remembered under "app.pennrook.language".
//
// Every assignment stores the language and asks for a new widget snapshot (the widgets show texts
// in it); observers hear `languageChanged` only when the language really changed.
class LanguageStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(pennrook::locale::AppLanguage language READ language WRITE setLanguage NOTIFY languageChanged)
public:
    // A store on the given suite (the standard suite when none is given); reads its language now.
    explicit LanguageStore(platform::UserDefaults* defaults = nullptr, QObject* parent = nullptr);

    // The one store of the process, created on first use (safe from any thread) and kept for the
    // whole run. It lives on the main thread.
    static LanguageStore& shared();

    // The language the store would pick now: the stored code if it is one of the thirteen, else the
    // system's choice. Reads the preference and the system's list afresh on every call.
    static AppLanguage storedLanguage();
    static AppLanguage storedLanguage(const platform::UserDefaults& defaults, const QStringList& preferredLanguages);

    AppLanguage language() const { return m_language; }
    // How many times the language changed.
    qint64 revision() const { return m_revision; }
    void setLanguage(AppLanguage language);

Q_SIGNALS:
    void languageChanged(pennrook::locale::AppLanguage language);
    // Emitted on every assignment, changed or not: the widget snapshot carries the language.
    void widgetSnapshotDue();

private:
    DefaultsRef m_defaults;
    AppLanguage m_language;
    qint64 m_revision = 0;
};

}  // namespace pennrook::locale
