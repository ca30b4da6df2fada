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

}  // namespace pennrook::ui
