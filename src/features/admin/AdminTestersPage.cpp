#include "features/admin/AdminTestersPage.h"

#include "features/admin/AdminGrowthKit.h"
#include "features/admin/AdminMarks.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AdminGrowthAccess.h"
#include "model/admin/AdminDates.h"
#include "model/admin/AdminDisplay.h"
#include "model/admin/AdminDownloadsScope.h"
#include "ui/controls/DeleteConfirmation.h"
#include "ui/controls/GlassCapsuleButton.h"
#include "ui/controls/ThemedLabel.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::features::admin {

namespace T = ui::DesignTokens;
using namespace model::admin;
using app::AdminPage;
using ui::FontWeight;
using Kind = AdminTesterConfirmation::Kind;

namespace {

// The product's public sign-up page for the Android test.
constexpr auto kSignupAddress = "pennrook.app/android";

QString statusTitle(AdminTesterStatus s)
{
    switch (s) {
    case AdminTesterStatus::new_: return QStringLiteral("New");
    case AdminTesterStatus::added: return QStringLiteral("Added");
    case AdminTesterStatus::emailed: return QStringLiteral("Emailed");
    }
    return {};
}

QCoro::Task<> runAction(QPointer<AdminTestersPage> page, app::AdminGrowthAccess* growth, AdminTesterConfirmation c,
                        std::function<void(AdminTestersPage*)> done)
{
    QList<qint64> ids;
    for (const auto& t : c.testers) ids.append(t.id);
    switch (c.kind) {
    case Kind::markAllAdded: co_await growth->markTestersAdded(std::move(ids)); break;
    case Kind::email: co_await growth->sendInstallEmail(std::move(ids)); break;
    case Kind::remove:
        if (!ids.isEmpty()) co_await growth->deleteTester(ids.front());
        break;
    }
    if (page) done(page);
}

}  // namespace

AdminTestersPage::AdminTestersPage(app::AdminConsoleAccess& console, QWidget* parent)
    : AdminScaffold(QStringLiteral("Testers"), console, AdminPage::testers, true, parent),
      m_console(console),
      m_growth(console.growth()),
      m_copiedTimer(new QTimer(this))
{
    m_filterMenu = new GrowthMenuButton(QStringLiteral("testers-filter"), this);
    m_filterMenu->menu()->addAction(QStringLiteral("All"), this, [this] { setFilter(std::nullopt); });
    for (AdminTesterStatus s : {AdminTesterStatus::new_, AdminTesterStatus::added, AdminTesterStatus::emailed})
        m_filterMenu->menu()->addAction(statusTitle(s), this, [this, s] { setFilter(s); });
    addTrailing(m_filterMenu);

    m_stats = new GrowthTileGrid(4, QStringLiteral("testers.stat"), this);
    addContent(m_stats);

    auto* actions = new QWidget(this);
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_copy = new ui::GlassCapsuleButton({}, QStringLiteral("doc.on.doc"), actions);
    m_copy->setObjectName(QStringLiteral("testers.copy"));
    m_markAll = new ui::GlassCapsuleButton(QStringLiteral("Mark All New as Added"), QStringLiteral("checkmark.circle"), actions);
    m_markAll->setObjectName(QStringLiteral("testers.markAll"));
    m_emailAdded = new ui::GlassCapsuleButton({}, QStringLiteral("envelope.fill"), actions);
    m_emailAdded->setObjectName(QStringLiteral("testers.email"));
    row->addWidget(m_copy);
    row->addWidget(m_markAll);
    row->addWidget(m_emailAdded);
    row->addStretch(1);
    addContent(actions);
    connect(m_copy, &QAbstractButton::clicked, this, &AdminTestersPage::copyNewEmails);
    connect(m_markAll, &QAbstractButton::clicked, this,
            [this] { confirm({Kind::markAllAdded, testersWith(AdminTesterStatus::new_)})->open(); });
    connect(m_emailAdded, &QAbstractButton::clicked, this,
            [this] { confirm({Kind::email, testersWith(AdminTesterStatus::added)})->open(); });

    auto* body = new QWidget(this);
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(20);
    auto* listCard = new GrowthCard({}, body);
    m_list = new QListWidget(listCard);
    m_list->setObjectName(QStringLiteral("admin-testers-list"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMinimumHeight(120);
    m_list->setMaximumHeight(520);
    listCard->body()->addWidget(m_list);
    m_empty = new ui::ThemedLabel(QStringLiteral("No sign-ups yet."), 13, FontWeight::regular, T::inkSecondary(), listCard);
    m_empty->setObjectName(QStringLiteral("testers.empty"));
    listCard->body()->addWidget(m_empty);
    m_loadMore = new ui::GlassCapsuleButton(QStringLiteral("Load more testers"), {}, listCard);
    m_loadMore->setObjectName(QStringLiteral("testers.loadMore"));
    listCard->body()->addWidget(m_loadMore, 0, Qt::AlignLeading);
    connect(m_loadMore, &QAbstractButton::clicked, this, [this] { (void)m_growth.loadMoreTesters(); });
    columns->addWidget(listCard, 64);
    m_detail = new GrowthCard({}, body);
    m_detail->setObjectName(QStringLiteral("testers.detail"));
    columns->addWidget(m_detail, 36);
    addContent(body);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        if (QListWidgetItem* item = m_list->item(row)) select(item->data(Qt::UserRole).toLongLong());
    });

    m_copiedTimer->setSingleShot(true);
    m_copiedTimer->setInterval(2000);
    connect(m_copiedTimer, &QTimer::timeout, this, [this] {
        m_copied = false;
        rebuild();
    });
    connect(&m_growth, &app::AdminGrowthAccess::testersChanged, this, &AdminTestersPage::rebuild);
    connect(&console, &app::AdminConsoleAccess::dataChanged, this, &AdminTestersPage::rebuild);
    rebuild();
}

