/*
 * Loads the reminder and notification choices from the preferences suite and saves them there.
 * Loading comes in two forms: read leaves the suite untouched and can hand out a lead day or
 * payday outside its range, while reload brings both into range and writes every key back. Missing
 * or unusable values become fixed fallbacks. Key names are spelled out separately for reading,
 * writing and change detection, so the three places have to agree.
 */
#include "model/reminders/ReminderPreferences.h"

#include "platform/UserDefaults.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <limits>

namespace pennrook::model::reminders {

namespace {

// A base-10 whole number with an optional sign and nothing else: a piece with a blank is refused,
// as older versions wrote the list without any.
std::optional<qint64> legacyLeadDayPiece(QStringView piece)
{
    bool negative = false;
    if (piece.startsWith(QLatin1Char('+')) || piece.startsWith(QLatin1Char('-'))) {
        negative = piece.front() == QLatin1Char('-');
        piece = piece.mid(1);
    }
    // Also refuses a lone "+" or "-", whose sign has been cut off by now.
    if (piece.isEmpty()) return std::nullopt;
    qint64 value = 0;
    for (QChar c : piece) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, as signed overflow is undefined. After 922337203685477580 a
        // digit 7 still fits, while for 8 the bound drops to 922337203685477579 and the piece is
        // refused.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

qint64 legacyLeadDay(const platform::UserDefaults& defaults)
{
    const auto text = defaults.stringValue(ReminderSettings::legacyLeadDaysKey);
    if (!text) return 1;
    std::optional<qint64> smallest;
    // Refused pieces are passed over without spoiling the rest: "7,x,3" gives 3, and "7, 3" gives
    // 7 because the blank disqualifies the second piece. Negative counts take part too, so "-2,1"
    // gives -2.
    for (QStringView piece : QStringView(*text).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const auto n = legacyLeadDayPiece(piece)) smallest = smallest ? std::min(*smallest, *n) : *n;
    return smallest.value_or(1);
}

qint64 storedDailyHour(const platform::UserDefaults& defaults)
{
    // Two different cases end at 19: no whole number under the key, and a number outside the
    // choices. A stored 8 is kept, a stored 21 becomes 19.
    const qint64 hour = defaults.intValue(NotificationPrefs::keyPrefix + QStringLiteral("dailyHour")).value_or(19);
    const auto& choices = NotificationPrefs::dailyHourChoices;
    return std::find(choices.begin(), choices.end(), hour) != choices.end() ? hour : 19;
}

QString notificationKey(const char* name)
{
    return NotificationPrefs::keyPrefix + QLatin1String(name);
}

}  // namespace

ReminderSettings ReminderSettings::read(const platform::UserDefaults& defaults)
{
    ReminderSettings s;
    s.isEnabled = defaults.boolValue(enabledKey, false);
    // The presence of the key decides, not its content: a key that holds no whole number gives 0
    // and still keeps the legacy list out of play.
    if (defaults.contains(leadDayKey))
        s.leadDay = defaults.intValue(leadDayKey).value_or(0);
    else
        s.leadDay = legacyLeadDay(defaults);
    return s;
}

ReminderSettings ReminderSettings::reload(platform::UserDefaults& defaults)
{
    ReminderSettings s;
    s.isEnabled = defaults.boolValue(enabledKey, false);
    const qint64 stored = defaults.intValue(leadDayKey).value_or(1);
    s.leadDay = std::find(leadDayChoices.begin(), leadDayChoices.end(), stored) != leadDayChoices.end() ? stored : 1;
    // From this write on leadDayKey exists, so a later read takes its value and no longer consults
    // the legacy list.
    s.write(defaults);
    return s;
}

void ReminderSettings::write(platform::UserDefaults& defaults) const
{
    defaults.setBool(enabledKey, isEnabled);
    defaults.setInt(leadDayKey, leadDay);
}

bool NotificationPrefs::storedFlag(const platform::UserDefaults& defaults, const QString& name, bool fallback)
{
    return defaults.boolValue(keyPrefix + name, fallback);
}

NotificationPrefs NotificationPrefs::read(const platform::UserDefaults& defaults)
{
    NotificationPrefs p;
    const auto flag = [&](const char* name, bool fallback) {
        return storedFlag(defaults, QLatin1String(name), fallback);
    };
    // The fallbacks repeat the struct's member defaults, so an empty suite reads back as a
    // default-constructed NotificationPrefs. Change a default in both places.
    p.confirmPaid = flag("confirmPaid", true);
    p.statementClosing = flag("statementClosing", true);
    p.limitAndBudget = flag("limitAndBudget", true);
    p.dailyReminder = flag("dailyReminder", true);
    p.recaps = flag("recaps", true);
    p.milestones = flag("milestones", true);
    p.hideAmounts = flag("hideAmounts", false);
    p.dailyHour = storedDailyHour(defaults);
    p.paydayDay = defaults.intValue(notificationKey("paydayDay")).value_or(0);
    return p;
}

NotificationPrefs NotificationPrefs::reload(platform::UserDefaults& defaults)
{
    NotificationPrefs p = read(defaults);
    // 40 becomes 31, and -2 becomes 0, which turns the payday note off. The daily hour needs no
    // second check, since read has already repaired it.
    p.paydayDay = std::clamp<qint64>(p.paydayDay, 0, 31);
    p.write(defaults);
    return p;
}

void NotificationPrefs::write(platform::UserDefaults& defaults) const
{
    // These names must stay the ones read asks for; a value saved under another name would come
    // back as its fallback.
    defaults.setBool(notificationKey("confirmPaid"), confirmPaid);
    defaults.setBool(notificationKey("statementClosing"), statementClosing);
    defaults.setBool(notificationKey("limitAndBudget"), limitAndBudget);
    defaults.setBool(notificationKey("dailyReminder"), dailyReminder);
    defaults.setBool(notificationKey("recaps"), recaps);
    defaults.setBool(notificationKey("milestones"), milestones);
    defaults.setBool(notificationKey("hideAmounts"), hideAmounts);
    defaults.setInt(notificationKey("dailyHour"), dailyHour);
    defaults.setInt(notificationKey("paydayDay"), paydayDay);
}

bool ReminderPreferences::affectsReminders(const QString& key)
{
    // A new notification preference has to be listed here as well, or changing it would not ask
    // for a rebuild.
    static const QStringList names{QStringLiteral("confirmPaid"), QStringLiteral("statementClosing"),
                                   QStringLiteral("limitAndBudget"), QStringLiteral("dailyReminder"),
                                   QStringLiteral("dailyHour"),   QStringLiteral("recaps"),
                                   QStringLiteral("milestones"),  QStringLiteral("hideAmounts"),
                                   QStringLiteral("paydayDay")};
    if (key == ReminderSettings::enabledKey || key == ReminderSettings::leadDayKey) return true;
    // The prefix is tested first so that mid cuts off a real prefix and not the start of some
    // unrelated key. A key under the prefix whose name is not listed gives false.
    return key.startsWith(NotificationPrefs::keyPrefix) && names.contains(key.mid(NotificationPrefs::keyPrefix.size()));
}

}  // namespace pennrook::model::reminders
