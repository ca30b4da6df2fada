/*
 * Checks how a text key becomes the text shown: from tables compiled in for English and
 * Indonesian, from JSON tables for the other languages, and from a strings-mac- overlay laid over
 * either. Tests that need tables of their own write JSON into a temporary resource root and hand
 * its path to a StringTables, which localizeIn and textsOf then read. Their files have to be in
 * place before a language is first asked for, because its table is built once. Other tests go
 * through localize and the shared tables, or walk the compiled-in families and shipped JSON, so a
 * badly edited text fails here as well as a changed lookup.
 */
#include "locale/BuiltInTexts.h"
#include "locale/Localize.h"
#include "locale/StoredTexts.h"
#include "locale/StringTable.h"
#include "locale/strings/BuiltInFamilies.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace localizeTest {

using namespace pennrook::locale;

namespace {

// A resource root of its own, filled by each test.
class ResourceRoot {
public:
    // Makes the subfolder up front, because QFile::open creates a missing file but not a missing
    // folder.
    ResourceRoot() { QDir(dir.path()).mkpath(QStringLiteral("Translations")); }
    // The path is relative to the root, so a test chooses between Translations/ and the top level.
    // A failed ASSERT_TRUE leaves just this function: the test is marked failed but runs on. The
    // file is closed when f goes out of scope, so its bytes are on disk before any table reads
    // them.
    void write(const QString& relative, const QByteArray& bytes) const
    {
        QFile f(dir.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString path() const { return dir.path(); }

private:
    // Deletes the folder with all its files when destroyed, so a ResourceRoot has to outlive the
    // reads of the StringTables given its path; each test declares it first.
    QTemporaryDir dir;
};

}  // namespace

TEST(Localize, FallsBackToEnglishThenToTheKey)
{
    ResourceRoot root;  // no resources at all
    StringTables tables(root.path());
    EXPECT_EQ(localizeIn(tables, u"common.retry", {}, AppLanguage::en), QStringLiteral("Try again"));
    EXPECT_EQ(localizeIn(tables, u"common.retry", {}, AppLanguage::id), QStringLiteral("Coba lagi"));
    // German has no compiled-in texts, so with no resource file it takes the English one.
    EXPECT_EQ(localizeIn(tables, u"common.retry", {}, AppLanguage::de), QStringLiteral("Try again"));
    // Keys starting with "mac." are kept out of the compiled-in families, so without an overlay
    // even English has nothing but the key to show.
    EXPECT_EQ(localizeIn(tables, u"mac.textSizeSmall", {}, AppLanguage::en), QStringLiteral("mac.textSizeSmall"));
    EXPECT_EQ(localizeIn(tables, u"no.such.key", {}, AppLanguage::id), QStringLiteral("no.such.key"));
}

TEST(Localize, PlaceholdersAreFilledByNameInOnePass)
{
    ResourceRoot root;
    StringTables tables(root.path());
    EXPECT_EQ(localizeIn(tables, u"common.dayOfMonth", {{u"day", QStringLiteral("5")}}, AppLanguage::en),
              QStringLiteral("Day 5"));
    // A placeholder with no argument stays as written, braces included, instead of becoming empty.
    EXPECT_EQ(localizeIn(tables, u"common.dayOfMonth", {}, AppLanguage::en), QStringLiteral("Day {day}"));
    // The same names in another order: filled by name, never by position.
    const std::initializer_list<LocalizeArg> args{{u"day", QStringLiteral("5")}, {u"month", QStringLiteral("Mar")}};
    EXPECT_EQ(localizeIn(tables, u"bills.dueEveryYear", args, AppLanguage::en), QStringLiteral("Mar 5, every year"));
    EXPECT_EQ(localizeIn(tables, u"bills.dueEveryYear", args, AppLanguage::id), QStringLiteral("5 Mar, setiap tahun"));

    // The value of a looks like a placeholder itself. In one pass, {a} becomes the text "{b}" and
    // is not filled again, the template's own {b} becomes "B", {c} has no argument and stays, and
    // the unused argument is ignored. The 3 passed below is the length of this array.
    const LocalizeArg a[] = {{u"a", QStringLiteral("{b}")}, {u"b", QStringLiteral("B")}, {u"unused", QStringLiteral("x")}};
    EXPECT_EQ(fillPlaceholders(QStringLiteral("{a}-{b}-{c}-{a}"), a, 3), QStringLiteral("{b}-B-{c}-{b}"));
    // Braces that enclose no name are plain text: the outer pair and the unclosed one at the end
    // survive, while {a} between them is filled.
    EXPECT_EQ(fillPlaceholders(QStringLiteral("{ {a} }{"), a, 3), QStringLiteral("{ {b} }{"));
    EXPECT_EQ(fillPlaceholders(QStringLiteral("no braces"), a, 3), QStringLiteral("no braces"));
}

TEST(Localize, OverlayWinsOnlyInItsLanguage)
{
    ResourceRoot root;
    root.write(QStringLiteral("Translations/strings-mac-id.json"),
               R"({"common.retry": "Ulangi", "mac.lockNow": "Kunci sekarang"})");
    // An overlay is found here as well as under Translations/, where the Indonesian one lies.
    root.write(QStringLiteral("strings-mac-en.json"), R"({"mac.lockNow": "Lock now"})");  // top of the resources
    StringTables tables(root.path());
    EXPECT_EQ(localizeIn(tables, u"common.retry", {}, AppLanguage::id), QStringLiteral("Ulangi"));
    EXPECT_EQ(localizeIn(tables, u"common.retry", {}, AppLanguage::en), QStringLiteral("Try again"));
    EXPECT_EQ(localizeIn(tables, u"mac.lockNow", {}, AppLanguage::id), QStringLiteral("Kunci sekarang"));
    // French has no table at all here, so the fallback reaches the English overlay too, not just
    // the compiled-in English texts.
    EXPECT_EQ(localizeIn(tables, u"mac.lockNow", {}, AppLanguage::fr), QStringLiteral("Lock now"));
}

TEST(Localize, BadResourcesCountAsEmpty)
{
    ResourceRoot root;
    // A number among the values spoils the whole main table; the overlay still applies.
    root.write(QStringLiteral("Translations/strings-de.json"), R"({"common.retry": "Wiederholen", "common.save": 3})");
    root.write(QStringLiteral("Translations/strings-mac-de.json"), R"({"mac.lockNow": "Jetzt sperren"})");
    root.write(QStringLiteral("Translations/strings-fr.json"), R"({"common.retry": "Réessayer")");  // broken JSON
    // Valid JSON, but an array where an object of keys and texts is expected.
    root.write(QStringLiteral("Translations/strings-es.json"), R"(["common.retry", "Reintentar"])");
    // The length is given because the bytes hold a zero: 3 escaped bytes and the 7 letters of
    // "garbage" make 10. Without it the array would end before the zero, after 2 bytes.
    root.write(QStringLiteral("Translations/strings-ja.json"), QByteArray("\xff\xfe\x00garbage", 10));
    QDir(root.path()).mkpath(QStringLiteral("Translations/strings-ru.json"));  // a folder, not a file
    StringTables tables(root.path());
    EXPECT_EQ(localizeIn(tables, u"common.retry", {}, AppLanguage::de), QStringLiteral("Try again"));
    EXPECT_EQ(localizeIn(tables, u"mac.lockNow", {}, AppLanguage::de), QStringLiteral("Jetzt sperren"));
    for (const AppLanguage l : {AppLanguage::fr, AppLanguage::es, AppLanguage::ja, AppLanguage::ru}) {
        // The table itself stays empty: the English text seen in the next check comes from the
        // lookup falling back, not from English copied into the table.
        EXPECT_EQ(tables.table(l).size(), 0) << l.code().toStdString();
        EXPECT_EQ(localizeIn(tables, u"common.retry", {}, l), QStringLiteral("Try again"));
    }
}

TEST(Localize, TablesAreBuiltOnceAcrossThreads)
{
    ResourceRoot root;
    root.write(QStringLiteral("Translations/strings-ko.json"), R"({"common.retry": "다시 시도"})");
    StringTables tables(root.path());
    std::vector<const StringTable*> seen(8);
    std::vector<std::thread> threads;
    // Each thread writes its own element of a vector that is already at full size, so the writes
    // need no lock. The index is captured by value because the loop goes on changing i while the
    // threads run.
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = &tables.table(AppLanguage::ko); });
    for (auto& t : threads) t.join();
    // Equal addresses show that all 8 threads got the same table object, not equal copies built
    // side by side.
    for (const StringTable* t : seen) EXPECT_EQ(t, seen.front());
    EXPECT_EQ(*seen.front()->find(u"common.retry"), QStringLiteral("다시 시도"));
}

