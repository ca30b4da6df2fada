/*
 * Prepares a QListView to show rows on a card and adds keyboard handling from outside, without
 * subclassing the view. setUpCardList applies the looks and then calls reachRowsByKeys, which
 * attaches one RowKeys object as a child of the view. That object filters the events of the view
 * and its viewport, keeps a focus ring over the current row and turns the activation keys into a
 * callback.
 */
#include "ui/CardList.h"

#include "ui/DesignTokens.h"
#include "ui/controls/KeyboardReach.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>

namespace pennrook::ui {

namespace {

// The view owns this object, so the reference to the view stays good for as long as events arrive.
// Its object name is how reachRowsByKeys finds it again.
class RowKeys : public QObject {
public:
    RowKeys(QListView& view, std::function<void(const QModelIndex&)> activate)
        : QObject(&view), m_view(view), m_activate(std::move(activate)), m_ring(new FocusRingOverlay(view.viewport(), &view, DesignTokens::focusRing::rowRadius))
    {
        setObjectName(QStringLiteral("rowKeys"));
        view.installEventFilter(this);
        view.viewport()->installEventFilter(this);
        connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this, &RowKeys::place);
    }

    // The ring may already have been destroyed along with the widgets; the QPointer is then null
    // and the delete does nothing.
    ~RowKeys() override { delete m_ring; }

    // Recomputes everything from the view's present state, so any signal or event can call it, in
    // any order and repeatedly.
    void place()
    {
        if (!m_ring) return;
        const QModelIndex current = m_view.currentIndex();
        const bool shows = m_view.hasFocus() && current.isValid();
        if (shows) {
            // visualRect is in viewport coordinates and moves with the scroll position, hence the
            // connection to the scroll bar in the constructor.
            m_ring->setGeometry(m_view.visualRect(current));
            m_ring->raise();
        }
        m_ring->setVisible(shows);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view.viewport()) {
            if (event->type() == QEvent::Resize) place();
            return false;
        }
        switch (event->type()) {
        case QEvent::FocusIn: follow(); break;
        case QEvent::FocusOut: place(); break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // The keypad's Enter arrives with KeypadModifier set, so that flag is masked out;
            // Ctrl+Return, for one, still goes on to the view.
            const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            const bool activates = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
            if (m_activate && plain && activates && m_view.currentIndex().isValid() && !key->isAutoRepeat()) {
                const QModelIndex current = m_view.currentIndex();
                // A disabled row swallows the key without acting. A held key's repeats fail the
                // test above and pass to the view, so one press activates once.
                if (current.flags() & Qt::ItemIsEnabled) m_activate(current);
                return true;
            }
            break;
        }
        default: break;
        }
        return false;
    }

private:
    // Taking the keys: the first row when none has them, and the ring following the row as the
    // arrows, the model or the scrolling move it.
    void follow()
    {
        QAbstractItemModel* model = m_view.model();
        if (!model) return place();
        // NoUpdate makes the first row current without selecting it, so taking the focus does not
        // alter the selection.
        if (!m_view.currentIndex().isValid() && model->rowCount(m_view.rootIndex()) > 0)
            m_view.selectionModel()->setCurrentIndex(model->index(0, 0, m_view.rootIndex()), QItemSelectionModel::NoUpdate);
        // Connected on focus-in because the model can be set after this object is built, as
        // CardRowsOf does. Focus-in recurs, and UniqueConnection keeps repeats from stacking up
        // duplicate calls.
        connect(m_view.selectionModel(), &QItemSelectionModel::currentChanged, this, &RowKeys::place, Qt::UniqueConnection);
        connect(model, &QAbstractItemModel::layoutChanged, this, &RowKeys::place, Qt::UniqueConnection);
        connect(model, &QAbstractItemModel::modelReset, this, &RowKeys::place, Qt::UniqueConnection);
        connect(model, &QAbstractItemModel::rowsInserted, this, &RowKeys::place, Qt::UniqueConnection);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &RowKeys::place, Qt::UniqueConnection);
        place();
    }

    QListView& m_view;
    std::function<void(const QModelIndex&)> m_activate;
    // The ring over the row with the keys, placed on that row.
    QPointer<FocusRingOverlay> m_ring;
};

}  // namespace

void setUpCardList(QListView& view, const CardListSetup& setup)
{
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (!setup.selectable) view.setSelectionMode(QAbstractItemView::NoSelection);
    view.setMouseTracking(true);
    view.viewport()->setAutoFillBackground(false);
    if (setup.transparentStyleSheet) view.setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    if (setup.sizedByRows) view.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    reachRowsByKeys(view, setup.activate);
}

void reachRowsByKeys(QListView& view, std::function<void(const QModelIndex&)> activate)
{
    // A second call replaces the first handler, callback and ring included; with two filters in
    // place, two rings would be drawn. The search stops at direct children, so a list nested
    // deeper keeps its own.
    if (auto* keys = view.findChild<QObject*>(QStringLiteral("rowKeys"), Qt::FindDirectChildrenOnly)) delete keys;
    new RowKeys(view, std::move(activate));
}

}  // namespace pennrook::ui
