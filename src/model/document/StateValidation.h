#pragma once

#include "platform/JsonCodec.h"
#include "platform/JsonWriter.h"

#include <QtCore/QMap>
#include <QtCore/QString>

#include <expected>
#include <string_view>
#include <variant>

namespace pennrook::model {

struct AppData;
struct Transaction;

// Why a document was refused by the checks that run before the system trusts it.
struct InvalidDocument {
    enum class Kind {
        data,      // a value breaks a rule; `path` says where ("state.bills.dueDay", "bills.id", ...)
        tooLarge,  // the file is larger than the importer accepts
    };
    // What is wrong with the data at `path`, for words the person can follow.
    enum class Reason {
        value,       // a value that breaks its rule
        repeatedId,  // two records of one list share an id
        badId,       // a record without an id, or with one that is empty, too long or holds path characters
        tooMany,     // a list longer than is kept
    };
    Kind kind = Kind::data;
    QString path;
    Reason reason = Reason::value;

    static InvalidDocument data(QString path, Reason reason = Reason::value) { return {Kind::data, std::move(path), reason}; }
    static InvalidDocument tooLarge() { return {Kind::tooLarge, {}, Reason::value}; }

    // The text shown to the user who handed the data over (a backup, a file): a localisation key
    // and its arguments, resolved where it is shown; it names the place in the file. The account's
    // own document, which nobody hands over, is refused in words of the store's (no path).
    QString textKey() const;
    QMap<QString, QString> textArguments() const;
    // English text for logs.
    QString message() const;

    bool operator==(const InvalidDocument&) const = default;
};

// The failures of reading or checking a document: a refused value, a JSON text that does not read,
// or a document that cannot be written.
struct DocumentError {
    std::variant<InvalidDocument, platform::DecodeError, platform::EncodeError> error;

    DocumentError(InvalidDocument e) : error(std::move(e)) {}
    DocumentError(platform::DecodeError e) : error(std::move(e)) {}
    DocumentError(platform::EncodeError e) : error(std::move(e)) {}

    const InvalidDocument* invalid() const { return std::get_if<InvalidDocument>(&error); }
    QString message() const;
    bool operator==(const DocumentError&) const = default;
};

// The checks a document passes before it is cached, accepted from the server or restored. They
// work on the document's JSON, bound the number of values, list lengths and numbers, require real
// dates and sane day and month counts, and keep record ids short, unique and free of path
// characters (ids later become parts of file names).
namespace StateValidation {

inline constexpr qsizetype maxValues = 500000;
inline constexpr qsizetype maxListElements = 20000;
inline constexpr double maxMagnitude = 1e15;
inline constexpr qsizetype maxIdLength = 200;

// Writes the document as JSON, reads it back and checks it, with transaction ids unique across the
// whole document.
std::expected<void, DocumentError> validate(const AppData& document);

// The document's JSON, checked as `validate` checks it on the same pass over the records: the text
// that is stored is the text that was checked, and a commit writes its document once. The failure
// is the one `validate` gives. `reserveBytes` sizes the text at once (a document is about as long
// as the one before it); `buffer` is storage to write into, no longer shared with anyone.
std::expected<QByteArray, DocumentError> encodeValidated(const AppData& document, qsizetype reserveBytes = 4096,
                                                         QByteArray buffer = {});

// How many values the checks count in the document (every scalar, object and list), to weigh
// what may still be added to it against `maxValues`.
qsizetype valueCount(const AppData& document);
// The same for one transaction, as a card's list holds it.
qsizetype valueCount(const Transaction& transaction);

// The check of an already parsed document object.
std::expected<void, InvalidDocument> checkDocument(const platform::JsonReader& state, bool allowDuplicateTransactionIds);

// A real calendar date written "yyyy-MM-dd".
bool isValidDayKey(std::string_view text);
bool isValidDayKey(QStringView text);

}  // namespace StateValidation

}  // namespace pennrook::model
