#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

namespace pennrook::platform {

// The desktop's clipboard, with a change count: a number that moves on whenever anything writes
// to the clipboard (this application or another), so a copy can later tell whether the clipboard
// still holds it without reading it back. Lives on the GUI thread.
class Pasteboard : public QObject {
    Q_OBJECT
public:
    // The MIME type by which clipboard managers recognise data they must not keep in their history
    // or show, and its value.
    static constexpr const char* kConcealedHintType = "x-kde-passwordManagerHint";
    static constexpr const char* kConcealedHintValue = "secret";

    // The application's clipboard (QGuiApplication's); created on first use.
    static Pasteboard& general();

    quint64 changeCount() const { return m_changeCount; }
    // Puts `text` on the clipboard, marked as concealed. Counts as one change.
    void writeConcealedText(const QString& text);
    // Empties the clipboard. Counts as one change.
    void clear();
    // The plain text on the clipboard (tests and diagnostics).
    QString text() const;

Q_SIGNALS:
    void changed();

private:
    Pasteboard();
    void onClipboardChanged(int mode);

    quint64 m_changeCount = 0;
    bool m_writing = false;
};

}  // namespace pennrook::platform
