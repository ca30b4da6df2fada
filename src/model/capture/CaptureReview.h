#pragma once

#include "locale/NumberText.h"
#include "model/capture/CapturedTransaction.h"
#include "locale/AppLanguage.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

#include <optional>

// The rules the capture sheet and the capture inbox decide by: when a capture may be saved, how its
// typed amount reads, and the texts of an inbox row.
namespace pennrook::model::capture {

// Ready to be saved: an amount above zero within the bound of every typed amount, and a card or a
// category (either is enough).
bool isReady(const CapturedTransaction& capture);

// Why an amount read from outside (a bank message, a receipt, a script) cannot be kept, by the
// bound every typed amount is held to: none for an amount above zero and within it.
std::optional<locale::AmountIssue> capturedAmountIssue(double amount);

// The amount typed in the review, by the one reading of typed amounts (grouped by the app's marks
// or by Indonesian grouping, "." before the decimals); nothing for any other text.
std::optional<double> amountFromText(const QString& text);

// The amount as the review shows it for editing: plain decimals, grouped by thousands
// (12345.5 as "12,345.5"); empty for none.
QString amountInputText(const std::optional<double>& amount);

// Whether the review may save `capture` with `amountText` typed: an amount above zero that reads
// (within the bound of every typed amount), and an expense with a card or else a category.
bool canSave(const CapturedTransaction& capture, const QString& amountText);
// Why `amountText` cannot be saved, in the current language; none while it reads, or is empty.
std::optional<QString> amountProblem(const QString& amountText);

// Whether the review asks for a category: none chosen, and not an expense with a card.
bool asksForCategory(const CapturedTransaction& capture);

// A description that is only a QRIS payment account number ("PAN: 9360 0912…").
bool isQrisAccountText(const QString& description);

// The row title: the payment text for a QRIS account number, the source's name for an empty
// description, else the trimmed description.
QString displayTitle(const CapturedTransaction& capture);

// The capture as it is saved: a QRIS account number replaced by the payment text.
CapturedTransaction replacingQrisDescription(CapturedTransaction capture);

// When the capture came in, in `zone` seen at `now`: "Today 14:05", "Yesterday 09:30" or
// "5 Mar 18:00" (no year); empty when `createdAt` is not an ISO 8601 date-time with a zone.
QString timeLabel(const QString& createdAt, const QDateTime& now, const QTimeZone& zone, locale::AppLanguage language);

// The capture's currency code upper-cased, "IDR" when it has none.
QString currencyCode(const CapturedTransaction& capture);

}  // namespace pennrook::model::capture
