#pragma once

#include <QtCore/QString>
#include <QtGui/QImage>

#include <QCoro/QCoroTask>

#include <optional>

namespace pennrook::model::transactions {

// The receipt pictures a capture keeps in the account's receipts folder, as a transaction's detail
// reads them back: only a bare file name (no folder parts, not "." or ".."), at most
// kMaxReceiptBytes, and data that decodes as a picture; none otherwise.
inline constexpr qint64 kMaxReceiptBytes = 20'000'000;

bool isBareFileName(const QString& name);
// The test and the read, synchronously (what the worker runs).
std::optional<QImage> readReceiptImage(const QString& folder, const QString& fileName);
// The same, read off the GUI thread.
QCoro::Task<std::optional<QImage>> loadReceiptImage(QString folder, QString fileName);

}  // namespace pennrook::model::transactions
