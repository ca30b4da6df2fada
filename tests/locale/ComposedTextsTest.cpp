// A phrase is one text of the language, never two translated pieces put side by side: "3d" and
// "left" joined by a space read "3日 残り" in Japanese and "3 d restante" in Spanish, where each
// language has its own whole phrase ("あと3日", "Faltan 3 días"). This looks through the program's
// sources for a lookup joined to another lookup by a space or by nothing at all. Pieces joined by a
// separator of their own (" · ", " / ") are a list, not a phrase, and two whole sentences go through
// joinSentences, which knows where a language puts no space.
#include "support/TestPaths.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace composedTextsTest {

const QRegularExpression& composedLookup()
{
    static const QString lookup = QStringLiteral(R"re(\b(?:localize|localizeAsWord|widgetText|safeText)\()re");
    static const QString space =
        QStringLiteral(R"re((?:u' '|u" "|' '|" "|QLatin1Char\(' '\)|QChar\(u' '\)|QStringLiteral\(" "\)|QLatin1String\(" "\)))re");
    static const QRegularExpression re(lookup + QStringLiteral(R"re([^;+]*\)\s*\+\s*(?:)re") + space
                                       + QStringLiteral(R"re(\s*\+\s*)?)re") + lookup);
    return re;
}

QStringList composedLines(const QString& source)
{
    QStringList found;
    const QStringList lines = source.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (composedLookup().match(lines[i]).hasMatch()) found << QString::number(i + 1) + QStringLiteral(": ") + lines[i].trimmed();
    return found;
}

TEST(ComposedTexts, APhraseJoinedFromTwoLookupsIsFound)
{
    const QString source = QStringLiteral(
        "    if (days > 1) return widgetText(u\"shortDays\", lang, days) + u' ' + widgetText(u\"left\", lang);\n"
        "    label = localize(u\"bills.dueIn\") + localize(u\"bills.days\");\n"
        "    tip = localize(u\"a.title\") + QLatin1Char(' ') + localize(u\"a.word\");\n"
        "    row = localize(u\"loans.installment\") + QStringLiteral(\" \\u00B7 \") + provider;\n"
        "    chip = localize(u\"bills.monthly\") + QStringLiteral(\" / \") + localize(u\"bills.yearly\");\n"
        "    text = locale::joinSentences(localize(u\"a.first\"), localize(u\"a.second\"));\n");
    const QStringList found = composedLines(source);
    ASSERT_EQ(found.size(), 3) << found.join(u'\n').toStdString();
    EXPECT_TRUE(found[0].startsWith(u"1: "));
    EXPECT_TRUE(found[1].startsWith(u"2: "));
    EXPECT_TRUE(found[2].startsWith(u"3: "));
}

TEST(ComposedTexts, NoSourceJoinsTwoTranslatedPiecesIntoAPhrase)
{
    const QString root = QDir(testsupport::testsDir() + QStringLiteral("/../src")).absolutePath();
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    qsizetype read = 0;
    QStringList found;
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++read;
        for (const QString& line : composedLines(QString::fromUtf8(file.readAll())))
            found << QDir(root).relativeFilePath(path) + u':' + line;
    }
    EXPECT_GT(read, 100);
    EXPECT_TRUE(found.isEmpty()) << "texts composed of two translated pieces:\n  "
                                 << found.join(QStringLiteral("\n  ")).toStdString();
}

}  // namespace composedTextsTest
