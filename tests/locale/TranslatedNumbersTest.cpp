// Numbers a translation writes itself read like the numbers the app writes around them: one form
// for every language ("," between thousands, "." before decimals, "48%" with its sign against the
// number), so a screen never shows "48 %" beside "19,221.3". And in a right-to-left language a sign
// that a template puts beside a number travels with it as one left-to-right run, so "+1,162" never
// shows as "1,162+" under "-77,500".
#include "locale/AppLanguage.h"
#include "locale/StringTable.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace translatedNumbersTest {

using namespace pennrook;
using locale::AppLanguage;

// A bank's own message, quoted as the bank writes it.
bool quotesOutsideText(const QString& key) { return key == u"automation.notificationTestBody"; }

QStringList numberFormFaults(const QHash<QString, QString>& table)
{
    static const QRegularExpression spacedPercent(QStringLiteral("[0-9}][ \\x{00A0}\\x{202F}]%"));
    static const QRegularExpression commaDecimals(QStringLiteral("\\d,\\d{1,2}(?!\\d)"));
    static const QRegularExpression pointGrouping(QStringLiteral("\\d\\.\\d{3}(?!\\d)"));
    QStringList out;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (quotesOutsideText(it.key())) continue;
        for (const QRegularExpression* re : {&spacedPercent, &commaDecimals, &pointGrouping})
            if (re->match(it.value()).hasMatch()) out << it.key() + QStringLiteral(": ") + it.value();
    }
    out.removeDuplicates();
    out.sort();
    return out;
}

// A "+", "-" or "−" written against a placeholder, or a "%" after a placeholder or a number,
// outside a left-to-right isolate (U+2066 … U+2069): in running right-to-left text a percent drawn
// as "%43" beside a "58%" shown alone reads as two orders on one screen.
QStringList looseSigns(const QHash<QString, QString>& table)
{
    static const QRegularExpression isolated(QStringLiteral("\\x{2066}[^\\x{2069}]*\\x{2069}"));
    static const QRegularExpression signed_(QStringLiteral("[+\\-\\x{2212}]\\{[A-Za-z]+\\}|(?:\\{[A-Za-z]+\\}|[0-9])%"));
    QStringList out;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        QString text = it.value();
        text.remove(isolated);
        if (signed_.match(text).hasMatch()) out << it.key() + QStringLiteral(": ") + it.value();
    }
    out.sort();
    return out;
}

TEST(TranslatedNumbers, TheChecksFindWhatAReaderWouldTripOn)
{
    const QHash<QString, QString> table{
        {QStringLiteral("a"), QStringLiteral("{percent} % genutzt")},
        {QStringLiteral("b"), QStringLiteral("Exibido como 206.516,00")},
        {QStringLiteral("c"), QStringLiteral("{percent}% genutzt")},
        {QStringLiteral("d"), QStringLiteral("Angezeigt als 206,516.00")},
        {QStringLiteral("automation.notificationTestBody"), QStringLiteral("Rp 50.000")},
    };
    EXPECT_EQ(numberFormFaults(table),
              (QStringList{QStringLiteral("a: {percent} % genutzt"), QStringLiteral("b: Exibido como 206.516,00")}));
    const QHash<QString, QString> arabic{
        {QStringLiteral("loose"), QStringLiteral("+{amount} استرداد نقدي")},
        {QStringLiteral("kept"), QStringLiteral("\u2066+{amount}\u2069 استرداد نقدي")},
        {QStringLiteral("percent"), QStringLiteral("مُستخدم {percent}%")},
        {QStringLiteral("percentKept"), QStringLiteral("مُستخدم \u2066{percent}%\u2069")},
        {QStringLiteral("written"), QStringLiteral("عندما يتجاوز أحدها 80%")},
        {QStringLiteral("noNumber"), QStringLiteral("السعر (%)")},
    };
    EXPECT_EQ(looseSigns(arabic), (QStringList{QStringLiteral("loose: +{amount} استرداد نقدي"),
                                               QStringLiteral("percent: مُستخدم {percent}%"),
                                               QStringLiteral("written: عندما يتجاوز أحدها 80%")}));
}

TEST(TranslatedNumbers, EveryTableWritesNumbersInTheAppsOneForm)
{
    for (const AppLanguage language : AppLanguage::allCases()) {
        const QStringList faults = numberFormFaults(locale::stringTable(language).entries());
        EXPECT_TRUE(faults.isEmpty()) << language.code().toStdString() << ":\n  "
                                      << faults.join(QStringLiteral("\n  ")).toStdString();
    }
}

TEST(TranslatedNumbers, RightToLeftTablesKeepASignWithItsNumber)
{
    const QStringList faults = looseSigns(locale::stringTable(AppLanguage::ar).entries());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n  ")).toStdString();
}

}  // namespace translatedNumbersTest
