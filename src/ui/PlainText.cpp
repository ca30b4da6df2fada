#include "ui/PlainText.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>

namespace pennrook::ui {

QString plainToolTip(const QString& text)
{
    // Escaping alone is not enough: an escaped text that no longer looks like markup would be shown
    // with its entities. Either Qt takes the text as plain, or it gets rich text that reads as it.
    if (!Qt::mightBeRichText(text)) return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void setPlainToolTip(QWidget* widget, const QString& text) { widget->setToolTip(plainToolTip(text)); }

void setPlainInformativeText(QMessageBox* box, const QString& text)
{
    box->setInformativeText(text);
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) label->setTextFormat(Qt::PlainText);
}

QString withoutMnemonics(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return out;
}

QString shownMnemonicText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out.append(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == u'&') {
            out.append(u'&');
            ++i;
        }
    }
    return out;
}

bool makesMnemonic(const QString& text) { return withoutMnemonics(shownMnemonicText(text)) != text; }

namespace {

// Whether one key of a keyboard laid out for the character's script types it: not so for the
// ideographs, kana and syllables that an input method composes.
bool typedByOneKey(QChar c)
{
    if (!c.isLetterOrNumber()) return false;
    switch (c.script()) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo: return false;
    default: return true;
    }
}

}  // namespace

QStringList withMnemonics(const QStringList& texts, const QStringList& fallbacks)
{
    QStringList out;
    out.reserve(texts.size());
    QList<QChar> taken;
    const auto free = [&](QChar c) { return typedByOneKey(c) && !taken.contains(c.toLower()); };
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& text = texts[i];
        // A word's first letter reads best, any other letter of the text next.
        qsizetype at = -1;
        for (const bool initials : {true, false})
            for (qsizetype k = 0; k < text.size() && at < 0; ++k) {
                const bool initial = k == 0 || !text[k - 1].isLetterOrNumber();
                if ((initial || !initials) && !text[k].isSurrogate() && free(text[k])) at = k;
            }
        if (at >= 0) {
            taken.append(text[at].toLower());
            out.append(withoutMnemonics(text.left(at)) + u'&' + withoutMnemonics(text.mid(at)));
            continue;
        }
        // Else a letter in brackets: the English title's, or the first still free.
        QString marked = withoutMnemonics(text);
        const QString fallback = (i < fallbacks.size() ? fallbacks[i] : QString()) + QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        for (const QChar c : fallback)
            if (c.unicode() < 0x80 && free(c)) {
                taken.append(c.toLower());
                marked += QStringLiteral("(&") + c.toUpper() + u')';
                break;
            }
        out.append(marked);
    }
    return out;
}

}  // namespace pennrook::ui
