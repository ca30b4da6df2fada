#pragma once

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace pennrook::bench {

// A write-ahead database's commit on the same disk: python3's sqlite3, one UPDATE of one row of a
// 45,000-row table in its own transaction, with journal_mode=WAL and synchronous=FULL (the log is
// synced on every commit). The script times its own commits and prints their median: 31 of them
// one after another. The script's median, or nothing when python3 with sqlite3 did not run.
std::optional<double> databaseCommitMedianMs();

// One commit of the database's after a pause, as one of the edits it is set beside came after the
// pause before it; `kind` tells those edits apart (an edit made once its push was answered, one
// made while a push is out).
struct PausedCommit {
    double pauseMs = 0;
    int kind = 0;
};

// The database's commits at the edits' own pace: one commit after each pause, in the order the
// edits came, the whole run of them gone through as often as it takes for every kind to have
// `atLeast` commits; the median of the commits after each kind's pauses, by kind (0 to `kinds` - 1).
// On this kind of disk a sync right after another is quicker than one after a pause, so each kind of
// edit is compared with the database's commits after pauses like its own, never with a median over
// both paces. Nothing when python3 with sqlite3 did not run, or a kind has no pause.
std::optional<std::vector<double>> databaseCommitMediansAtPaceMs(const std::vector<PausedCommit>& pauses, int kinds,
                                                                 int atLeast = 21);

// One figure of an edit's median (the whole edit, or a stage of it), of the kind of edit given, for
// the ratios below: its counter is "x_database_after_<kind>_pause" followed by `stage`.
struct EditMedian {
    int kind = 0;
    std::string stage;
    double ms = 0;
};

// The edits' medians beside the database's commits at their own pace (databaseCommitMediansAtPaceMs
// over `pauses`), each kind of edit beside the commits after its own pauses: per kind, named as in
// `kindNames`, "<kind>_pause_median_ms" (the pace), "database_after_<kind>_pause_ms" and the ratio
// of each of its `medians` to that, with the goal of 2 beside them ("goal_x_database_after_its_pause").
void reportDatabaseAtTheEditsPace(benchmark::State& state, const std::vector<PausedCommit>& pauses,
                                  const std::vector<std::string>& kindNames, const std::vector<EditMedian>& medians);

}  // namespace pennrook::bench
