#include "gallery/Gallery.h"

#include "ui/PlainText.h"
#include "ui/Theme.h"
#include "locale/AppAppearance.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/categories/CategoryLabels.h"

#include <QtCore/QAbstractAnimation>
#include <QtCore/QCoreApplication>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace pennrook::gallery {

// ---- Registry

Registry& Registry::shared()
{
    static Registry registry;
    return registry;
}

Shot& Registry::add(Shot shot) { return m_shots.emplace_back(std::move(shot)); }

Shot& Registry::addComponent(const QString& name, QSize size, std::function<QWidget*()> make)
{
    Shot shot;
    shot.folder = QStringLiteral("ui-kit-gallery");
    shot.name = name;
    shot.size = size;
    shot.make = std::move(make);
    return add(std::move(shot));
}

Shot& Registry::addScreen(const QString& area, const QString& view, const QString& state, QSize size,
                          std::function<QWidget*()> make)
{
    Shot shot;
    shot.folder = QStringLiteral("page-gallery");
    shot.name = area + QLatin1Char('-') + view + QLatin1Char('-') + state;
    shot.size = size;
    shot.make = std::move(make);
    return add(std::move(shot));
}

const Shot* Registry::find(const QString& name) const
{
    for (const Shot& shot : m_shots)
        if (shot.name == name) return &shot;
    return nullptr;
}

QString appearanceName(Appearance appearance)
{
    return appearance == Appearance::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

QString relativeFilePath(const Shot& shot, Appearance appearance)
{
    return shot.folder + QLatin1Char('/') + shot.name + QLatin1Char('-') + appearanceName(appearance) +
           QStringLiteral(".png");
}

// ---- What a person would see as broken

namespace {

struct Collected {
    QMutex mutex;
    QStringList problems;
    QtMessageHandler previousHandler = nullptr;
    locale::MissingTextObserver previousObserver = nullptr;
};

Collected& collected()
{
    static Collected c;
    return c;
}

void note(const QString& problem)
{
    Collected& c = collected();
    QMutexLocker lock(&c.mutex);
    if (!c.problems.contains(problem)) c.problems.append(problem);
}

// The off-screen platform's notes on window-manager features it lacks ("This plugin does not
// support propagateSizeHints()", when a sheet fixes its height): true of the platform, not of what
// is drawn.
bool isPlatformLimitation(const QString& message)
{
    // A font of the machine without shaping tables for a script (the language list shows every
    // language in its own script): true of the installed fonts, not of what is drawn.
    return message.startsWith(QLatin1String("This plugin does not support"))
           || message.trimmed().startsWith(QLatin1String("OpenType support missing for"));
}

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (isPlatformLimitation(message)) return;
    if (type == QtDebugMsg || type == QtInfoMsg) {
        if (const QtMessageHandler previous = collected().previousHandler) previous(type, context, message);
        return;
    }
    const QString category = context.category && qstrcmp(context.category, "default") != 0
                                 ? QString::fromLatin1(context.category) + QStringLiteral(": ")
                                 : QString();
    note(QStringLiteral("Qt warning: ") + category + message);
}

void recordMissingText(const locale::MissingText& missing)
{
    // Other languages fall back to English by design; English and Indonesian have every text.
    if (missing.countAsText)
        note(QStringLiteral("a count text given its count as text, read in one form for every number: ") +
             missing.key.toString());
    else if (missing.shownAsKey)
        note(QStringLiteral("text key not found, the key is shown: ") + missing.key.toString());
    else if (missing.language.isBuiltIn())
        note(QStringLiteral("text missing in ") + missing.language.code() + QStringLiteral(", English shown: ") +
             missing.key.toString());
}

void beginCollecting()
{
    Collected& c = collected();
    {
        QMutexLocker lock(&c.mutex);
        c.problems.clear();
    }
    c.previousHandler = qInstallMessageHandler(recordMessage);
    c.previousObserver = locale::setMissingTextObserver(recordMissingText);
}

QStringList endCollecting()
{
    Collected& c = collected();
    locale::setMissingTextObserver(c.previousObserver);
    qInstallMessageHandler(c.previousHandler);
    QMutexLocker lock(&c.mutex);
    return c.problems;
}

void settle()
{
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// A picture shows where a change lands, not a moment of its way there that depends on how fast the
// machine ran the shot: animations that end are moved to their end (endless ones, like a spinner,
// keep their first frame).
void finishAnimations(QObject* root)
{
    for (QAbstractAnimation* animation : root->findChildren<QAbstractAnimation*>()) {
        if (animation->state() != QAbstractAnimation::Running || animation->totalDuration() < 0) continue;
        animation->setCurrentTime(animation->totalDuration());
    }
}

// What a tooltip shows: Qt takes a text that looks like markup as rich text.
QString shownToolTip(const QString& tip)
{
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// The page-coloured ground a component sits on.
class Backdrop : public QWidget {
public:
    explicit Backdrop(const ui::AdaptiveColor& color) : m_color(color) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ui::Theme::shared().color(m_color));
    }

private:
    ui::AdaptiveColor m_color;
};

constexpr int kBackdropMargin = 16;

}  // namespace

