// Texts the kit shows or reads out: the user's data appears exactly as typed, and no key stands in
// for a text in English or Indonesian.

#include "gallery/Gallery.h"
#include "support/TempHome.h"
#include "ui/Accent.h"
#include "ui/KitText.h"
#include "ui/PlainText.h"
#include "ui/controls/GlassControls.h"
#include "ui/controls/History.h"
#include "ui/controls/PeriodNavigator.h"
#include "ui/entry/EntryChips.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"
#include "ui/entry/EntrySheet.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace kitTextsTest {

using namespace pennrook::ui;
using pennrook::gallery::keyLikeTexts;
using pennrook::gallery::looksLikeTextKey;
using pennrook::locale::AppLanguage;
using pennrook::locale::LanguageStore;

namespace {

// What a tooltip shows: Qt takes a text that looks like markup as rich text.
QString shownToolTip(const QString& tip)
{
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

QStringList missingTexts;

void recordMissing(const pennrook::locale::MissingText& missing)
{
    missingTexts.append(missing.language.code() + QLatin1Char(' ') + missing.key.toString());
}

class KitTexts : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        missingTexts.clear();
        m_previous = pennrook::locale::setMissingTextObserver(recordMissing);
    }
    void TearDown() override
    {
        pennrook::locale::setMissingTextObserver(m_previous);
        LanguageStore::shared().setLanguage(AppLanguage::en);
    }

private:
    pennrook::locale::MissingTextObserver m_previous = nullptr;
};

}  // namespace

TEST_F(KitTexts, DataInTooltipsTitlesAndMenusIsShownAsTyped)
{
    const QString hostile = QStringLiteral("<b>x</b><img src=x>");
    QMenu menu;
    std::vector<std::unique_ptr<KitButton>> buttons;
    buttons.emplace_back(new ChipMenu(hostile, &menu));
    buttons.emplace_back(new CapsuleMenu(hostile, &menu));
    buttons.emplace_back(new EntryMenuToken(hostile, &menu));
    buttons.emplace_back(new EntrySelectChip(hostile, DesignTokens::info()));
    buttons.emplace_back(new EntryExtraChip(hostile, QStringLiteral("plus")));
    buttons.emplace_back(new EntryOnChip(hostile, QStringLiteral("plus")));
    buttons.emplace_back(new PNCapsuleButton(hostile));
    buttons.emplace_back(new GlassCircleButton(QStringLiteral("plus"), hostile, 34));
    buttons.emplace_back(new CapsuleIconButton(QStringLiteral("plus"), hostile));
    buttons.emplace_back(new EntryRemoveButton(hostile));
    for (const auto& button : buttons) {
        EXPECT_EQ(shownToolTip(button->toolTip()), hostile) << button->metaObject()->className();
        EXPECT_EQ(button->accessibleName(), hostile) << button->metaObject()->className();
    }
    EntrySheet sheet;
    sheet.setSaveLabel(hostile);
    EXPECT_EQ(shownToolTip(sheet.saveButton()->toolTip()), hostile);

    // Text that does not look like markup stays as it is, for the tooltip and what reads it out.
    PNCapsuleButton plain(QStringLiteral("Groceries"));
    EXPECT_EQ(plain.toolTip(), QStringLiteral("Groceries"));

    // An "&" in a name makes no keyboard shortcut, in a button or a menu.
    PNCapsuleButton research(QStringLiteral("R&D"));
    EXPECT_TRUE(research.shortcut().isEmpty());
    EntryPickerRow picker(QStringLiteral("Category"), {{1, QStringLiteral("Food & Drinks")}}, 1);
    const QAction* food = picker.menu()->actions().first();
    EXPECT_TRUE(QKeySequence::mnemonic(food->text()).isEmpty());
    EXPECT_EQ(food->iconText(), QStringLiteral("Food & Drinks"));  // the text as the menu draws it

    EntryToggleRow toggle(QStringLiteral("Remind me"), hostile);
    const auto* hint = toggle.findChild<QLabel*>();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->textFormat(), Qt::PlainText);
}

// The gallery's check finds a menu entry, a submenu or a Qt-drawn button that would lose an "&" to a
// mnemonic; a section title and the kit's own buttons draw their text as it is.
TEST_F(KitTexts, TheGalleryCheckFindsTextsThatWouldMakeAMnemonic)
{
    const QString both = QStringLiteral("Rewards & Fees");
    QWidget root;
    auto* menu = new QMenu(&root);
    menu->addAction(both);
    menu->addAction(withoutMnemonics(QStringLiteral("Bills & Cards")));
    menu->addSection(QStringLiteral("Spending & Income"));
    menu->addMenu(QStringLiteral("Miles & Points"));
    new QPushButton(QStringLiteral("Discard & Leave"), &root);
    new QPushButton(withoutMnemonics(QStringLiteral("Keep & Stay")), &root);
    new PNCapsuleButton(QStringLiteral("Support & Feedback"), {}, &root);
    EXPECT_EQ(pennrook::gallery::mnemonicTexts(&root),
              (QStringList{both, QStringLiteral("Miles & Points"), QStringLiteral("Discard & Leave")}));
}

