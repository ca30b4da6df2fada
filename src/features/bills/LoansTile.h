#pragma once

#include "interface/Page.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>

class QVBoxLayout;

namespace pennrook::model {
struct AppData;
}

namespace pennrook::features::bills {

class AncestorMoves;
class LoanBalanceRow;

// The running mortgages and installment plans, each opening its loan on the loans pages. A row's
// parts are made once it comes into view (placed, scrolled or shown into it), and every row's
// with an assistive client listening; until then the row takes the room its parts will take.
class LoansTile : public QWidget {
    Q_OBJECT
public:
    explicit LoansTile(QWidget* parent = nullptr);
    void setDocument(const model::AppData* data);
    int rowCount() const { return m_rows; }
    // Whether every row has made its parts.
    bool allRowsBuilt() const;
    // Makes the parts of the rows whose place lies in view of the window, or of every row.
    void buildRowsInView(bool everyRow = false);

Q_SIGNALS:
    void loanOpened(const QString& loanId, app::Page page);

protected:
    bool event(QEvent* event) override;

private:
    // One running loan as its row shows it.
    struct Line {
        QString icon;
        QString category;
        QString name;
        QString detail;
        double left = 0;
        QString leftText;  // as shown, in the main currency
        QString id;
        app::Page page;
        bool operator==(const Line&) const = default;
    };
    QVBoxLayout* m_list;
    int m_rows = 0;
    std::optional<QList<Line>> m_lines;
    QList<QPointer<LoanBalanceRow>> m_unbuilt;
    // The moves and resizes of the widgets around the tile while a row waits: a scroll moves one
    // of them.
    AncestorMoves* m_ancestors = nullptr;
    // Whether the list has placed its rows since they were made: before that they lie anywhere.
    bool m_placed = false;
};

}  // namespace pennrook::features::bills
