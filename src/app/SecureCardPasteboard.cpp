/*
 * Puts text on the clipboard and remembers the change count that followed, so that a later clear
 * acts only while the count is still the same.
 */
#include "app/SecureCardPasteboard.h"

namespace pennrook::app {

SecureCardPasteboard::SecureCardPasteboard(platform::Pasteboard& pasteboard, platform::Timers& timers)
    : m_pasteboard(pasteboard), m_timers(timers)
{
}

SecureCardPasteboard& SecureCardPasteboard::shared()
{
    static SecureCardPasteboard pasteboard(platform::Pasteboard::general(), platform::Timers::system());
    return pasteboard;
}

CardDetailsClipboard& CardDetailsClipboard::shared() { return SecureCardPasteboard::shared(); }

void SecureCardPasteboard::copy(const QString& text)
{
    m_pasteboard.writeConcealedText(text);
    // Has to be read after the write, or the copy itself would look like a newer change.
    const quint64 count = m_pasteboard.changeCount();
    m_copiedChangeCount = count;
    m_clear = m_timers.start(kClearDelay, [this, count] {
        // Example: after copies at counts 5 and 8, a timer started for 5 does nothing.
        if (m_copiedChangeCount == count) clearIfStillCopied();
    });
}

void SecureCardPasteboard::clearIfStillCopied()
{
    if (m_copiedChangeCount && *m_copiedChangeCount == m_pasteboard.changeCount()) m_pasteboard.clear();
    m_copiedChangeCount.reset();
}

}  // namespace pennrook::app
