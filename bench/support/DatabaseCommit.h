#pragma once

#include <optional>
#include <vector>

namespace pennrook::bench {

// A write-ahead database's commit on the same disk: python3's sqlite3, one UPDATE of one row of a
// 45,000-row table in its own transaction, with journal_mode=WAL and synchronous=FULL (the log is
// synced on every commit). The script times its own commits and prints their median: 31 of them
// one after another, or with `pausesMs` before each (one commit a pause), when the commits it is
// set beside come at a pace of their own. On this kind of disk a sync right after another is quicker
// than one after a pause, so a commit compared with the store's edits is made at their pace.
// The script's median, or nothing when python3 with sqlite3 did not run.
std::optional<double> databaseCommitMedianMs(const std::vector<double>& pausesMs = {});

}  // namespace pennrook::bench
