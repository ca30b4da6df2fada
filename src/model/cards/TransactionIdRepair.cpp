// Repair of repeated transaction ids, run on every decoded document.
//
// Transaction ids must be unique across the whole document: links between records name them, and
// the document check refuses a document in which two transactions share one. Older versions could
// write such documents (one id twice in a card, or on two cards), and refusing them would leave the
// account unable to load, pull or restore forever. So the first holder of an id keeps it and every
// later holder, in any card, gets a new id derived from its card and its own content, so that
// decoding the same stored document twice gives the same ids.

#include "model/document/CreditLine.h"

#include "platform/ByteHash.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QHashFunctions>
#include <QtCore/QSet>

#include <algorithm>
#include <array>
#include <vector>

namespace pennrook::model {

namespace {

// "legacy-tx-" + SHA-256 of the line id in UTF-8, one zero byte and the transaction's JSON with
// sorted keys and no white space.
std::expected<QString, DecodeError> legacyBaseId(const QString& lineId, const Transaction& transaction)
{
    auto encoded = platform::encodeJson(transaction, 1024);
    if (!encoded) {
        return std::unexpected(DecodeError{DecodeError::Kind::dataCorrupted, QStringLiteral("creditLines"),
                                           encoded.error().message()});
    }
    auto parsed = platform::JsonDocument::parse(*encoded);
    if (!parsed) return std::unexpected(std::move(parsed.error()));
    JsonWriter canonical(encoded->size() + 16);
    canonical.copy(parsed->root(), JsonWriter::KeyOrder::sorted);
    const auto bytes = canonical.finish();
    if (!bytes) {
        return std::unexpected(DecodeError{DecodeError::Kind::dataCorrupted, QStringLiteral("creditLines"),
                                           bytes.error().message()});
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(lineId.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(*bytes);
    return QStringLiteral("legacy-tx-") + QString::fromLatin1(hash.result().toHex());
}

// Whether two transactions may share an id, in one pass over a table of 64-bit id hashes: the
// common case (no repeats) compares no strings and builds no set. Two different ids with one hash
// (about once in 2^64 pairs) only send the document through the exact repair below, which then
// leaves every id as it is.
bool mayRepeatId(const QList<CreditLine>& lines)
{
    qsizetype total = 0;
    for (const CreditLine& line : lines) total += line.transactions.size();
    size_t capacity = 16;
    while (capacity < size_t(total) * 2) capacity *= 2;
    const size_t mask = capacity - 1;
    std::vector<quint64> table(capacity);  // 0: a free slot
    // A large document's table is far larger than the cache, and its records lie apart: the ids
    // are hashed a batch at a time (the walk asks for each record ahead of reaching it), and each
    // batch's slots are asked for before any is read.
    constexpr size_t batchSize = 16;
    std::array<quint64, batchSize> batch;
    size_t pending = 0;
    bool repeated = false;
    const auto insertBatch = [&] {
        for (size_t k = 0; k < pending; ++k) __builtin_prefetch(&table[batch[k] & mask], 1);
        for (size_t k = 0; k < pending && !repeated; ++k) {
            const quint64 hash = batch[k];
            for (size_t i = hash & mask;; i = (i + 1) & mask) {
                if (table[i] == hash) {
                    repeated = true;
                    break;
                }
                if (table[i] == 0) {
                    table[i] = hash;
                    break;
                }
            }
        }
        pending = 0;
    };
    for (const CreditLine& line : lines) {
        // Hashing an id takes a few cycles: the records are asked for further ahead than usual.
        line.transactions.forEachReadingText<48, 24>(&Transaction::id, [&](const Transaction& t) {
            batch[pending++] = std::max<quint64>(platform::byteHash(t.id.constData(), size_t(t.id.size()) * sizeof(QChar)), 1);
            if (pending == batchSize) insertBatch();
        });
        if (repeated) return true;
    }
    insertBatch();
    return repeated;
}

}  // namespace

std::expected<QList<CreditLine>, DecodeError> CreditLine::repairDuplicateTransactionIds(const QList<CreditLine>& lines)
{
    if (!mayRepeatId(lines)) return lines;

    QSet<QString> used;
    for (const CreditLine& line : lines)
        for (const Transaction& t : line.transactions) used.insert(t.id);
    qsizetype total = used.size();

    QSet<QString> kept;
    kept.reserve(total);
    QList<CreditLine> repaired = lines;
    for (CreditLine& line : repaired) {
        // Read through const access and write only at a repeat, so that lines without one keep
        // sharing their transaction storage with the decoded document.
        const TransactionList& read = line.transactions;
        for (qsizetype i = 0; i < read.size(); ++i) {
            const Transaction& t = read.at(i);
            if (!kept.contains(t.id)) {
                kept.insert(t.id);
                continue;
            }
            auto base = legacyBaseId(line.id, t);
            if (!base) return std::unexpected(std::move(base.error()));
            QString candidate = *base;
            for (qint64 n = 1; used.contains(candidate); ++n) candidate = *base + u'-' + QString::number(n);
            used.insert(candidate);
            kept.insert(candidate);
            line.transactions.edit(i, [&](Transaction& t) { t.id = candidate; });
        }
    }
    return repaired;
}

}  // namespace pennrook::model