TEST(Localize, AFewKeysReadInALanguageAreItsTablesTexts)
{
    ResourceRoot root;
    root.write(QStringLiteral("Translations/strings-de.json"), R"({"common.retry": "Wiederholen", "common.save": "Sichern", "common.done": "Fertig"})");
    root.write(QStringLiteral("Translations/strings-mac-de.json"), R"({"common.save": "Speichern"})");
    // A spoiled base gives nothing; its overlay still applies.
    root.write(QStringLiteral("Translations/strings-fr.json"), R"({"common.retry": "Réessayer", "common.save": 3})");
    root.write(QStringLiteral("Translations/strings-mac-fr.json"), R"({"common.save": "Enregistrer"})");
    root.write(QStringLiteral("Translations/strings-mac-id.json"), R"({"common.retry": "Ulangi lagi"})");
    // The last key is in no table. It has to be absent from the result, not present with an empty
    // text or with the key as its text.
    const QList<QStringView> keys{u"common.retry", u"common.save", u"no.such.key"};
    for (const AppLanguage l : {AppLanguage::de, AppLanguage::fr, AppLanguage::id, AppLanguage::en, AppLanguage::ja}) {
        SCOPED_TRACE(l.code().toStdString());
        // Calling table(l) on this instance builds the table, whose texts become the expected
        // ones. The second instance below is asked through textsOf without such a call, so both
        // ways of reading are held to the same answer.
        StringTables built(root.path());
        QHash<QString, QString> expected;
        for (const QStringView key : keys)
            if (const QString* text = built.table(l).find(key)) expected.insert(key.toString(), *text);
        // Read before its table is built, and from the built table.
        StringTables unbuilt(root.path());
        EXPECT_EQ(unbuilt.textsOf(l, keys), expected);
        EXPECT_EQ(built.textsOf(l, keys), expected);
    }
    StringTables tables(root.path());
    // The overlay's "Speichern" replaces the base's "Sichern", and common.done stays out because
    // it was not asked for.
    EXPECT_EQ(tables.textsOf(AppLanguage::de, keys),
              (QHash<QString, QString>{{QStringLiteral("common.retry"), QStringLiteral("Wiederholen")},
                                       {QStringLiteral("common.save"), QStringLiteral("Speichern")}}));
    // common.retry is lost with the spoiled base and is not replaced by English: textsOf gives a
    // language's own texts, without the fallback localizeIn has.
    EXPECT_EQ(tables.textsOf(AppLanguage::fr, keys),
              (QHash<QString, QString>{{QStringLiteral("common.save"), QStringLiteral("Enregistrer")}}));
    // Here the overlay lies over compiled-in texts instead of a JSON base, and wins in the same
    // way.
    EXPECT_EQ(tables.textsOf(AppLanguage::id, keys).value(QStringLiteral("common.retry")), QStringLiteral("Ulangi lagi"));

    // The stored texts of a key are what every language shows for it, and the earlier wordings.
    const auto shownIn = [](QStringView key) {
        QSet<QString> shown;
        // No arguments are passed, so placeholders such as {name} stay in the text and it can be
        // compared with a stored template. The set drops wordings that several languages share.
        for (const AppLanguage l : AppLanguage::allCases()) shown.insert(localize(key, {}, l));
        return shown;
    };
    const auto asSet = [](const QStringList& list) { return QSet<QString>(list.begin(), list.end()); };
    EXPECT_EQ(asSet(storedTemplates(u"cards.transferFromDescription")), shownIn(u"cards.transferFromDescription"));
    // shownIn sees just the current texts, so an earlier wording has to be listed here by hand.
    // Whoever adds one to this key's stored templates adds it here too.
    EXPECT_EQ(asSet(storedTemplates(u"assetTransfer.fromDescription")),
              shownIn(u"assetTransfer.fromDescription") + QSet<QString>{QStringLiteral("Übertrag von {name}")});
    EXPECT_EQ(asSet(storedTemplates({u"cards.transferFromDescription", u"assetTransfer.fromDescription"})),
              asSet(storedTemplates(u"cards.transferFromDescription")) + asSet(storedTemplates(u"assetTransfer.fromDescription")));
    // Read together, each key keeps its own texts; a key no language has keeps none.
    const QHash<QString, QStringList> each =
        storedTemplatesOfEach({u"cards.transferFromDescription", u"assetTransfer.fromDescription", u"no.such.key"});
    // Compared as lists, unlike the sets above: reading keys together must also keep the order a
    // single read gives.
    EXPECT_EQ(each.value(QStringLiteral("cards.transferFromDescription")), storedTemplates(u"cards.transferFromDescription"));
    EXPECT_EQ(each.value(QStringLiteral("assetTransfer.fromDescription")), storedTemplates(u"assetTransfer.fromDescription"));
    // value() returns an empty list for an absent key too, so the entry's presence needs this
    // check of its own.
    EXPECT_TRUE(each.contains(QStringLiteral("no.such.key")));
    EXPECT_TRUE(each.value(QStringLiteral("no.such.key")).isEmpty());
}

