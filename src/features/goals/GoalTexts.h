#pragma once

#include <QtCore/QString>

// The goal screens' small texts of amounts.
namespace pennrook::features::goals {

// "+" or "-" and the money text of the change's size, isolated left to right: "-" for a change that
// is not above 0 when `zeroIsNegative`, no sign for 0 otherwise.
QString goalChangeText(double change, bool zeroIsNegative);

}  // namespace pennrook::features::goals
