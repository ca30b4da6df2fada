#include "widgethost/AddWidgetGallery.h"

#include "locale/Localize.h"
#include "widgethost/HostIcon.h"
#include "widgethost/WidgetHost.h"
#include "widgethost/ScreenFit.h"
#include "widgethost/WidgetWindow.h"

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QWindow>

#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QKeyEvent>
#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace pennrook::widgethost {

using platform::WidgetFamily;

namespace {
constexpr int kGalleryMargin = 16;
constexpr int kGallerySpacing = 12;
constexpr int kGalleryListWidth = 200;
// The list widens for a longer name up to this, past it a name is cut short with an ellipsis.
constexpr int kGalleryListMaxWidth = 320;
// Room around a name in the list, on both sides: the list's padding and the item's (see the style
// sheet below), the spacing between items, the margins the item view keeps around a text, and a
// little to spare for the style's rounding.
constexpr int kGalleryNameRoom = 2 * (6 + 10 + 2 + 4) + 12;
}  // namespace

AddWidgetGallery::AddWidgetGallery(WidgetHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("addWidgetGallery"));
    setWindowIcon(hostIcon());
    setWindowTitle(locale::localize(u"mac.widgetHostAddWidget"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kGalleryMargin, kGalleryMargin, kGalleryMargin, kGalleryMargin);
    layout->setSpacing(kGallerySpacing);

    m_kinds = new QListWidget(this);
    m_kinds->setObjectName(QStringLiteral("galleryKinds"));
    m_kinds->setFixedWidth(kGalleryListWidth);
    m_kinds->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_kinds->setTextElideMode(Qt::ElideRight);
    // Room around each kind and a rounded choice, in the colours of the desktop's light or dark
    // palette: the host draws with plain Qt, not the application's kit.
    m_kinds->setFrameShape(QFrame::NoFrame);
    m_kinds->setSpacing(2);
    m_kinds->setStyleSheet(QStringLiteral(
        "QListWidget#galleryKinds { background: palette(alternate-base); border: 2px solid transparent; border-radius: 10px;"
        " padding: 4px; }"
        // The keys in the list show as a ring round it, as they do round any control with them.
        "QListWidget#galleryKinds:focus { border-color: palette(highlight); }"
        "QListWidget#galleryKinds::item { padding: 7px 10px; border-radius: 7px; }"
        "QListWidget#galleryKinds::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
    for (const platform::WidgetKindInfo& info : m_host.offeredKinds()) {
        auto* item = new QListWidgetItem(info.displayName, m_kinds);
        item->setData(Qt::UserRole, info.kind);
    }
    fitKindsWidth();
    layout->addWidget(m_kinds);

    auto* right = new QVBoxLayout;
    right->setSpacing(kGallerySpacing / 2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("galleryTitle"));
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    m_title->setFont(titleFont);
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("galleryDescription"));
    m_description->setTextFormat(Qt::PlainText);
    m_description->setWordWrap(true);
    right->addWidget(m_title);
    right->addWidget(m_description);
    auto* scroll = new QScrollArea(this);
    // No stop of its own: the widgets inside are, and it scrolls each into view as it takes the keys.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget(scroll);
    m_previewRow = new QHBoxLayout(holder);
    m_previewRow->setContentsMargins(0, kGallerySpacing, 0, 0);
    m_previewRow->setSpacing(kGallerySpacing * 2);
    scroll->setWidget(holder);
    right->addWidget(scroll, 1);
    layout->addLayout(right, 1);

    connect(m_kinds, &QListWidget::currentRowChanged, this, [this] { showPreviews(); });
    // Ctrl+W closes it, whatever has the keys in it.
    auto* closeShortcut = new QShortcut(QKeySequence::Close, this);
    closeShortcut->setContext(Qt::WindowShortcut);
    connect(closeShortcut, &QShortcut::activated, this, &QWidget::close);
    // The extension names the kinds in the snapshot's language, which a new reading can change.
    connect(&m_host, &WidgetHost::reloaded, this, [this] { nameKinds(); });
    if (m_kinds->count() > 0) m_kinds->setCurrentRow(0);
    // Room for a kind offered in every size, side by side.
    const QSize small = platform::widgetFamilySize(WidgetFamily::small);
    const QSize medium = platform::widgetFamilySize(WidgetFamily::medium);
    const QSize large = platform::widgetFamilySize(WidgetFamily::large);
    resize(kGalleryListWidth + 3 * kGalleryMargin + small.width() + medium.width() + large.width() + 5 * kGallerySpacing,
           large.height() + 200);
}

void AddWidgetGallery::present()
{
    m_placed = false;
    if (isVisible()) placeOnScreen();
    show();
    raise();
    activateWindow();
    // The desktop may refuse a window the user did not click for and leave it under the one in use.
    QTimer::singleShot(300, this, [this] {
        if (isVisible() && !isActiveWindow()) keepAbove(true);
    });
}

void AddWidgetGallery::keepAbove(bool above)
{
    if (m_keptAbove == above || !windowHandle()) return;
    m_keptAbove = above;
    windowHandle()->setFlag(Qt::WindowStaysOnTopHint, above);
    if (above) raise();
}

void AddWidgetGallery::placeOnScreen()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    m_frame = QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                       frame.bottom() - inner.bottom());
    const QRect placed = centredOnScreen(size(), m_frame, screen->availableGeometry());
    m_placing = true;
    if (placed.size() != size()) {
        setMinimumSize(minimumSize().boundedTo(placed.size()));
        resize(placed.size());
    }
    setGeometry(placed);
    m_placing = false;
}

