#pragma once

#include "interface/AreaContext.h"
#include "model/document/CreditLine.h"
#include "model/capture/CapturedTransaction.h"
#include "ui/RowContent.h"
#include "ui/controls/KitButton.h"
#include "ui/page/PageFrame.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <functional>

class QMenu;
class QVBoxLayout;

namespace pennrook::app {
class CaptureInbox;
}

namespace pennrook::ui {
class PNCapsuleButton;
class ThemedLabel;
}

namespace pennrook::features::capture {

class AutomationPanel;
class CaptureSheet;

// A capsule button of the inbox: a title with an optional symbol in one colour, on an optional wash
// of that colour (the Add-amount pill, Dismiss, the save-ready button).
class CaptureCapsuleButton : public ui::KitButton {
    Q_OBJECT
public:
    enum class Look { plain, wash, glass };
    CaptureCapsuleButton(const QString& title, const QString& systemImage, std::function<QColor(const ui::PaintContext&)> ink,
                         Look look, double height, double sidePadding, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const { return m_title; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    QString m_title;
    QString m_systemImage;
    std::function<QColor(const ui::PaintContext&)> m_ink;
    Look m_look;
    double m_height;
    double m_sidePadding;
};

// The category chip of an inbox row, which opens the menu of the capture kind's categories: the
// chosen category in its colour, an amber "pick a category" while the capture has neither card nor
// category, else a quiet tag.
class CaptureCategoryChip : public ui::KitButton {
    Q_OBJECT
public:
    CaptureCategoryChip(QMenu* menu, QWidget* parent = nullptr);
    void setCapture(const model::capture::CapturedTransaction& capture);
    // Fills the menu each time it opens, from the categories as they stand then.
    void setMenuFiller(std::function<void(QMenu&)> fill) { m_fillMenu = std::move(fill); }
    QString title() const;
    bool needsCategory() const;
    bool showsGuessed() const { return m_capture.categoryGuessed && m_capture.category; }
    QMenu* menu() const { return m_menu; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintButton(QPainter& painter, const ui::PaintContext& ctx) override;

private:
    QList<ui::RowPiece> pieces(const ui::PaintContext& ctx) const;

    QPointer<QMenu> m_menu;
    std::function<void(QMenu&)> m_fillMenu;
    model::capture::CapturedTransaction m_capture;
};

// The page of the capture inbox: the captures that wait for a check, each completed in place (card,
// day, category) and saved alone or with every other ready one, opened in the capture sheet, or
// dismissed; beside them the automation panel.
//
// A script may send hundreds of captures into an inbox that already holds many, against a document
// of tens of thousands of transactions: a change of the inbox makes only the rows of the captures
// that came or changed and lets go of those that left, a change of the document hands the rows'
// card choices the new cards, and the card and category menus are made when they open. A page made
// ahead and hidden follows neither until it is shown. A long inbox has rows only for the captures
// the list has been scrolled to, a batch at a time: opening it, and leaving it, cost what it shows.
class CaptureInboxPage : public PageScaffold {
    Q_OBJECT
public:
    // `app` goes on to the capture sheet; the page itself reads the session and saves captures.
    CaptureInboxPage(app::AreaContext& app, app::DocumentView& store, app::CaptureInbox& inbox, QWidget* parent = nullptr);
    ~CaptureInboxPage() override;

    // The captures of the inbox that are ready to be saved, in inbox order.
    QList<model::capture::CapturedTransaction> readyCaptures() const;
    // Saves the ready captures of `captures` one after the other. A capture no longer in the inbox
    // when its turn comes (dismissed or saved meanwhile) is skipped; the routine stops when editing
    // is no longer allowed or the account changed, and a save that saved nothing leaves its capture
    // waiting and stops the run, which then names it.
    QCoro::Task<> saveCaptures(QList<model::capture::CapturedTransaction> captures);
    void saveReady();
    void dismiss(const QString& captureId);
    void edit(const model::capture::CapturedTransaction& capture);
    void chooseCard(const model::capture::CapturedTransaction& capture, const std::optional<QString>& lineId);
    void chooseDate(const model::capture::CapturedTransaction& capture, const QDate& day);
    void chooseCategory(const model::capture::CapturedTransaction& capture, const QString& key);

    const QSet<QString>& savingIds() const { return m_savingIds; }

    // The parts, for tests.
    CaptureCapsuleButton* saveReadyButton() const { return m_saveReady; }
    QWidget* emptyState() const { return m_emptyState; }
    QList<QWidget*> rows() const;
    QWidget* row(const QString& captureId) const;
    // How many rows the list makes at once: the first of them when it is shown, the next ones as the
    // list is scrolled near its end.
    static constexpr int kRowBatch = 40;
    AutomationPanel* automationPanel() const { return m_panel; }
    CaptureSheet* sheet() const { return m_sheet; }
    QWidget* listHeader() const { return m_header; }

private:
    // A row as it was made: the capture it shows, whether it was being saved, and its card choice.
    struct ShownRow {
        QWidget* widget = nullptr;
        model::capture::CapturedTransaction capture;
        bool saving = false;
        QWidget* card = nullptr;  // a transactions::TxCardToken
    };

    // Brings the list in line with the inbox.
    void refresh();
    void followDocument();
    void showEmptyState();
    void showListHeader();
    void clearList();
    void syncRows(const QList<model::capture::CapturedTransaction>& inbox);
    // Makes the next batch of rows when the list is scrolled near its end, or does not fill the view.
    void showMoreRowsIfNear();
    void dropRow(QWidget* row);
    void setCardChoice(QWidget* card, const model::capture::CapturedTransaction& capture) const;
    QWidget* makeRow(const model::capture::CapturedTransaction& capture, QWidget** card);
    QWidget* makeAmountBlock(const model::capture::CapturedTransaction& capture);
    QList<model::CreditLine> cardLines() const;

    app::AreaContext& m_app;
    app::DocumentView& m_store;
    app::CaptureInbox& m_inbox;
    QSet<QString> m_savingIds;
    CaptureCapsuleButton* m_saveReady = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_header = nullptr;
    ui::ThemedLabel* m_waiting = nullptr;
    QWidget* m_emptyState = nullptr;
    AutomationPanel* m_panel = nullptr;
    QPointer<CaptureSheet> m_sheet;
    QHash<QString, ShownRow> m_shownRows;
    // The day the rows' times were written on ("Today 09:00"), and whether they must all be made again.
    QDate m_rowsDay;
    bool m_rowsStale = false;
    // How many of the inbox's captures have rows: a list costs what it shows, not what waits.
    qsizetype m_rowLimit = kRowBatch;
};

}  // namespace pennrook::features::capture
