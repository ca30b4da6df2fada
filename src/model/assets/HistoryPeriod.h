#pragma once

#include "model/calendar/Clock.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <optional>

namespace pennrook::model::assets {

// Whether a history chart runs by month or by year. Its keys are "yyyy-MM" and "yyyy": keys of one
// kind sort chronologically as plain text, so the lists below are ordered by text.
enum class HistoryPeriod { monthly, yearly };
inline constexpr std::array<HistoryPeriod, 2> allHistoryPeriods{HistoryPeriod::monthly, HistoryPeriod::yearly};

// "Monthly" / "Yearly" in the current app language.
QString historyPeriodLabel(HistoryPeriod period);

// A day key ("yyyy-MM-dd", or a longer stamp) cut to the key of its period; a shorter text stays
// whole.
QString periodKeyOf(const QString& day, HistoryPeriod period);

// The key of the period that holds today in the clock's zone.
QString currentPeriodKey(HistoryPeriod period, const calendar::Clock& clock = calendar::Clock::system());

// The period keys of `dates` and of the current period, once each, newest first. Never empty: the
// current period is there even when no date falls in it.
QStringList historyPeriodKeys(const QStringList& dates, HistoryPeriod period, const QString& currentKey);
QStringList historyPeriodKeys(const QStringList& dates, HistoryPeriod period, const calendar::Clock& clock = calendar::Clock::system());

// The period before `key`: the month before, or the year before; none for a key that cannot be read.
std::optional<QString> previousPeriodKey(const QString& key, HistoryPeriod period);

// How a key is shown in menus and captions: the short month and year ("Mar 2025") by month, the
// year itself by year.
QString historyKeyLabel(const QString& key, HistoryPeriod period);

}  // namespace pennrook::model::assets