TEST(Localize, ApplicationResourcesAreCompiledIn)
{
    // The shared tables read the resources linked into this program.
    EXPECT_EQ(localize(u"mac.textSizeSmall", {}, AppLanguage::en), QStringLiteral("Small"));
    EXPECT_EQ(localize(u"mac.textSizeLarger", {}, AppLanguage::de), QStringLiteral("Größer"));
    EXPECT_EQ(localize(u"common.retry", {}, AppLanguage::ja), QStringLiteral("再試行"));
    // Every resource decodes: a broken file would silently show English.
    for (const AppLanguage l : AppLanguage::allCases()) {
        // The root ":" is Qt's prefix for compiled-in resources, and the name goes in without
        // ".json". Every language ships an overlay.
        EXPECT_FALSE(loadTranslationResource(QStringLiteral(":"), QStringLiteral("strings-mac-") + l.code()).isEmpty())
            << l.code().toStdString();
        // Built-in languages have their main texts in code, so a main JSON table is required of
        // the others alone.
        if (!l.isBuiltIn()) {
            EXPECT_FALSE(loadTranslationResource(QStringLiteral(":"), QStringLiteral("strings-") + l.code()).isEmpty())
                << l.code().toStdString();
        }
    }
}

TEST(BuiltInTexts, BothLanguagesHaveEveryKeyOnceWithTheSamePlaceholders)
{
    // Shared by all the families, so a key repeated in two of them is caught as well as one
    // repeated within a family.
    QSet<QString> seen;
    static const QRegularExpression placeholder(QStringLiteral("\\{[A-Za-z]+\\}"));
    const auto placeholders = [](const QString& text) {
        QStringList out;
        for (auto it = placeholder.globalMatch(text); it.hasNext();) out << it.next().captured();
        // Languages order their words differently, so the order of placeholders must not count.
        // Repeats still do: a list holding {name} twice differs from one holding it once.
        out.sort();
        return out;
    };
    for (const BuiltInFamily& family : builtInFamilies()) {
        for (const BuiltInText& t : family) {
            const QString key = QString::fromUtf16(t.key);
            EXPECT_FALSE(seen.contains(key)) << "duplicate " << key.toStdString();
            seen.insert(key);
            EXPECT_FALSE(key.startsWith(u"mac.")) << key.toStdString();
            EXPECT_FALSE(QString::fromUtf16(t.en).isEmpty()) << key.toStdString();
            EXPECT_FALSE(QString::fromUtf16(t.id).isEmpty()) << key.toStdString();
            EXPECT_EQ(placeholders(QString::fromUtf16(t.en)), placeholders(QString::fromUtf16(t.id))) << key.toStdString();
        }
    }
    // English's forms of its count texts belong to a key of the families, name a category of
    // English's rules and use no placeholder the key's text lacks; Indonesian has none.
    QSet<QString> forms;
    for (const BuiltInForm& form : families::englishCountForms()) {
        const QString key = QString::fromUtf16(form.key);
        // The part before the first separator is the key of the counted text; everything after it
        // must be a plural category.
        const QString base = key.section(QChar(kPluralFormSeparator), 0, 0);
        EXPECT_TRUE(seen.contains(base)) << key.toStdString();
        EXPECT_TRUE(pluralCategories(AppLanguage::en).contains(key.section(QChar(kPluralFormSeparator), 1))) << key.toStdString();
        const QStringList keyPlaceholders = placeholders(builtInTable(AppLanguage::en).value(base));
        // Checked one way on purpose of the rule above: a form may leave out a placeholder of its
        // key's text, but one it adds might get no argument and would then be shown in braces.
        for (const QString& used : placeholders(QString::fromUtf16(form.en)))
            EXPECT_TRUE(keyPlaceholders.contains(used)) << key.toStdString() << ' ' << used.toStdString();
        EXPECT_FALSE(forms.contains(key)) << "duplicate " << key.toStdString();
        forms.insert(key);
    }
    // Matching sizes show that the table holds each key and each form and nothing more; a form
    // that took the place of a key would make it smaller.
    EXPECT_EQ(builtInTable(AppLanguage::en).size(), seen.size() + forms.size());
    EXPECT_EQ(builtInTable(AppLanguage::id).size(), seen.size());
    EXPECT_TRUE(builtInTable(AppLanguage::de).isEmpty());
}

