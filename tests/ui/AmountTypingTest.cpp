// Amounts typed key by key, deleted in the middle and pasted, as a user does: the field shows its
// text in the app's number form, and every signal it gives carries the text it shows, so whatever
// reads the field keeps exactly that text.

#include "support/TempHome.h"
#include "ui/entry/EntryFields.h"
#include "ui/entry/EntryRows.h"
#include "locale/LanguageStore.h"

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace amountTypingTest {

using namespace pennrook::ui;
using Form = AmountTyping::Form;

namespace {

class AmountTypingTest : public testsupport::TempHomeTest {
protected:
    void SetUp() override { pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en); }
};

// One thing a user does to the field.
struct Step {
    enum Kind { type, backspace, del, caretTo, paste, selectAll } kind;
    QString text = {};
    int at = 0;
};
Step typed(const char* text) { return {Step::type, QString::fromUtf8(text)}; }
Step caret(int at) { return {Step::caretTo, {}, at}; }
Step pasted(const char* text) { return {Step::paste, QString::fromUtf8(text)}; }
const Step backspace{Step::backspace};
const Step del{Step::del};
const Step everything{Step::selectAll};

void perform(QLineEdit* field, const Step& step)
{
    switch (step.kind) {
    case Step::type: QTest::keyClicks(field, step.text); break;
    case Step::backspace: QTest::keyClick(field, Qt::Key_Backspace); break;
    case Step::del: QTest::keyClick(field, Qt::Key_Delete); break;
    case Step::caretTo:
        // With the keys, as a user moves the caret.
        QTest::keyClick(field, Qt::Key_Home);
        for (int i = 0; i < step.at; ++i) QTest::keyClick(field, Qt::Key_Right);
        break;
    case Step::paste:
        QApplication::clipboard()->setText(step.text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Step::selectAll: QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier); break;
    }
}

struct Case {
    const char* what;
    Form form;
    std::vector<Step> steps;
    const char* shown;
    int caretAt;  // where the next key goes
    int decimals = 2;
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> list = {
        {"10000 key by key", Form::grouped, {typed("10000")}, "10,000", 6},
        {"12345 key by key", Form::grouped, {typed("12345")}, "12,345", 6},
        {"1000000 key by key", Form::grouped, {typed("1000000")}, "1,000,000", 9},
        {"a decimal", Form::grouped, {typed("12345.67")}, "12,345.67", 9},
        {"its commas typed too", Form::grouped, {typed("10,000")}, "10,000", 6},
        {"a digit deleted in the middle", Form::grouped, {typed("1234567"), caret(4), backspace}, "124,567", 2},
        {"then one typed there", Form::grouped, {typed("1234567"), caret(4), backspace, typed("9")}, "1,294,567", 4},
        {"a digit deleted forward", Form::grouped, {typed("1000000"), caret(2), del}, "100,000", 1},
        {"a comma deleted comes back where it groups", Form::grouped, {typed("1000000"), caret(1), del}, "1,000,000", 2},
        {"a paste", Form::grouped, {pasted("12345")}, "12,345", 6},
        {"a paste after digits", Form::grouped, {typed("1000"), pasted("000")}, "1,000,000", 9},
        {"a paste over everything", Form::grouped, {typed("55"), everything, pasted("1000000")}, "1,000,000", 9},
        {"typed over everything", Form::grouped, {typed("123456"), everything, typed("9000")}, "9,000", 5},
        {"what cannot be grouped stays as typed", Form::grouped, {typed("1.250.000")}, "1.250.000", 9},

        {"10000 key by key, normal form", Form::normal, {typed("10000")}, "10,000", 6},
        {"1000000, normal form", Form::normal, {typed("1000000")}, "1,000,000", 9},
        {"a decimal past the count goes", Form::normal, {typed("1234.567")}, "1,234.56", 8},
        {"whole units drop the point", Form::normal, {typed("12.5")}, "125", 3, 0},
        {"a deletion in the middle, normal form", Form::normal, {typed("1234567"), caret(4), backspace}, "124,567", 2},
        {"letters go as they are typed", Form::normal, {typed("12a3b4")}, "1,234", 5},
        {"a grouped paste, normal form", Form::normal, {pasted("2,500,000")}, "2,500,000", 9},
    };
    return list;
}

// What the field said while it was typed in: every text its signals carried, with the text it
// showed at that moment.
struct Heard {
    QStringList changed;
    QStringList edited;
    QStringList shownWhenSaid;
    QStringList shownWhenEdited;
};

void listen(QLineEdit* field, Heard& heard)
{
    QObject::connect(field, &QLineEdit::textChanged, field, [field, &heard](const QString& text) {
        heard.changed.append(text);
        heard.shownWhenSaid.append(field->text());
    });
    QObject::connect(field, &QLineEdit::textEdited, field, [field, &heard](const QString& text) {
        heard.edited.append(text);
        heard.shownWhenEdited.append(field->text());
    });
}

// The fields of the kit that keep an amount, each as a user meets it (shown, in a window).
struct Kind {
    const char* name;
    std::function<QLineEdit*(QWidget* window, Form form, int decimals)> make;
    bool grouped;
};

const Kind kinds[] = {
    {"a field with the keeping installed",
     [](QWidget* window, Form form, int decimals) {
         auto* field = new BareLineEdit(17, FontWeight::regular, window);
         AmountTyping::install(field, form, decimals);
         window->layout()->addWidget(field);
         return static_cast<QLineEdit*>(field);
     },
     false},
    {"a money row",
     [](QWidget* window, Form, int) {
         auto* row = new EntryMoneyRow(QStringLiteral("Amount"), QStringLiteral("0"), QStringLiteral("Rp"));
         window->layout()->addWidget(row);
         return row->field();
     },
     true},
    {"the hero amount",
     [](QWidget* window, Form, int) {
         auto* hero = new EntryHeroAmount;
         window->layout()->addWidget(hero);
         return hero->field();
     },
     true},
};

}  // namespace

