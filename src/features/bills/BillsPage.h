#pragma once

#include "interface/Page.h"
#include "locale/AppLanguage.h"
#include "model/bills/BillsCalendar.h"
#include "model/bills/BillsHistory.h"
#include "model/bills/BillsSections.h"
#include "ui/page/PageFrame.h"
#include "features/bills/LoansTile.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <optional>

#include <QtWidgets/QDialog>
class QMenu;
class QHBoxLayout;
class QVBoxLayout;

namespace pennrook::app {
class AppEvents;
class BillActions;
class DocumentView;
class LoanActions;
class WindowNavigation;
}  // namespace pennrook::app

namespace pennrook::ui {
class CapsuleMenu;
class GlassMenuButton;
class Motion;
class CapsuleIconButton;
class FilterChip;
class ThemedLabel;
}  // namespace pennrook::ui

namespace pennrook::features {
class CardServices;
}

namespace pennrook::features::bills {

class AncestorMoves;
class BillCalendar;
class BillListRow;
class BillsPaymentCardStack;
class BillsSummaryTile;

// Everything the bills page shows, derived afresh from the document on each redraw.
struct BillsPageData {
    QList<model::Bill> bills;
    model::bills::BillsLoanLists loans;
    QList<model::bills::BillsHistoryRecord> records;
    QList<QString> months;  // newest first, this month first
    QString currentMonth;
    QString shownMonth;
    int monthIndex = 0;
    model::bills::BillsCalendarEntry::Days calendarEntries;
    model::bills::BillsSections sections;
    bool hasAnything = false;
    QStringList categories;  // the category menu's keys
};

// The bills page: a side column with the calendar, the paid summary and the loans, and a main
// column with the filters, the due-payment cards and the bills of other months. It changes the
// document only through the app's bill and loan operations.
class BillsPage : public PageScaffold {
    Q_OBJECT
public:
    // `cards` draws the card faces of the sheets the page opens.
    BillsPage(app::BillActions& bills, app::LoanActions& loans, app::WindowNavigation& navigation, app::AppEvents& events,
              app::DocumentView& store, const CardServices* cards, QWidget* parent = nullptr);

    // Works out what the page shows for a document and the view state (the records come through
    // `memo`, so an unchanged document is not walked again).
    static BillsPageData derive(const model::AppData* data, bool showLoans, const model::bills::BillsListOptions& options,
                                std::optional<QString> calendarMonth, const model::loans::LoanRowSources& rows,
                                const model::calendar::Clock& clock, model::bills::KeptBillsHistory& memo,
                                const model::bills::BillBrandLookup& brands = model::bills::BillBrandLookup::standard());
    // The same with the paid history already at hand (the page takes the store's kept one).
    static BillsPageData derive(const model::AppData* data, bool showLoans, const model::bills::BillsListOptions& options,
                                std::optional<QString> calendarMonth, const model::loans::LoanRowSources& rows,
                                const model::calendar::Clock& clock, QList<model::bills::BillsHistoryRecord> records,
                                const model::bills::BillBrandLookup& brands = model::bills::BillBrandLookup::standard());

    const BillsPageData& data() const { return m_data; }
    const model::bills::BillsListOptions& options() const { return m_options; }
    bool showsLoans() const;
    QSet<QString> working() const { return m_working; }

    void setSort(model::bills::BillsSort sort);
    void setFilter(model::bills::BillsFilter filter);
    void setCategory(std::optional<QString> category);
    void setShowLoans(bool shown);
    void selectDay(int day);
    void clearDay();
    void showEarlierMonth();
    void showLaterMonth();
    void setSummaryPeriod(model::bills::BillsDonutPeriod period);

    QCoro::Task<> toggleBill(model::Bill bill);
    QCoro::Task<> toggleLoan(model::bills::BillsLoanPayment payment);
    QCoro::Task<> toggleRow(model::bills::BillsPayableRow row);
    void openRow(const model::bills::BillsPayableRow& row);
    void openBill(const model::Bill& bill);
    void editBill(const model::Bill& bill);
    void askDelete(const model::Bill& bill);

