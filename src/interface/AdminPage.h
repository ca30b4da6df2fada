#pragma once

namespace pennrook::app {

// The pages of the administration console, in the sidebar's order; none on the model means the
// personal pages are shown. What each page is and reads stands in its row of `AdminPageTable.h`.
enum class AdminPage { overview, users, downloads, retention, revenue, transactions, alerts, settings, feedback, testers, errors };

}  // namespace pennrook::app