// Two sentences shown as one paragraph: Japanese and Chinese put no space after their full stop.
TEST(Localize, SentencesRunOnAsTheLanguageWritesThem)
{
    EXPECT_EQ(joinSentences(QStringLiteral("記録します。"), QStringLiteral("残ります。"), AppLanguage::ja),
              QStringLiteral("記録します。残ります。"));
    EXPECT_EQ(joinSentences(QStringLiteral("记录。"), QStringLiteral("不变。"), AppLanguage::zhHans), QStringLiteral("记录。不变。"));
    EXPECT_EQ(joinSentences(QStringLiteral("Erfasse sie."), QStringLiteral("Sie bleiben."), AppLanguage::de),
              QStringLiteral("Erfasse sie. Sie bleiben."));
    // With no first sentence, the second comes back without a leading space.
    EXPECT_EQ(joinSentences(QString(), QStringLiteral("Alone."), AppLanguage::fr), QStringLiteral("Alone."));
}

// Texts the document's operations write into stored records: a missing key would be saved into
// the user's data as the key itself.
TEST(Localize, TextsStoredInDocumentsExistInBothBuiltInLanguages)
{
    const char16_t* const keys[] = {u"cards.cash", u"cards.balanceAdjustmentDesc", u"cards.paymentToDescription",
                                    u"cards.fullPaymentDescription", u"cards.transferToDescription",
                                    u"rewards.payWithRewardDescription", u"cards.exchangeToDescription",
                                    u"cards.exchangeFromDescription", u"cards.topUpFromDescription",
                                    u"spending.incomeDepositDescription"};
    for (const char16_t* key : keys) {
        for (const AppLanguage language : {AppLanguage::en, AppLanguage::id}) {
            const QString text = localize(QStringView(key), {}, language);
            // localize gives back the key itself when it finds no text, so getting the key here
            // means that the text is missing.
            EXPECT_NE(text, QString::fromUtf16(key)) << QString::fromUtf16(key).toStdString();
            EXPECT_FALSE(text.isEmpty());
        }
    }
    EXPECT_EQ(localize(u"rewards.payWithRewardDescription", {}, AppLanguage::en),
              QStringLiteral("Paid with Points/Cashback"));
}

