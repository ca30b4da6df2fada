/*
 * Builds the sidebar's rows from the page groups in app::Pages, adds the administrators' row and
 * the account footer, and paints the background behind them. Clicks go out as signals and do not
 * move the selection; the owner answers by calling setSelection. Counts, account and the
 * administrators' entry likewise come in through setters, so the view can be filled in any order
 * once it is constructed. The texts the view looks up itself are set again by retitle when the
 * language changes, while the account name and detail stay as the caller gave them.
 */
#include "features/shell/SidebarView.h"

#include "ui/controls/KeyboardReach.h"
#include "ui/Accent.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "platform/Graphemes.h"
#include "ui/tokens/Shell.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace pennrook::features {

namespace T = ui::DesignTokens;
using app::Page;
using ui::FontWeight;
using ui::PaintContext;

namespace {

constexpr double kSelectedOpacity = T::shell::selectedOpacity;

// The round avatar with the account's initials.
class Avatar : public QWidget {
public:
    explicit Avatar(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(T::shell::avatarSide, T::shell::avatarSide);
        ui::followTheme(this);
    }
    void setText(const QString& text)
    {
        m_text = text;
        update();
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const PaintContext ctx = PaintContext::current(this);
        painter.setPen(Qt::NoPen);
        // The disc is a faint tint of the same accent colour that the letters use at full
        // strength.
        painter.setBrush(ui::withOpacity(ctx.accentFill(), kSelectedOpacity));
        const QRectF disc(rect());
        ui::paint::paintInBands(painter, disc, [&] { painter.drawEllipse(disc); });
        ui::paint::drawTextLine(painter, QRectF(rect()), m_text, ui::kitFont(T::typeSize::footnote, FontWeight::bold), ctx.accentFill(),
                                Qt::AlignCenter, 0.7);
    }

private:
    QString m_text;
};

// The footer's settings button: a gear in a 28-point box.
class GearButton : public ui::KitButton {
public:
    explicit GearButton(QWidget* parent) : ui::KitButton(parent) { setFixedSize(T::shell::gearSide, T::shell::gearSide); }

protected:
    void paintButton(QPainter& painter, const PaintContext& ctx) override
    {
        // A pressed button is usually hovered as well, so the pressed state is tested first. At
        // rest there is no fill, just the symbol.
        if (isDown()) ui::paint::fillPath(painter, ui::paint::capsule(QRectF(rect())), ctx.color(T::overlay07()));
        else if (isHovered()) ui::paint::fillPath(painter, ui::paint::capsule(QRectF(rect())), ctx.color(T::hoverFill()));
        ui::paintSymbol(painter, QRectF(rect()), QStringLiteral("gearshape"), ui::scaledSize(T::shell::settingsSymbolSize), FontWeight::regular,
                        ctx.color(T::inkSecondary()));
    }
};

// The footer's rounded panel.
class Footer : public QWidget {
public:
    explicit Footer(QWidget* parent) : QWidget(parent) { ui::followTheme(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The panel is drawn 10 pixels inside the widget on each side: a footer 236 wide shows a
        // panel 216 wide.
        const QRectF panel = QRectF(rect()).adjusted(10, 10, -10, -10);
        ui::paint::fillPath(painter, ui::paint::continuousRect(panel, T::radius::block), PaintContext::current(this).color(T::hoverFill()));
    }
};

ui::ThemedLabel* sectionTitle(const QString& text, QWidget* parent)
{
    auto* label = new ui::ThemedLabel(text, T::typeSize::caption2, FontWeight::semibold, T::inkTertiary(), parent);
    label->setContentsMargins(T::spacing::ml, T::spacing::block, T::spacing::ml, T::spacing::xs);
    label->setAccessibleName(text);
    return label;
}

}  // namespace

// ---- SidebarView

QString SidebarView::initials(const QString& name)
{
    // Compiled once and shared by later calls. "first.second_third" splits into three pieces, of
    // which two are used, giving "FS"; a doubled separator, as in "a..b", leaves an empty piece
    // that is skipped, giving "AB".
    static const QRegularExpression separators(QStringLiteral("[ ._]"));
    const QStringList pieces = name.split(separators, Qt::SkipEmptyParts);
    QString out;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, pieces.size()); ++i) {
        out += platform::firstCharacter(pieces[i]).toUpper();  // a letter keeps its combining marks
    }
    // Reached with an empty name or one made of separators alone. The result is therefore never
    // empty, which setAccount relies on.
    return out.isEmpty() ? QStringLiteral("·") : out;
}

