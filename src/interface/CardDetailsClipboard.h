#pragma once

#include <QtCore/QString>

namespace pennrook::app {

// Card details copied to the clipboard, concealed from clipboard managers and wiped again soon.
// The secure card pasteboard is the one implementation.
class CardDetailsClipboard {
public:
    virtual ~CardDetailsClipboard() = default;

    // The application's clipboard of card details.
    static CardDetailsClipboard& shared();

    virtual void copy(const QString& text) = 0;
    // Empties the clipboard when it still holds the copy, and forgets the copy either way.
    virtual void clearIfStillCopied() = 0;
};

}  // namespace pennrook::app