bool looksLikeTextKey(const QString& text)
{
    static const QRegularExpression key(QStringLiteral("^[a-z][A-Za-z0-9]*(\\.[A-Za-z0-9]+)+$"));
    // A host name (an app's address, an e-mail's domain) has the same shape; no text key ends in a
    // top-level domain.
    static const QRegularExpression host(QStringLiteral("\\.(app|io|com|org|net|dev)$"));
    return key.match(text).hasMatch() && !host.match(text).hasMatch();
}

QStringList keyLikeTexts(const QWidget* root)
{
    QStringList found;
    const auto check = [&found](const QString& text) {
        if (looksLikeTextKey(text) && !found.contains(text)) found.append(text);
    };
    QList<const QWidget*> widgets{root};
    for (const QWidget* child : root->findChildren<QWidget*>()) widgets.append(child);
    for (const QWidget* w : widgets) {
        check(w->accessibleName());
        check(w->accessibleDescription());
        check(shownToolTip(w->toolTip()));
        check(w->windowTitle());
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) check(button->text());
        if (const auto* field = qobject_cast<const QLineEdit*>(w)) {
            check(field->text());
            check(field->placeholderText());
        }
        if (const auto* label = qobject_cast<const QLabel*>(w)) check(label->text());
        if (const auto* menu = qobject_cast<const QMenu*>(w))
            for (const QAction* action : menu->actions()) check(action->text());
    }
    return found;
}

QStringList mnemonicTexts(const QWidget* root)
{
    QStringList found;
    const auto check = [&found](const QString& text) {
        if (ui::makesMnemonic(text) && !found.contains(text)) found.append(text);
    };
    QList<const QWidget*> widgets{root};
    for (const QWidget* child : root->findChildren<QWidget*>()) widgets.append(child);
    for (const QWidget* w : widgets) {
        // A section's title is drawn as it is; every other entry reads "&" as a mnemonic.
        for (const QAction* action : w->actions())
            if (!action->isSeparator()) check(action->text());
        if (const auto* menu = qobject_cast<const QMenu*>(w)) check(menu->title());
        if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w) ||
            qobject_cast<const QToolButton*>(w))
            check(static_cast<const QAbstractButton*>(w)->text());
    }
    return found;
}

// ---- Stage

Stage::Stage(const Shot& shot, Appearance appearance)
{
    beginCollecting();
    // A shot shows only what it sets up itself: category names an earlier shot's document renamed
    // would otherwise show on every later one.
    model::categories::CategoryOverridesStore::shared().setOverrides({});
    locale::AppAppearanceStore::shared().setAppearance(appearance == Appearance::dark ? locale::AppAppearance::dark
                                                                                      : locale::AppAppearance::light);
    m_widget = shot.make();
    if (shot.size.isEmpty()) {
        m_root.reset(m_widget);
    } else {
        auto* backdrop = new Backdrop(shot.background);
        m_root.reset(backdrop);
        auto* column = new QVBoxLayout(backdrop);
        column->setContentsMargins(kBackdropMargin, kBackdropMargin, kBackdropMargin, kBackdropMargin);
        column->addWidget(m_widget);
        column->addStretch(1);
        backdrop->setFixedSize(shot.size);
    }
    // A right-to-left language draws every shot mirrored, as the app does; a shot may ask for the
    // mirrored layout in any language (to review it in English).
    m_root->setLayoutDirection(locale::LanguageStore::shared().language().isRightToLeft() ? Qt::RightToLeft
                                                                                          : shot.direction);
    m_root->show();
    settle();
    // A window that shows gives its first control the focus; a picture shows a focus ring only
    // where its shot asks for one.
    if (QWidget* focused = QApplication::focusWidget(); focused && m_root->isAncestorOf(focused)) focused->clearFocus();
    if (shot.prepare) {
        shot.prepare(m_widget);
        settle();
    }
    finishAnimations(m_root.get());
    settle();
}

Stage::~Stage()
{
    m_root.reset();
    settle();  // deferred deletions, so their warnings count for this shot
    endCollecting();
}

QImage Stage::render(double pixelRatio)
{
    QImage image(m_root->size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    m_root->render(&image);
    return image;
}

QStringList Stage::problems() const
{
    QStringList problems;
    {
        Collected& c = collected();
        QMutexLocker lock(&c.mutex);
        problems = c.problems;
    }
    for (const QString& text : keyLikeTexts(m_root.get()))
        problems.append(QStringLiteral("a text that looks like a key is shown or read out: ") + text);
    for (const QString& text : mnemonicTexts(m_root.get()))
        problems.append(QStringLiteral("a menu or button text loses an \"&\" to a mnemonic: ") + text);
    return problems;
}

QImage renderShot(const Shot& shot, Appearance appearance, double pixelRatio, QStringList* problems)
{
    QImage image;
    QStringList found;
    {
        Stage stage(shot, appearance);
        image = stage.render(pixelRatio);
        found = stage.problems();
    }
    // Anything the stage's teardown printed.
    {
        Collected& c = collected();
        QMutexLocker lock(&c.mutex);
        for (const QString& p : c.problems)
            if (!found.contains(p)) found.append(p);
    }
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width() && !drawn; ++x) drawn = qAlpha(line[x]) > 0;
    }
    if (!drawn) found.append(QStringLiteral("nothing was drawn"));
    if (problems)
        for (const QString& p : found) problems->append(relativeFilePath(shot, appearance) + QStringLiteral(": ") + p);
    return image;
}

}  // namespace pennrook::gallery
