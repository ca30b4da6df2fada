#pragma once

#include "interface/CardDetailsClipboard.h"
#include "platform/Pasteboard.h"
#include "platform/Timers.h"

#include <QtCore/QString>

#include <chrono>
#include <memory>
#include <optional>

namespace pennrook::app {

// Card details copied to the clipboard: marked concealed so clipboard managers neither keep nor
// show them, and wiped again after a minute, when the app locks, when all card details are
// deleted and when the application ends, each time only while the clipboard still holds that
// copy (something the user copied since is left alone). GUI thread only.
class SecureCardPasteboard : public CardDetailsClipboard {
public:
    static constexpr std::chrono::seconds kClearDelay{60};

    SecureCardPasteboard(platform::Pasteboard& pasteboard, platform::Timers& timers);
    static SecureCardPasteboard& shared();

    // The clipboard's change count right after the last copy; none once cleared or forgotten.
    std::optional<quint64> copiedChangeCount() const { return m_copiedChangeCount; }

    void copy(const QString& text) override;
    // Empties the clipboard when it still holds the copy, and forgets the copy either way.
    void clearIfStillCopied() override;

private:
    platform::Pasteboard& m_pasteboard;
    platform::Timers& m_timers;
    std::optional<quint64> m_copiedChangeCount;
    // The clear of the newest copy; a newer copy replaces it (the older one would find its copy
    // overwritten and do nothing anyway).
    std::unique_ptr<platform::TimerHandle> m_clear;
};

}  // namespace pennrook::app
