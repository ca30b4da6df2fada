#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

class QMessageBox;
class QWidget;

namespace pennrook::ui {

// Qt reads some texts as markup when they look like it: a tooltip (like a label in its automatic
// format) that starts like HTML is shown as rich text, so a card named "<b>x</b><img src=x>" would
// show bold text and an image; and an "&" in a button's or a menu action's text makes a keyboard
// mnemonic. Text that comes from the user's data reaches those places only through these helpers,
// so it always shows exactly as typed.

// The tooltip that shows `text` literally: the text itself, or, when Qt would take it for markup,
// the text escaped into a paragraph of rich text.
QString plainToolTip(const QString& text);
void setPlainToolTip(QWidget* widget, const QString& text);
// A message box's informative text shown as typed: Qt reads it as markup when it looks like some,
// whatever the box's own text format.
void setPlainInformativeText(QMessageBox* box, const QString& text);

// A menu action's or a button's text in which every "&" stands for itself. Every text from the
// user's data or the text tables goes through it on its way into a QAction (menus, submenus, the
// tray's menu), a QMenu's title or a Qt-drawn QPushButton (message boxes); the kit's own buttons
// draw their text as it is and take it unescaped.
QString withoutMnemonics(const QString& text);
// What Qt shows of such a text: "&&" as "&", a single "&" (a mnemonic) left out.
QString shownMnemonicText(const QString& text);
// Whether Qt would take part of the text for a mnemonic: it holds an "&" not doubled.
bool makesMnemonic(const QString& text);

// The texts of one menu (a menu bar's titles, the items of one menu), escaped as withoutMnemonics
// does, each with a mnemonic of its own so that Alt and a letter (in an open menu, the letter)
// reach it: the first letter or digit of the text that no text before it took, a word's first letter
// before the others. A text without one to spare, or whose letters no key types alone (Chinese,
// Japanese, Korean), gets the first free letter of its `fallbacks` entry (the English title), else
// the first free letter of all, after it in brackets: "ファイル(&F)". Texts beyond the 26 letters
// keep none.
QStringList withMnemonics(const QStringList& texts, const QStringList& fallbacks = {});

}  // namespace pennrook::ui