SidebarView::SidebarView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sidebar"));
    setMinimumWidth(T::shell::sidebarMinWidth);
    setMaximumWidth(T::shell::sidebarMaxWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Its paint covers it in the opaque surface colour: nothing below it is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    ui::followTheme(this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, T::spacing::m, 0, 0);
    outer->setSpacing(0);

    auto* scroll = new QScrollArea(this);
    ui::scrollToContentStops(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both bars off the list still scrolls by wheel or trackpad.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(T::spacing::ml, 0, T::spacing::ml, T::spacing::l);
    column->setSpacing(T::textStack::spacing);

    // The index g ties a group to its title key, so both lists must have the same order and
    // length. Titles are appended in that order, and retitle finds them by the same index.
    for (size_t g = 0; g < app::Pages::groups().size(); ++g) {
        auto* title = sectionTitle(locale::localize(app::Pages::groupTitleKeys()[g]), list);
        m_sectionTitles.append(title);
        column->addWidget(title);
        for (const Page page : app::Pages::groups()[g]) {
            auto* row = new SidebarRow(app::Pages::title(page), app::Pages::icon(page), list);
            row->setObjectName(QStringLiteral("sidebar.") + app::Pages::rawValue(page));
            // The page number is the key by which row(), setSelection and retitle find the row
            // again.
            m_rows.insert(int(page), row);
            column->addWidget(row);
            connect(row, &QAbstractButton::clicked, this, [this, page] {
                if (page == m_selection) return;  // selecting the selected page changes nothing
                Q_EMIT pageSelected(page);
            });
        }
    }
    m_adminTitle = sectionTitle(locale::localize(u"nav.account"), list);
    column->addWidget(m_adminTitle);
    // This row is not put into m_rows, as it stands for no page: setSelection does not touch it,
    // and retitle has to name it separately.
    m_adminRow = new SidebarRow(locale::localize(u"mac.admin"), QStringLiteral("shield"), list);
    m_adminRow->setObjectName(QStringLiteral("sidebar.admin"));
    m_adminRow->setTrailingImage(QStringLiteral("chevron.right"));
    m_adminRow->setLabel(locale::localize(u"mac.openAdminConsole0"));
    column->addWidget(m_adminRow);
    connect(m_adminRow, &QAbstractButton::clicked, this, &SidebarView::adminRequested);
    // Takes up the spare height, so the rows stay together at the top of a tall window.
    column->addStretch(1);
    scroll->setWidget(list);
    list->setAutoFillBackground(false);  // setWidget turned it on
    outer->addWidget(scroll, 1);

    auto* footer = new Footer(this);
    footer->setObjectName(QStringLiteral("sidebar.footer"));
    auto* f = new QHBoxLayout(footer);
    f->setContentsMargins(T::shell::footerPadding, T::shell::footerPadding, T::shell::footerPadding, T::shell::footerPadding);
    f->setSpacing(T::spacing::ml);
    auto* avatar = new Avatar(footer);
    // The header knows the avatar as a plain QWidget, since its class is local to this file.
    // setAccount and avatarText cast it back with static_cast, so nothing but an Avatar may be
    // stored here.
    m_avatar = avatar;
    f->addWidget(avatar, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    m_name = new ui::ThemedLabel(QString(), T::typeSize::callout, FontWeight::semibold, T::inkPrimary(), footer);
    m_name->setObjectName(QStringLiteral("sidebar.accountName"));
    m_detail = new ui::ThemedLabel(QString(), T::typeSize::caption2, FontWeight::regular, T::inkTertiary(), footer);
    m_detail->setObjectName(QStringLiteral("sidebar.accountDetail"));
    // An ignored width hint keeps a long name from widening the sidebar; the labels take whatever
    // room is left between avatar and gear.
    for (ui::ThemedLabel* l : {m_name, m_detail}) l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The sync state is a sentence ("Offline, saved on this computer"): it wraps rather than being cut.
    m_detail->setWordWrap(true);
    names->addWidget(m_name);
    names->addWidget(m_detail);
    f->addLayout(names, 1);
    m_settings = new GearButton(footer);
    m_settings->setObjectName(QStringLiteral("sidebar.settings"));
    f->addWidget(m_settings, 0, Qt::AlignVCenter);
    connect(m_settings, &QAbstractButton::clicked, this, &SidebarView::settingsRequested);
    outer->addWidget(footer);

    // These calls need all the widgets above. The administrators' entry starts hidden, the row of
    // the default page is marked, and retitle gives the settings button its label, which has not
    // been set before.
    setShowAdmin(false);
    setSelection(m_selection);
    retitle();
    connect(&locale::LanguageStore::shared(), &locale::LanguageStore::languageChanged, this, &SidebarView::retitle);
}

void SidebarView::retitle()
{
    for (size_t g = 0; g < app::Pages::groups().size(); ++g) {
        const QString text = locale::localize(app::Pages::groupTitleKeys()[g]);
        m_sectionTitles[qsizetype(g)]->setText(text);
        m_sectionTitles[qsizetype(g)]->setAccessibleName(text);
    }
    // The key is turned back into the page it was made from, to look up the title in the new
    // language.
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) it.value()->setTitle(app::Pages::title(Page(it.key())));
    m_adminTitle->setText(locale::localize(u"nav.account"));
    m_adminRow->setTitle(locale::localize(u"mac.admin"));
    m_adminRow->setLabel(locale::localize(u"mac.openAdminConsole0"));
    m_settings->setLabel(locale::localize(u"nav.more"));
}

// Goes through all the rows, so the old mark is cleared as the new one is set. It emits no signal,
// so an owner can call it in answer to pageSelected without a loop. A page without a row leaves no
// row marked.
void SidebarView::setSelection(Page page)
{
    m_selection = page;
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) it.value()->setSelected(it.key() == int(page));
}

