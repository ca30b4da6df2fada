#pragma once

#include "locale/AppLanguage.h"

#include <QtCore/QTranslator>

namespace pennrook::locale {

// The name of a modifier key in a language, for the name Qt writes in a key sequence's text
// ("Ctrl", "Shift", "Alt"): "Strg" and "Umschalt" in German. Empty for any other name, which Qt
// then writes as it does.
QString modifierKeyName(QStringView qtName, AppLanguage language);

// Qt writes a key sequence's text (a menu's shortcut, `QKeySequence::toString(NativeText)`) through
// the application's translators. This one, installed on the application, answers for the names of
// the modifier keys in the language the app shows (read on the main thread), so that every key
// hint reads as the menus do and in the reader's own words: "Strg+Umschalt+V". It answers nothing
// else: Qt keeps its own texts.
class KeyNamesTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

}  // namespace pennrook::locale
