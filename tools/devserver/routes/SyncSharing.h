#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <boost/json/object.hpp>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

// Who sees and writes which records of a household's two documents: the lists that carry an owner
// mark, the caller's own part of a push, the partner's shared records in the caller's view and the
// partner's lists a push may write.
namespace devserver::syncing {

namespace json = boost::json;

// The record lists of a document that carry `ownerAccountId`, with the sharing switch that
// decides whether the partner sees them.
struct OwnedList {
    std::string_view key;
    std::string_view sharing;
};
constexpr std::array kOwnedLists{
    OwnedList{"creditLines", "wallet"},
    OwnedList{"sharedLimitGroups", "wallet"},
    OwnedList{"bills", "bills"},
    OwnedList{"mortgages", "mortgage"},
    OwnedList{"installments", "installment"},
    OwnedList{"assets", "netWorth"},
    OwnedList{"netWorthHistory", "netWorth"},
    OwnedList{"assetCategoryHistory", "netWorth"},
    OwnedList{"spendingEntries", "spendingIncome"},
    OwnedList{"budgets", "spendingIncome"},
    OwnedList{"goals", "goals"},
    OwnedList{"rewardRedemptions", "rewards"},
};

struct Partner {
    qint64 id = 0;
    QString username;
};

struct StoredDocument {
    json::object state;
    // `state` as stored: a reply that shows the document as it is sends this text again instead of
    // writing it anew.
    QByteArray text;
    QString revision;
    QString updatedAt;
    // The push that wrote this revision: its session, and the base revision it named (none when it
    // named none). A session's pushes leave one after another, each holding the edits of those
    // before it, so a later push of that session on the same base continues this document.
    qint64 writerSession = 0;
    std::optional<QString> writerBase;
    // False when `state` (and `text`, when `hasText` is false) was left unread because
    // `fingerprint` already tells this document from another (see `Fingerprints`); `parseState`
    // and `readText` read them when they are needed after all.
    bool parsed = true;
    bool hasText = true;
    std::optional<quint64> fingerprint;
};

// "Invalid body: <list>[<index>].ownerAccountId is not an account id." for the first record of
// `state` whose owner mark is neither absent, null nor an account id.
std::optional<QString> badOwnerMark(const json::object& state, std::string_view member);
// The caller's own part of a pushed document: records without an owner or owned by the caller.
// Takes the document to keep what it can: a caller that needs the push afterwards passes a copy.
json::object ownPart(json::object state, qint64 accountId);
// The caller's view as JSON text: their own document with the partner's shared records appended to
// each list. Without a partner's document it is the caller's document as stored.
QByteArray mergedView(const StoredDocument* own, const Partner* partner, const StoredDocument* partnerDoc);
// The partner's lists a push writes: only lists the partner shares (the caller may write no
// others), only those whose partner records the push changed against its baseState, and only
// where the result differs from what the partner holds now (a push sent again after its reply
// was lost has nothing left to write). Without a baseState nothing tells an edit from an old
// copy, so nothing is written.
std::vector<const OwnedList*> partnerListsToWrite(const json::object& pushed, const json::object* baseState,
                                                  qint64 partnerId, const json::object& partnerState);
// The partner's document with `lists` taken from the push: in each, the records the caller saw
// are replaced by the caller's version of them (owner mark removed); records the caller could not
// see stay. Every other list stays as the partner has it.
json::object withPartnerEdits(json::object partnerState, const json::object& pushed, qint64 partnerId,
                              const std::vector<const OwnedList*>& lists);

}  // namespace devserver::syncing
