#pragma once

#include "currency/FxRates.h"
#include "model/calendar/DayKeys.h"
#include "model/document/AppDataFwd.h"
#include "model/spending/SpendingDisplay.h"
#include "locale/AppLanguage.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

#include <optional>
#include <utility>

// The short texts and dates the transaction forms, the detail sheet and the history rows show:
// dates from day keys, day labels, the day and time of a stamp, the hint under an amount typed in
// another currency, a card's balance or remaining limit, the user's initial and a row's note.
namespace pennrook::model::transactions {

// Day keys are read by the calendar's rules.
using ::pennrook::model::calendar::DayParts;
using ::pennrook::model::calendar::dayParts;
using ::pennrook::model::calendar::dateFromDayKey;

// "Monday, 5 Jan 2026" in the language; any key that names no real day comes back unchanged.
QString longDayLabel(const QString& key, locale::AppLanguage language);
// "5 Jan"; any key that names no real day comes back unchanged.
QString shortDayLabel(const QString& key, locale::AppLanguage language);

// The local day ("%04d-%02d-%02d") and time ("%02d:%02d") of an ISO 8601 stamp with a zone
// designator (with or without fractional seconds); none otherwise.
std::optional<std::pair<QString, QString>> timestampDayAndTime(const QString& stamp, const QTimeZone& zone);

// The caption under an amount typed in `code`: the code alone in the main currency or without a
// positive amount or rate, else "USD · ≈ Rp160,000".
QString foreignAmountHint(const QString& code, const QString& typedText, const pennrook::currency::FxRates& rates);

// The second half of a card's menu entry: "Left <remaining limit>" for a card, "Balance <balance>"
// for a debit line or wallet, in the line's own currency; none without a document.
std::optional<QString> cardPickerDetail(const CreditLine& line, const std::optional<AppData>& document,
                                        const pennrook::currency::FxRates& rates);

// The initial of the user's own owner badge: the e-mail's first character, else the user name's,
// upper-cased; "?" without either.
QString accountInitial(const std::optional<QString>& email, const std::optional<QString>& username);
// The initial of the partner's owner badge: the user name's first character, upper-cased; "?" for
// an empty name.
QString partnerInitial(const QString& username);

// The note under a history row: an awaited payback, else an admin fee, else a received payback.
std::optional<QString> entryAmountNote(const spending::SpendingDisplayEntry& entry);

}  // namespace pennrook::model::transactions