// A menu's texts each get a mnemonic of their own: the first letter no text before took, else (where
// no key types the language's letters alone) the English title's in brackets; an "&" of the text
// itself stays a character.
TEST_F(KitTexts, EveryTextOfAMenuGetsAMnemonicOfItsOwn)
{
    const struct {
        QStringList texts;
        QStringList english;
        QStringList marked;
    } cases[] = {
        {{QStringLiteral("File"), QStringLiteral("Go")}, {}, {QStringLiteral("&File"), QStringLiteral("&Go")}},
        {{QStringLiteral("Add"), QStringLiteral("Add Transaction"), QStringLiteral("Add Bill")},
         {},
         {QStringLiteral("&Add"), QStringLiteral("Add &Transaction"), QStringLiteral("Add &Bill")}},
        // A word's first letter before the others; a text whose letters are all taken, a free one in brackets.
        {{QStringLiteral("Statistics"), QStringLiteral("Spending"), QStringLiteral("Tips")},
         {},
         {QStringLiteral("&Statistics"), QStringLiteral("S&pending"), QStringLiteral("&Tips")}},
        {{QStringLiteral("Ab"), QStringLiteral("Ba"), QStringLiteral("Ab")},
         {},
         {QStringLiteral("&Ab"), QStringLiteral("&Ba"), QStringLiteral("Ab(&C)")}},
        {{QStringLiteral("Datei"), QStringLiteral("Gehe zu")}, {}, {QStringLiteral("&Datei"), QStringLiteral("&Gehe zu")}},
        {{QStringLiteral("Файл"), QStringLiteral("Переход")}, {}, {QStringLiteral("&Файл"), QStringLiteral("&Переход")}},
        {{QStringLiteral("ファイル"), QStringLiteral("移動")},
         {QStringLiteral("File"), QStringLiteral("Go")},
         {QStringLiteral("ファイル(&F)"), QStringLiteral("移動(&G)")}},
        {{QStringLiteral("파일"), QStringLiteral("이동")},
         {QStringLiteral("File"), QStringLiteral("Fly")},
         {QStringLiteral("파일(&F)"), QStringLiteral("이동(&L)")}},
        {{QStringLiteral("Bills & Cards"), QStringLiteral("Bb")}, {}, {QStringLiteral("&Bills && Cards"), QStringLiteral("Bb(&A)")}},
    };
    for (const auto& c : cases) {
        const QStringList marked = withMnemonics(c.texts, c.english);
        EXPECT_EQ(marked, c.marked) << c.texts.join(u'|').toStdString();
        // What the menu shows is the text (and the bracketed letter), and no two share a key.
        QList<QKeySequence> keys;
        for (qsizetype i = 0; i < marked.size(); ++i) {
            EXPECT_TRUE(shownMnemonicText(marked[i]).startsWith(c.texts[i])) << marked[i].toStdString();
            const QKeySequence key = QKeySequence::mnemonic(marked[i]);
            if (key.isEmpty()) continue;
            EXPECT_FALSE(keys.contains(key)) << marked[i].toStdString();
            keys.append(key);
        }
    }
}

TEST_F(KitTexts, TheGalleryCheckTellsATextKeyFromAHostName)
{
    const struct {
        const char* text;
        bool key;
    } cases[] = {
        {"nav.loadUnreadable", true}, {"admin.settings.title", true}, {"pennrook.app", false},
        {"console.ledgerly.io", false}, {"mail.example.com", false}, {"Mar 6", false}, {"1.5", false},
    };
    for (const auto& c : cases) EXPECT_EQ(looksLikeTextKey(QString::fromUtf8(c.text)), c.key) << c.text;
}

TEST_F(KitTexts, NoShownOrAccessibleTextLooksLikeAKey)
{
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::id}) {
        LanguageStore::shared().setLanguage(language);
        const QString lang = language.code();

        QStringList texts{entryDateText(QDateTime::currentDateTime())};
        for (AccentChoice accent : allAccentChoices()) texts << accentTitle(accent);
        for (pennrook::model::HistoryGrouping grouping : allHistoryGroupings()) texts << historyGroupingTitle(grouping);
        for (pennrook::model::HistorySort sort : allHistorySorts()) texts << historySortTitle(sort) << historySortShortTitle(sort);
        for (const QString& text : texts) {
            EXPECT_FALSE(text.isEmpty()) << qPrintable(lang);
            EXPECT_FALSE(looksLikeTextKey(text)) << qPrintable(lang + QLatin1Char(' ') + text);
        }

        std::vector<std::unique_ptr<QWidget>> widgets;
        widgets.emplace_back(new EntryDateToken(QDate::currentDate()));
        widgets.emplace_back(new EntryHeroAmount);
        widgets.emplace_back(new PeriodNavigator(QStringLiteral("March 2025")));
        widgets.emplace_back(new EntrySelectChip(QStringLiteral("Food"), DesignTokens::info(), true));
        widgets.emplace_back(new EntryOnChip(QStringLiteral("Notes"), QStringLiteral("plus")));
        widgets.emplace_back(new EntryMoneyRow(QStringLiteral("Fee"), QStringLiteral("0"), {}, {}, true));
        widgets.emplace_back(new EntrySheet);
        widgets.emplace_back(new DetailSheet(QStringLiteral("Electricity")));
        for (const auto& widget : widgets)
            EXPECT_EQ(keyLikeTexts(widget.get()), QStringList()) << qPrintable(lang) << widget->metaObject()->className();

        // "selected" is read out in the app's language.
        EXPECT_EQ(widgets[3]->accessibleDescription(), kitText(QStringLiteral("mac.selected")));
        EXPECT_EQ(widgets[4]->accessibleDescription(), kitText(QStringLiteral("mac.selected")));
    }
    EXPECT_NE(pennrook::locale::localize(u"mac.selected", {}, AppLanguage::id),
              pennrook::locale::localize(u"mac.selected", {}, AppLanguage::en));
    // Every text above exists in both languages: none fell back to English or to its key.
    EXPECT_EQ(missingTexts, QStringList());
}

}  // namespace kitTextsTest
