#pragma once

#include "model/document/Asset.h"
#include "model/assets/PriceReplies.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <functional>
#include <optional>

class QMenu;
class QTimer;
class QVBoxLayout;

namespace pennrook::ui {
class EntryToken;
class SearchCapsule;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features::assets {

// The sheet in which the user finds what a holding follows: a search of the server's instrument
// catalogue while typing, narrowed by kind, and a list of hits to pick one from. It stores nothing;
// the chosen hit goes to `picked` and the sheet closes.
//
// Keystrokes are coalesced: a search goes out once the query and kind stayed the same for 0.35 s,
// and the broad kinds need two characters. Every change starts a new generation, and a reply that
// comes back for an older one is dropped, so a slow answer never replaces a newer query's list.
class InstrumentPickerSheet : public QDialog {
    Q_OBJECT
public:
    using Hit = model::assets::InstrumentHit;
    using Hits = QList<Hit>;
    // One search: the hits, or nothing when it failed.
    using Search = std::function<QCoro::Task<std::optional<Hits>>(QString query, QString kind)>;

    static constexpr int kDebounceMs = 350;

    // `enabled` false (demonstration data): only the sign-in hint, never a request.
    InstrumentPickerSheet(bool enabled, std::optional<model::InstrumentKind> initialKind, Search search,
                          QWidget* parent = nullptr);
    // The search of the application's price service.
    static Search sharedSearch();

    QString query() const { return m_query; }
    std::optional<model::InstrumentKind> kind() const { return m_kind; }
    const Hits& hits() const { return m_hits; }
    bool searching() const { return m_searching; }
    bool failed() const { return m_failed; }
    // The hint the result area shows; empty while it lists hits.
    QString hintText() const;

    void setQuery(const QString& query);
    void setKind(std::optional<model::InstrumentKind> kind);
    // The list as a finished search for `query` left it, without asking anyone (for pictures of the
    // sheet, which are drawn at a fixed moment).
    void showResults(const QString& query, Hits hits);
    // Chooses the hit at `index` of the list: reports it, then closes.
    void choose(int index);

    ui::SearchCapsule* searchField() const { return m_field; }
    ui::EntryToken* kindToken() const { return m_kindToken; }
    QMenu* kindMenu() const { return m_kindMenu; }

Q_SIGNALS:
    void picked(const pennrook::model::assets::InstrumentHit& hit);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void restart();
    void startSearch();
    QCoro::Task<> runSearch(quint64 generation, QString query, QString kind);
    void rebuildResults();
    void rebuildKindMenu();

    bool m_enabled;
    Search m_search;
    QString m_query;
    std::optional<model::InstrumentKind> m_kind;
    Hits m_hits;
    bool m_searching = false;
    bool m_failed = false;
    quint64 m_generation = 0;

    QTimer* m_debounce;
    ui::SearchCapsule* m_field;
    ui::EntryToken* m_kindToken;
    QMenu* m_kindMenu;
    QWidget* m_results;
    QVBoxLayout* m_resultsLayout;
};

}  // namespace pennrook::features::assets
