#pragma once

#include "model/capture/CapturedTransaction.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::model {
namespace calendar { class Clock; }
}

// Reading the text lines recognised on a photographed receipt or payment screen. Nothing here
// fails: what cannot be found stays empty.
namespace pennrook::model::importing {

struct ReceiptSummary {
    std::optional<QString> merchant;
    std::optional<double> total;  // as written on the receipt, in its own units
    std::optional<QString> date;  // "yyyy-MM-dd", a real calendar day
    QList<capture::ReceiptItem> items;
    bool totalFromKeyword = false;  // false when the total is the largest amount, or absent

    bool operator==(const ReceiptSummary&) const = default;
};

// The recognised lines in reading order.
ReceiptSummary parseReceipt(const QStringList& lines);

// A capture of what a receipt or payment screen showed, for review: its total as the amount
// (absent when none was found), the merchant as description, the receipt's day (else today on
// `clock`), its items, an expense category guessed from the description among `categories` and
// the whole recognised `text`. It has no currency: the total is in the base currency.
capture::CapturedTransaction makeCapture(const ReceiptSummary& summary, const QString& text, const QList<QString>& categories,
                                capture::CaptureSource source, const calendar::Clock& clock);

}  // namespace pennrook::model::importing
