// Texts as a native reader of each language writes them: the day of the month a thing is due, read
// the one way the bills page writes it; a language's one form of address; a word order of its own.
#include "locale/AppLanguage.h"
#include "locale/Localize.h"
#include "locale/StringTable.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace nativeWordingTest {

using namespace pennrook::locale;

// Every text of a monthly due day reads as the bills page's own "every month" text writes the day,
// never as a day's place in a count ("Tag 13", "День 13").
TEST(NativeWording, AMonthlyDueDayReadsTheWayTheBillsPageWritesIt)
{
    const struct {
        AppLanguage language;
        const char* day;          // the day alone, at 13
        const char* everyMonth;   // the bills page's text
    } cases[] = {
        {AppLanguage::es, "El 13", "El 13 de cada mes"},
        {AppLanguage::ptBR, "Todo dia 13", "Todo dia 13"},
        {AppLanguage::fr, "Le 13", "Le 13 de chaque mois"},
        {AppLanguage::de, "Am 13.", "Am 13., jeden Monat"},
        {AppLanguage::ru, "13-е число", "13-го числа каждого месяца"},
        {AppLanguage::hi, "13 तारीख", "हर महीने की 13 तारीख"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.code().toStdString());
        EXPECT_EQ(localize(u"bills.dueEveryMonth", {{u"day", QStringLiteral("13")}}, c.language), QString::fromUtf8(c.everyMonth));
        for (const QStringView key : {u"common.day", u"common.dayOfMonth", u"common.date", u"notifications.paydayDay"})
            EXPECT_EQ(localize(key, {{u"day", QStringLiteral("13")}}, c.language), QString::fromUtf8(c.day)) << key.toString().toStdString();
    }
}

// Korean addresses the reader in the polite -요 style throughout: no sentence ends in the formal
// -습니다 ("감사합니다", thank you, is a fixed phrase of its own).
TEST(NativeWording, KoreanSentencesEndInOneStyle)
{
    static const QRegularExpression formal(QStringLiteral("(?<!감사합)니다(?=[.!?\\s]|$)"));
    QStringList found;
    const QHash<QString, QString>& korean = stringTable(AppLanguage::ko).entries();
    for (auto it = korean.cbegin(); it != korean.cend(); ++it)
        if (formal.match(it.value()).hasMatch()) found << it.key() + QStringLiteral(": ") + it.value();
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

// Single texts a native reader writes otherwise: the French reader addressed as vous, the Russian
// "21 cards" that is no single card, a Hindi count before its noun, no space a Japanese sentence
// would not have before a word put in.
TEST(NativeWording, TextsInTheirReadersOwnWords)
{
    const QString french = localize(u"automation.receiptsWaiting", {{u"count", qint64(2)}}, AppLanguage::fr);
    EXPECT_TRUE(french.contains(QStringLiteral("Renvoyez celle-ci"))) << french.toStdString();
    const QString russian = localize(u"cards.importMultiCardNoMatch", {{u"count", qint64(21)}}, AppLanguage::ru);
    EXPECT_TRUE(russian.startsWith(QStringLiteral("Найдена 21 карта, но совпадений"))) << russian.toStdString();
    EXPECT_FALSE(russian.contains(QStringLiteral("она не совпадает")));
    EXPECT_EQ(localize(u"budget.transactionCount", {{u"n", qint64(5)}}, AppLanguage::hi), QStringLiteral("5 लेन-देन"));
    EXPECT_EQ(localize(u"merge.line", {{u"where", QStringLiteral("金額")}, {u"mine", QStringLiteral("削除済み")},
                                       {u"theirs", QStringLiteral("1,000")}},
                       AppLanguage::ja),
              QStringLiteral("金額：この端末では削除済み、もう一方の端末では1,000"));
}

}  // namespace nativeWordingTest