// A table naming a key twice loads silently with one of the two texts: a merge of two changes that
// both added the key would go unnoticed. Each shipped table holds one key per line.
TEST(Localize, EveryShippedTableNamesEachKeyOnce)
{
    const QStringList tables = QDir(QStringLiteral(":/Translations")).entryList({QStringLiteral("*.json")});
    // A wrong path would give an empty list, and the loop would then pass without checking a
    // table.
    ASSERT_FALSE(tables.isEmpty());
    // Matches a quoted key at the start of a line, followed by a colon; an escaped quote does not
    // end the key. The line "common.retry": "Try again" gives common.retry. The raw string has the
    // delimiter re because the pattern contains a parenthesis followed by a quote, which would end
    // a plain one.
    static const QRegularExpression keyLine(QStringLiteral(R"re(^\s*"((?:[^"\\]|\\.)+)"\s*:)re"));
    for (const QString& table : tables) {
        QFile file(QStringLiteral(":/Translations/") + table);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << table.toStdString();
        // Started afresh for each table, since the same key belongs in many languages' tables.
        QSet<QString> seen;
        // The raw lines are read instead of the parsed object, which holds one text per key and so
        // can't show a repeat.
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QRegularExpressionMatch m = keyLine.match(QString::fromUtf8(line));
            if (!m.hasMatch()) continue;
            EXPECT_FALSE(seen.contains(m.captured(1))) << table.toStdString() << ": " << m.captured(1).toStdString();
            seen.insert(m.captured(1));
        }
        // A table written on a single line starting with its brace would match nothing; this makes
        // it fail instead of passing unchecked.
        EXPECT_FALSE(seen.isEmpty()) << table.toStdString();
    }
}

}  // namespace localizeTest
