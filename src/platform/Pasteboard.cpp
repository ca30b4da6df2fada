/*
 * Merges this application's clipboard writes and the changes QClipboard reports into one counter
 * and one signal. Writes raise `m_writing` around the clipboard call, so a report arriving during
 * it is ignored.
 */
#include "platform/Pasteboard.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace pennrook::platform {

Pasteboard& Pasteboard::general()
{
    // Never deleted, so no destructor runs during static teardown, after the application object is
    // gone.
    static Pasteboard* pasteboard = new Pasteboard;  // as long as the application
    return *pasteboard;
}

Pasteboard::Pasteboard()
{
    // Connected only here: without a clipboard at first use, other programs' changes stay
    // uncounted later too.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) { onClipboardChanged(mode); });
}

// Mouse selections on X11 arrive with another mode and don't count.
void Pasteboard::onClipboardChanged(int mode)
{
    // Our own writes count themselves, once, whether or not the platform reports them.
    if (mode != QClipboard::Clipboard || m_writing) return;
    ++m_changeCount;
    Q_EMIT changed();
}

void Pasteboard::writeConcealedText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    // Allocated after the null check, since only `setMimeData` takes ownership.
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QString::fromLatin1(kConcealedHintType), QByteArray(kConcealedHintValue));
    m_writing = true;
    clipboard->setMimeData(data, QClipboard::Clipboard);
    m_writing = false;
    // Raised before the signal: going from 4 to 5, a directly connected slot reads 5.
    ++m_changeCount;
    Q_EMIT changed();
}

void Pasteboard::clear()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    m_writing = true;
    clipboard->clear(QClipboard::Clipboard);
    m_writing = false;
    ++m_changeCount;
    Q_EMIT changed();
}

QString Pasteboard::text() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text(QClipboard::Clipboard) : QString();
}

}  // namespace pennrook::platform

#include "moc_Pasteboard.cpp"