    BillCalendar* calendar() const { return m_calendar; }
    BillsSummaryTile* summaryTile() const { return m_summary; }
    LoansTile* loansTile() const { return m_loans; }
    BillsPaymentCardStack* cardStack() const { return m_stack; }
    QList<BillListRow*> otherMonthRows() const { return m_otherRows; }
    bool showsEmptyState() const { return m_emptyShown; }
    QString noMatchText() const { return m_noMatch; }
    QString headerTitle() const;
    bool headerIsTwoRows() const { return m_headerTwoRows; }
    QDialog* detailSheet() const { return m_detail; }
    QDialog* formSheet() const { return m_form; }
    QMenu* sortMenu() const { return m_sortMenu; }
    ui::GlassMenuButton* sortButton() const { return m_sortButton; }
    ui::GlassMenuButton* categoryButton() const { return m_categoryButton; }
    QMenu* categoryMenu() const { return m_categoryMenu; }
    QMenu* filterMenu() const { return m_filterMenu; }
    // The list settling on the bills of a category chosen or let go.
    ui::Motion* listMotion() const { return m_listMotion; }

    // Redraws from the document.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeHeaderChips();
    model::loans::LoanRowSources loanRows() const;
    // The bills' brands, each name's remembered with the account's document.
    model::bills::BillBrandLookup brands() const;
    void buildColumns();
    void rebuildMenus();
    void rebuildHeader();
    void rebuildMain();
    void documentChanged();
    void refreshSoon();
    void stepListMotion();

    app::BillActions& m_bills;
    app::LoanActions& m_loanActions;
    app::WindowNavigation& m_navigation;
    // Goes with the application: what outlives it does not call its operations.
    QPointer<app::AppEvents> m_app;
    app::DocumentView& m_store;
    const CardServices* m_cards;
    model::bills::BillsListOptions m_options;
    std::optional<QString> m_calendarMonth;
    model::bills::BillsDonutPeriod m_summaryPeriod = model::bills::BillsDonutPeriod::monthly;
    QSet<QString> m_working;
    BillsPageData m_data;

    QMenu* m_sortMenu = nullptr;
    QMenu* m_categoryMenu = nullptr;
    QMenu* m_filterMenu = nullptr;
    ui::GlassMenuButton* m_sortButton = nullptr;
    ui::GlassMenuButton* m_categoryButton = nullptr;
    BillCalendar* m_calendar = nullptr;
    BillsSummaryTile* m_summary = nullptr;
    LoansTile* m_loans = nullptr;
    QWidget* m_main = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    QWidget* m_header = nullptr;
    ui::ThemedLabel* m_headerTitle = nullptr;
    QHBoxLayout* m_headerTop = nullptr;
    QWidget* m_headerChips = nullptr;
    bool m_headerTwoRows = false;
    ui::FilterChip* m_dayChip = nullptr;
    ui::FilterChip* m_categoryChip = nullptr;
    ui::CapsuleMenu* m_filterButton = nullptr;
    QWidget* m_body = nullptr;
    ui::Motion* m_listMotion = nullptr;
    BillsPaymentCardStack* m_stack = nullptr;
    std::optional<int> m_stackDay;
    QList<BillListRow*> m_otherRows;
    // What the rows of other months were built from; unchanged, they stay as they are.
    struct OtherMonthsShown {
        QList<model::Bill> bills;
        QStringList cards;
        bool afterCards = false;
        QStringList amounts;  // as shown, in the main currency
        QDate today;
        locale::AppLanguage language;
        bool operator==(const OtherMonthsShown&) const = default;
    };
    std::optional<OtherMonthsShown> m_otherShown;
    QList<QWidget*> m_otherWidgets;
    bool m_refreshDue = false;
    bool m_refreshPosted = false;
    bool m_emptyShown = false;
    QString m_noMatch;
    QPointer<QDialog> m_detail;
    QPointer<QDialog> m_form;
};

}  // namespace pennrook::features::bills
