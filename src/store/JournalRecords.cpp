#include "store/JournalRecords.h"

#include "model/document/DocumentDelta.h"
#include "model/document/ListChanges.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

namespace pennrook::store::journal {

namespace {

// What a record says of the baseline; whether it says anything.
bool writeBaseline(platform::JsonWriter& w, const Cache& before, const Cache& now)
{
    if (!now.baseline) {
        if (!before.baseline) return false;
        w.key("baseline"), w.beginObject(), w.field("none", true), w.endObject();
        return true;
    }
    if (before.baseline && *before.baseline == *now.baseline) return false;
    w.key("baseline");
    w.beginObject();
    if (*now.baseline == now.state) {
        w.field("from", QStringLiteral("state"));
    } else if (before.baseline) {
        w.field("from", QStringLiteral("baseline"));
        w.key("change");
        model::DocumentDelta::write(w, *before.baseline, *now.baseline);
    } else {
        w.field("from", QStringLiteral("state"));
        w.key("change");
        model::DocumentDelta::write(w, now.state, *now.baseline);
    }
    w.endObject();
    return true;
}

}  // namespace

std::expected<WrittenRecord, QString> recordOf(const Cache& before, const Cache& now, const RecordPlace& place)
{
    platform::JsonWriter w(1024);
    WrittenRecord out;
    w.beginObject();
    w.field("generation", place.generation);
    w.field("revision", place.revision);
    w.field("baseLength", qint64(place.base.length));
    w.field("baseCrc", qint64(place.base.crc));
    w.field("lastState", place.lastState);
    w.field("lastBaseline", place.lastBaseline);
    if (!model::sameDocument(before.state, now.state)) {
        out.state = true;
        w.key("state");
        model::DocumentDelta::write(w, before.state, now.state);
    }
    out.baseline = writeBaseline(w, before, now);
    w.optionalField("revisions", now.revisions);
    w.field("pending", now.pending);
    w.optionalField("partner", now.partner);
    // Last, and of one digit: set once the frame's place is known (see `CacheJournal::append`).
    w.field("room", qint64(0));
    w.endObject();
    auto bytes = w.finish();
    if (!bytes) return std::unexpected(bytes.error().message());
    out.bytes = std::move(*bytes);
    return out;
}

void replayRecord(Cache& cache, const platform::JsonReader& record, qint64 revision, ReplayState& at)
{
    const auto pending = record.member("pending").toBool();
    std::optional<model::SyncRevisions> revisions;
    std::optional<model::SyncPartnerRef> partner;
    bool sync = pending.has_value();
    if (const auto r = record.member("revisions"); sync && !r.isMissing()) {
        auto decoded = r.decode<model::SyncRevisions>();
        if (decoded) revisions = std::move(*decoded);
        else sync = false;
    }
    if (const auto p = record.member("partner"); sync && !p.isMissing()) {
        auto decoded = p.decode<model::SyncPartnerRef>();
        if (decoded) partner = std::move(*decoded);
        else sync = false;
    }
    if (!sync) {
        // Not a record this version wrote: nothing of it is made.
        at.lose(cache);
        return;
    }
    // Records that say which came before: when the one that last changed the document or the
    // baseline is not the one made last, a change in between is missing.
    if (const auto last = record.member("lastState").exactInteger(); last && *last != at.stateAt) at.leaveExactState(cache);
    if (const auto last = record.member("lastBaseline").exactInteger(); last && *last != at.baselineAt)
        at.baselineExact = false;

    // Into `document` as written while `exact`, else by id; whether all of it was made.
    const auto make = [](model::AppData& document, const platform::JsonReader& delta, bool exact) {
        if (exact) return model::DocumentDelta::applyInPlace(document, delta).has_value();
        return model::DocumentDelta::applyWhatFits(document, delta) == 0;
    };
    if (const auto delta = record.member("state"); !delta.isMissing()) {
        if (at.stateExact && !model::DocumentDelta::applyInPlace(cache.state, delta)) {
            at.leaveExactState(cache);
            at.lost = true;
        }
        if (!at.stateExact && !make(cache.state, delta, false)) at.lost = true;
        at.stateAt = revision;
    }
    if (const auto baseline = record.member("baseline"); !baseline.isMissing()) {
        const auto source = baseline.member("from");
        const auto change = baseline.member("change");
        const bool fromState = source.isString() && source.stringView() == "state";
        const bool fromBaseline = source.isString() && source.stringView() == "baseline";
        bool made = false;
        bool exactNow = false;
        if (baseline.member("none").isBool() && change.isMissing()) {
            cache.baseline.reset();
            made = exactNow = true;
        } else if (fromState) {
            // Shares the document's storage when the baseline is the document itself.
            model::AppData next = cache.state;
            made = change.isMissing() || make(next, change, at.stateExact);
            cache.baseline = std::move(next);
            exactNow = at.stateExact;
        } else if (fromBaseline && cache.baseline && !change.isMissing()) {
            made = make(*cache.baseline, change, at.baselineExact);
            exactNow = at.baselineExact;
        }
        at.baselineAt = revision;
        at.baselineExact = made && exactNow;
        if (!made) at.lost = true;
    }
    cache.revisions = std::move(revisions);
    cache.pending = *pending;
    cache.partner = std::move(partner);
    ++at.replayed;
}

}  // namespace pennrook::store::journal
