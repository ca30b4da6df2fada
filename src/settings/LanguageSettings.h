#pragma once

#include "locale/AppLanguage.h"

#include <QtWidgets/QWidget>

namespace pennrook::locale {
class LanguageStore;
}

namespace pennrook::settings {

// How `language` is called in `current`: its localised language name, or, when that would only
// repeat the row's native name, its region's name (the bare region code when the locale data has
// none).
QString languageSecondaryText(locale::AppLanguage language, locale::AppLanguage current);
// The code tile's text: the first two characters of the code, upper-cased.
QString languageTileText(locale::AppLanguage language);

// The language section: the thirteen languages, the one in use marked; one click switches the
// whole application.
class LanguageSettings : public QWidget {
    Q_OBJECT
public:
    explicit LanguageSettings(locale::LanguageStore& store, QWidget* parent = nullptr);

private:
    locale::LanguageStore& m_store;
};

}  // namespace pennrook::settings