QList<AdminTester> AdminTestersPage::testersWith(AdminTesterStatus status) const
{
    QList<AdminTester> out;
    for (const auto& t : m_growth.testers())
        if (t.status == status) out.append(t);
    return out;
}

void AdminTestersPage::setFilter(std::optional<AdminTesterStatus> filter)
{
    m_filter = filter;
    rebuild();
}

void AdminTestersPage::select(qint64 id)
{
    if (m_selected == id) return;
    m_selected = id;
    rebuild();
}

void AdminTestersPage::copyNewEmails()
{
    const QList<AdminTester> fresh = testersWith(AdminTesterStatus::new_);
    if (fresh.isEmpty()) return;
    QStringList emails;
    m_copiedNewIds.clear();
    for (const auto& t : fresh) {
        emails.append(t.email);
        m_copiedNewIds.insert(t.id);
    }
    QGuiApplication::clipboard()->setText(emails.join(QStringLiteral(", ")));
    m_copied = true;
    m_copiedTimer->start();
    rebuild();
}

QMessageBox* AdminTestersPage::confirm(AdminTesterConfirmation c)
{
    auto* box = new QMessageBox(window());
    box->setObjectName(QStringLiteral("testers.confirm"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setText(adminConfirmationTitle(c));
    box->setInformativeText(adminConfirmationMessage(c, m_copiedNewIds));
    QPushButton* action = c.kind == Kind::remove
                              ? box->addButton(adminConfirmationButton(c), QMessageBox::DestructiveRole)
                              : box->addButton(adminConfirmationButton(c), QMessageBox::AcceptRole);
    action->setObjectName(QStringLiteral("testers.confirm.action"));
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(action);
    connect(action, &QPushButton::clicked, this, [this, c] {
        if (c.kind == Kind::email && c.testers.size() == 1) m_selected = c.testers.front().id;
        run(c);
    });
    return box;
}

void AdminTestersPage::run(AdminTesterConfirmation c)
{
    if (m_working) return;  // one action at a time; a second is dropped, not queued
    m_working = true;
    rebuild();
    (void)runAction(QPointer<AdminTestersPage>(this), &m_growth, std::move(c), [](AdminTestersPage* page) {
        page->m_working = false;
        page->rebuild();
    });
}

void AdminTestersPage::rebuild()
{
    m_filterMenu->setTitle(m_filter ? statusTitle(*m_filter) : QStringLiteral("All"));
    const auto stats = m_growth.testerStats() ? m_growth.testerStats()
                       : m_console.summary()   ? m_console.summary()->testers
                                               : std::nullopt;
    const AdminTesterStats s = stats.value_or(AdminTesterStats{0, 0, 0, 0, 12});
    m_stats->setTiles({
        {QStringLiteral("signed"), QStringLiteral("Signed Up"), QString::number(s.total),
         QStringLiteral("From ") + QString::fromLatin1(kSignupAddress), {}, ui::adaptiveHexColor(u"#2A78D6", u"#3987E5")},
        {QStringLiteral("new"), QStringLiteral("New"), QString::number(s.new_), QStringLiteral("Not in Play Console yet"), {},
         growthPaletteColor(0)},
        {QStringLiteral("added"), QStringLiteral("In Play Console"), QString::number(s.added), QStringLiteral("In the Pennrook testers list"),
         {}, ui::adaptiveHexColor(u"#006300", u"#0CA30C")},
        {QStringLiteral("needed"), QStringLiteral("Needed"), QString::number(s.needed), QStringLiteral("Testers for the 14-day test"), {},
         ui::adaptiveHexColor(u"#EDA100", u"#C98500")},
    });

    const qsizetype fresh = testersWith(AdminTesterStatus::new_).size();
    const qsizetype added = testersWith(AdminTesterStatus::added).size();
    m_copy->setTitle(adminCopyNewLabel(fresh, m_copied));
    m_copy->setEnabled(fresh > 0);
    m_markAll->setEnabled(fresh > 0 && !m_working);
    m_emailAdded->setTitle(adminEmailAddedLabel(added));
    m_emailAdded->setEnabled(added > 0 && !m_working);

    const QList<AdminTester> shown = adminShownTesters(m_growth.testers(), m_filter);
    const auto selected = adminSelectedTester(shown, m_selected);
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const auto& t : shown) {
        QString line = t.email;
        if (t.name) line += QStringLiteral(" · ") + *t.name;
        line += QStringLiteral(" · ") + statusTitle(t.status);
        auto* item = new QListWidgetItem(line, m_list);
        item->setData(Qt::UserRole, t.id);
        item->setToolTip(line);
        if (selected && selected->id == t.id) m_list->setCurrentItem(item);
    }
    m_list->setVisible(!shown.isEmpty());
    m_empty->setVisible(shown.isEmpty());
    m_loadMore->setVisible(m_growth.hasMoreTesters());
    m_loadMore->setEnabled(!m_growth.isLoadingMoreTesters());
    rebuildDetail(selected);
}

void AdminTestersPage::rebuildDetail(const std::optional<AdminTester>& tester)
{
    auto* card = static_cast<GrowthCard*>(m_detail);
    m_detail->setVisible(tester.has_value());
    growthClearLayout(card->body());
    if (!tester) return;
    card->setTitle(tester->email);
    const auto add = [card](const QString& label, const QString& value) {
        auto* line = new ui::ThemedLabel(label + QStringLiteral(": ") + value, 13, FontWeight::regular, T::inkSecondary(), card);
        card->body()->addWidget(line);
    };
    if (tester->name) add(QStringLiteral("Name"), *tester->name);
    add(QStringLiteral("Status"), statusTitle(tester->status));
    if (tester->language) add(QStringLiteral("Language"), *tester->language);
    if (tester->country) add(QStringLiteral("Country"), adminCountryLabel(*tester->country).name);
    add(QStringLiteral("Signed up"), adminDateTimeText(tester->createdAt, false));
    if (tester->addedAt) add(QStringLiteral("Added"), adminDateTimeText(*tester->addedAt, false));
    if (tester->emailedAt) add(QStringLiteral("Emailed"), adminDateTimeText(*tester->emailedAt, false));
    const AdminTester t = *tester;
    if (t.status == AdminTesterStatus::new_) {
        auto* mark = new ui::GlassCapsuleButton(QStringLiteral("Mark Added"), QStringLiteral("checkmark.circle"), card);
        mark->setObjectName(QStringLiteral("testers.detail.markAdded"));
        mark->setEnabled(!m_working);
        connect(mark, &QAbstractButton::clicked, this, [this, t] { run({Kind::markAllAdded, {t}}); });
        card->body()->addWidget(mark, 0, Qt::AlignLeading);
    } else {
        auto* email = new ui::GlassCapsuleButton(t.status == AdminTesterStatus::emailed ? QStringLiteral("Send Install Email Again")
                                                                                        : QStringLiteral("Send Install Email"),
                                                 QStringLiteral("envelope.fill"), card);
        email->setObjectName(QStringLiteral("testers.detail.email"));
        email->setEnabled(!m_working);
        connect(email, &QAbstractButton::clicked, this, [this, t] { confirm({Kind::email, {t}})->open(); });
        card->body()->addWidget(email, 0, Qt::AlignLeading);
    }
    auto* remove = new ui::GlassCapsuleButton(QStringLiteral("Delete"), QStringLiteral("trash"), card);
    remove->setObjectName(QStringLiteral("testers.detail.delete"));
    remove->setEnabled(!m_working);
    connect(remove, &QAbstractButton::clicked, this, [this, t] { confirm({Kind::remove, {t}})->open(); });
    card->body()->addWidget(remove, 0, Qt::AlignLeading);
}

}  // namespace pennrook::features::admin

#include "moc_AdminTestersPage.cpp"
