#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <span>

namespace pennrook::locale {

// One of the thirteen interface languages. A small value type over an enumeration so that the
// per-language facts read as members (`language.code()`) while `switch` and `==` still work.
class AppLanguage {
public:
    // Declaration order is the order of `allCases`.
    enum Value : quint8 { en, id, es, ptBR, fr, de, ru, ja, ko, zhHans, zhHant, hi, ar };
    static constexpr int count = 13;

    constexpr AppLanguage(Value v = en) : m_value(v) {}
    constexpr operator Value() const { return m_value; }
    constexpr int index() const { return int(m_value); }

    // The code names the translation resources and is what the preferences store.
    QString code() const;
    // ICU locale of every date formatter; Hindi and Arabic ask for Latin digits.
    QString localeIdentifier() const;
    QString nativeName() const;
    QString regionCode() const;
    // English and Indonesian carry their texts and month/weekday names in the program.
    bool isBuiltIn() const { return m_value == en || m_value == id; }
    // True for the one right-to-left language.
    bool isRightToLeft() const { return m_value == ar; }
    // German writes every noun with a capital, also inside a sentence ("10 Stück"), so a title
    // used as a word in running text keeps its case there.
    bool capitalisesNouns() const { return m_value == de; }

    // Exact, case-sensitive match against the thirteen codes.
    static std::optional<AppLanguage> fromCode(QStringView code);
    static std::span<const AppLanguage> allCases();

    // The language picked from the system's ordered list of preferred languages (most preferred
    // first), used when no language is stored.
    static AppLanguage systemChoice(const QStringList& preferredLanguages);
    // The platform's preferred languages, most preferred first.
    static QStringList systemPreferredLanguages();

private:
    Value m_value;
};

}  // namespace pennrook::locale

Q_DECLARE_METATYPE(pennrook::locale::AppLanguage)
