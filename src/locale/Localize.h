#pragma once

#include "locale/AppLanguage.h"
#include "locale/StringTable.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <initializer_list>
#include <optional>

namespace pennrook::locale {

// One named argument of a text: fills every "{name}" of the template. The name is written without
// braces.
//
// An argument that is the number of things a text counts is given as a number ({u"count", n}): the
// text then reads as its language says that number. A table may give a count text's other forms
// under its key, "#" and the category of ICU's plural rules that asks for it ("bills.daysLeft#few",
// "#one", "#two", "#many", "#zero"); the key's own text is the form of every count without one of its
// own. English gives "#one" forms too; Indonesian, whose rules know one form, none. A text shown for
// one thing alone may instead be a key of its own ("…One" beside "…Other"), which the caller chooses.
struct LocalizeArg {
    QStringView name;
    QString value;
    std::optional<double> count;  // what the text counts, when it is this argument

    LocalizeArg(QStringView name, QString value) : name(name), value(std::move(value)) {}
    // A count written in digits.
    LocalizeArg(QStringView name, qint64 count) : name(name), value(QString::number(count)), count(double(count)) {}
    // A count written as `shown` ("1,200").
    LocalizeArg(QStringView name, qint64 count, QString shown) : name(name), value(std::move(shown)), count(double(count)) {}
    // A figure that may have a fraction (points, miles), written as `shown`: 2.5 takes the form
    // the rules give a fraction.
    static LocalizeArg figure(QStringView name, double value, QString shown)
    {
        LocalizeArg arg(name, std::move(shown));
        arg.count = value;
        return arg;
    }
};

// The text of a dotted key in a language: the language's table, else the English table, else the
// key itself. Each "{name}" whose name has an argument is replaced by its value in one pass from
// left to right, so a value that itself holds a placeholder is never expanded again; placeholders
// without an argument stay as they are. Safe from any thread.
QString localize(QStringView key, std::initializer_list<LocalizeArg> args, AppLanguage language);
QString localize(QStringView key, const QList<LocalizeArg>& args, AppLanguage language);
// The same in the current language of `LanguageStore::shared()` (main thread).
QString localize(QStringView key, std::initializer_list<LocalizeArg> args = {});
QString localize(QStringView key, const QList<LocalizeArg>& args);

// The category of ICU's plural rules of a language for a whole count: "zero", "one", "two", "few",
// "many" or "other". Safe from any thread.
QString pluralCategory(qint64 count, AppLanguage language);
// The same for an amount that may have a fraction: 2.5 takes the form ICU's rules give a fraction.
QString pluralCategoryOfAmount(double amount, AppLanguage language);
// The categories the rules of a language know, "other" among them.
QStringList pluralCategories(AppLanguage language);
// What joins a count text's key to a category: "bills.daysLeft#one".
inline constexpr char16_t kPluralFormSeparator = u'#';

// The text of a key that is a title ("Shares") used as a word in running text ("10 shares"):
// lower-cased, except in a language that capitalises its nouns. Current language (main thread).
QString localizeAsWord(QStringView key);

// Two whole sentences shown as one paragraph, as the language runs them on: Japanese and Chinese
// end a sentence with their own full stop and put no space after it. Current language (main thread).
QString joinSentences(const QString& first, const QString& second);
QString joinSentences(const QString& first, const QString& second, AppLanguage language);

// The same lookup over a given set of tables (tests use tables over their own resources).
QString localizeIn(StringTables& tables, QStringView key, std::initializer_list<LocalizeArg> args, AppLanguage language);

// Fills the placeholders of a template as `localize` does.
QString fillPlaceholders(const QString& text, const LocalizeArg* args, qsizetype count);

// A text a lookup did not find in its language's table: it fell back to English, or, when English
// lacks it too, the key itself is shown. Or a count text looked up with its count given as a plain
// text (`countAsText`): it would read in one form for every number.
struct MissingText {
    QStringView key;
    AppLanguage language;
    bool shownAsKey = false;
    bool countAsText = false;
};
using MissingTextObserver = void (*)(const MissingText& missing);

// Installs the function that hears of every missing text (nullptr for none) and returns the one it
// replaces. The application installs none; the gallery's check and the tests do, to catch a screen
// that would show a key or a text in the wrong language. The observer is called on the thread of the
// lookup, which may be any thread.
MissingTextObserver setMissingTextObserver(MissingTextObserver observer);

}  // namespace pennrook::locale