void SidebarView::setCounts(int overdueBills, int toReview)
{
    m_overdue = overdueBills;
    m_toReview = toReview;
    // An empty optional takes the badge away, so a count of zero shows nothing. setCounts(3, 0)
    // puts a 3 in the negative colour on the bills row and clears the inbox row. Both pages must
    // have a row, because row() returns null for a page that is not in the groups.
    std::optional<SidebarRow::Badge> bills;
    if (overdueBills > 0) bills = SidebarRow::Badge{overdueBills, T::negative(), false};
    row(Page::bills)->setBadge(bills);
    std::optional<SidebarRow::Badge> review;
    if (toReview > 0) review = SidebarRow::Badge{toReview, {}, true};
    row(Page::captureInbox)->setBadge(review);
}

void SidebarView::setAccount(const QString& name, const QString& detail)
{
    // Set before the early return below, because the detail can change while the name stays. On
    // the first call with an empty name the texts already match, but the avatar is still empty, so
    // the call goes on and gives it "·".
    m_detail->setText(detail);
    // Told again after every edit: the initials are found again only for a name that changed.
    if (name == m_name->text() && !avatarText().isEmpty()) return;
    m_name->setText(name);
    static_cast<Avatar*>(m_avatar)->setText(initials(name));
}

QString SidebarView::avatarText() const { return static_cast<Avatar*>(m_avatar)->text(); }

void SidebarView::setShowAdmin(bool show)
{
    m_adminTitle->setVisible(show);
    m_adminRow->setVisible(show);
}

// isHidden() tells what setShowAdmin last asked for; isVisible() would also be false while the
// sidebar itself is not on screen.
bool SidebarView::showsAdmin() const { return !m_adminRow->isHidden(); }

void SidebarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintContext ctx = PaintContext::current(this);
    // The whole area has to be filled: with WA_OpaquePaintEvent Qt does not clear it first, and
    // old pixels would stay. The divider is drawn afterwards, on top of the fill.
    painter.fillRect(rect(), ctx.color(T::surface()));
    // The divider lies on the side facing the page: in a sidebar 236 wide that is x = 235, or x =
    // 0 when the layout runs right to left.
    const int edge = ctx.rightToLeft() ? 0 : width() - 1;
    painter.fillRect(QRect(edge, 0, 1, height()), ctx.color(T::divider()));
}

}  // namespace pennrook::features

#include "moc_SidebarView.cpp"