void AddWidgetGallery::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the gallery as its close button does, unless what has the keys took it.
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AddWidgetGallery::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (m_placing) return handled;
    switch (event->type()) {
    case QEvent::Show:
        if (!m_placed) placeOnScreen();
        m_placed = true;
        break;
    case QEvent::Move: {
        // The desktop framed it (or placed it where it liked as it mapped it): centred again with
        // the frame, once; a later move is the user's.
        const QRect frame = frameGeometry();
        const QRect inner = geometry();
        const QMargins now(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                           frame.bottom() - inner.bottom());
        if (now != m_frame) placeOnScreen();
        break;
    }
    case QEvent::WindowActivate: keepAbove(false); break;
    case QEvent::Hide: m_placed = false; break;
    default: break;
    }
    return handled;
}

int AddWidgetGallery::kindCount() const { return m_kinds->count(); }

void AddWidgetGallery::selectKind(int row) { m_kinds->setCurrentRow(row); }

void AddWidgetGallery::showPreviews()
{
    // The previews are made anew for the chosen kind (they are live: they read the snapshot).
    while (QLayoutItem* item = m_previewRow->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();  // gone from the window now, deleted once its events are done
            w->deleteLater();
        }
        delete item;
    }
    QListWidgetItem* current = m_kinds->currentItem();
    if (!current) return;
    const QString kind = current->data(Qt::UserRole).toString();
    const auto info = m_host.kindInfo(kind);
    if (!info) return;
    m_title->setText(info->displayName);
    m_description->setText(info->description);
    for (const WidgetFamily family : info->families) {
        auto* column = new QWidget(m_previewRow->parentWidget());
        auto* stack = new QVBoxLayout(column);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(kGallerySpacing / 2);
        QWidget* preview = m_host.createPreview(kind, family, column);
        if (!preview) {
            delete column;
            continue;
        }
        // A preview shows; it does not react (its links and buttons belong to a placed widget), to a
        // click nor to the keys: none of its parts is a stop of the Tab order where Space does nothing.
        preview->setAttribute(Qt::WA_TransparentForMouseEvents);
        preview->setFocusPolicy(Qt::NoFocus);
        for (QWidget* part : preview->findChildren<QWidget*>()) part->setFocusPolicy(Qt::NoFocus);
        stack->addWidget(preview, 0, Qt::AlignTop | Qt::AlignHCenter);
        auto* add = new QPushButton(literalMenuText(locale::localize(u"mac.widgetHostAdd")), column);
        add->setObjectName(QStringLiteral("galleryAdd-") + platform::widgetFamilyName(family));
        add->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 21px; border-radius: 13px; background: "
                                          "palette(button); border: 2px solid palette(mid); }"
                                          "QPushButton:focus { border-color: palette(highlight); }"
                                          "QPushButton:pressed { background: palette(midlight); }"));
        // Return adds as Space and a click do: the gallery is no dialog with a default button.
        add->setAutoDefault(true);
        stack->addWidget(add, 0, Qt::AlignHCenter);
        stack->addStretch(1);
        connect(add, &QPushButton::clicked, this, [this, kind, family] {
            const QString id = m_host.addWidget(kind, family, nextFreeSpot(platform::widgetFamilySize(family)));
            if (!id.isEmpty()) Q_EMIT widgetAdded(id);
        });
        m_previewRow->addWidget(column, 0, Qt::AlignTop);
    }
    m_previewRow->addStretch(1);
}

void AddWidgetGallery::nameKinds()
{
    for (const platform::WidgetKindInfo& info : m_host.offeredKinds())
        for (int row = 0; row < m_kinds->count(); ++row)
            if (QListWidgetItem* item = m_kinds->item(row); item->data(Qt::UserRole).toString() == info.kind) {
                item->setText(info.displayName);
                if (item == m_kinds->currentItem()) {
                    m_title->setText(info.displayName);
                    m_description->setText(info.description);
                }
            }
    fitKindsWidth();
}

void AddWidgetGallery::fitKindsWidth()
{
    // Each name on one line, whole, in a language whose names run longer than the English ones.
    const QFontMetrics metrics(m_kinds->font());
    int widest = 0;
    for (int row = 0; row < m_kinds->count(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(m_kinds->item(row)->text()));
    m_kinds->setFixedWidth(std::clamp(widest + kGalleryNameRoom, kGalleryListWidth, kGalleryListMaxWidth));
}

QPoint AddWidgetGallery::nextFreeSpot(QSize size) const
{
    // Down the right edge of the screen, then the next column to the left, past the widgets there.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    QList<QRect> taken;
    for (const PlacedWidget& placed : m_host.placements().widgets)
        taken.append(QRect(placed.position, platform::widgetFamilySize(placed.family)));
    const int step = kGallerySpacing;
    for (int x = area.right() - size.width() - kGalleryMargin; x >= area.left(); x -= step * 4) {
        for (int y = area.top() + kGalleryMargin; y + size.height() <= area.bottom(); y += step) {
            const QRect spot(QPoint(x, y), size);
            const QRect padded = spot.adjusted(-step / 2, -step / 2, step / 2, step / 2);
            bool free = true;
            for (const QRect& t : std::as_const(taken))
                if (t.intersects(padded)) {
                    free = false;
                    break;
                }
            if (free) return spot.topLeft();
        }
    }
    return area.topLeft() + QPoint(kGalleryMargin, kGalleryMargin);
}

}  // namespace pennrook::widgethost

#include "moc_AddWidgetGallery.cpp"
