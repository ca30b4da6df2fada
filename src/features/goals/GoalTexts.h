#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>

// The goal screens' small texts of amounts and days.
namespace pennrook::features::goals {

// "+" or "-" and the money text of the change's size, isolated left to right: "-" for a change that
// is not above 0 when `zeroIsNegative`, no sign for 0 otherwise.
QString goalChangeText(double change, bool zeroIsNegative);

// A stored date as a long date: without the year in the current year; a text that is no
// "yyyy-MM-dd…" date stays as given.
// fold into the asset figure texts
QString goalLongDateText(const QString& date, QDate today);

}  // namespace pennrook::features::goals