TEST_F(AmountTypingTest, EveryAmountFieldShowsItsFormAndSaysOnlyWhatItShows)
{
    for (const Kind& kind : kinds)
        for (const Case& c : cases()) {
            if (kind.grouped && c.form != Form::grouped) continue;
            SCOPED_TRACE(std::string(kind.name) + ": " + c.what);
            QWidget window;
            new QVBoxLayout(&window);
            QLineEdit* field = kind.make(&window, c.form, c.decimals);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            field->setFocus();
            Heard heard;
            listen(field, heard);
            for (const Step& step : c.steps) perform(field, step);

            EXPECT_EQ(field->text(), QString::fromUtf8(c.shown));
            EXPECT_EQ(field->cursorPosition(), c.caretAt);
            // Never a text from before the rewriting, never one the field did not show.
            EXPECT_EQ(heard.changed, heard.shownWhenSaid);
            EXPECT_EQ(heard.edited, heard.shownWhenEdited);
            ASSERT_FALSE(heard.changed.isEmpty());
            EXPECT_EQ(heard.changed.last(), field->text());
            EXPECT_EQ(heard.edited.last(), field->text());
            EXPECT_TRUE(field->hasAcceptableInput());  // Return and the end of an edit still reach the form
        }
}

TEST_F(AmountTypingTest, WhatTheProgramPutsInIsKeptOrPutInFormAsAsked)
{
    QWidget window;
    new QVBoxLayout(&window);
    auto* field = new BareLineEdit(17, FontWeight::regular, &window);
    window.layout()->addWidget(field);
    AmountTyping* typing = AmountTyping::install(field, Form::grouped);
    EXPECT_EQ(AmountTyping::of(field), typing);
    EXPECT_EQ(AmountTyping::install(field, Form::grouped), typing);  // one keeping per field

    field->setText(QStringLiteral("1500"));  // not shown yet: as given
    EXPECT_EQ(field->text(), QStringLiteral("1500"));
    typing->setTextInForm(QStringLiteral("2500000"));
    EXPECT_EQ(field->text(), QStringLiteral("2,500,000"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    typing->setTextAsGiven(QStringLiteral("7500"));
    EXPECT_EQ(field->text(), QStringLiteral("7500"));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, QStringLiteral("0"));
    EXPECT_EQ(field->text(), QStringLiteral("75,000"));

    // A new count of decimals applies at once to the text shown.
    AmountTyping* normal = AmountTyping::install(field, Form::normal, 2);
    typing->setTextAsGiven(QStringLiteral("12.75"));
    normal->setDecimals(0);
    EXPECT_EQ(field->text(), QStringLiteral("1,275"));
}

}  // namespace amountTypingTest
