/*
 * Turns symbol names into tinted icon pictures and paints them crisply at any device ratio. A
 * paint call works out the device scale, asks symbolImage() for a picture of that many pixels and
 * draws it snapped to the pixel grid. symbolImage() looks among the finished pictures first; on a
 * miss it renders the symbol's SVG, whose text and parsed drawing are kept in a second cache. Each
 * store has its own mutex, and where the drawings' two mutexes are held together, the renderers'
 * one is taken first.
 */
#include "ui/Symbols.h"

#include "platform/KeptCaches.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMutex>

#include <memory>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtSvg/QSvgRenderer>

#include <cmath>

namespace pennrook::ui {

Q_LOGGING_CATEGORY(lcSymbols, "pennrook.ui.symbols")

namespace {

// The one table from the symbol names the screens ask for to the icon files of the kit's icon set
// (resources/icons). A ".fill" name takes the filled drawing where the set has one.
struct SymbolRow {
    const char* name;
    // Path below the icon folder without its extension; symbolTable() adds both.
    const char* file;
};

// Several names may share a file: "creditcard" and "creditcard.and.123" both use
// outline/credit-card and so share its text and drawings, though their finished pictures are kept
// apart by name. A name should appear once, because the table is filled by insertion and a later
// row with the same name would replace the earlier one.
constexpr SymbolRow kSymbols[] = {
    {"plus", "outline/plus"},
    {"minus", "outline/minus"},
    {"checkmark", "outline/check"},
    {"xmark", "outline/x"},
    {"chevron.down", "outline/chevron-down"},
    {"chevron.up", "outline/chevron-up"},
    {"chevron.left", "outline/chevron-left"},
    {"chevron.right", "outline/chevron-right"},
    {"chevron.forward", "outline/chevron-right"},
    {"chevron.backward", "outline/chevron-left"},
    {"chevron.up.chevron.down", "outline/selector"},
    {"ellipsis", "outline/dots"},
    {"magnifyingglass", "outline/search"},
    {"trash", "outline/trash"},
    {"pencil", "outline/pencil"},
    {"square.and.pencil", "outline/edit"},
    {"calendar", "outline/calendar"},
    {"calendar.badge.clock", "outline/calendar-clock"},
    {"calendar.badge.exclamationmark", "outline/calendar-exclamation"},
    {"clock", "outline/clock"},
    {"clock.arrow.circlepath", "outline/history"},
    {"hourglass", "outline/hourglass"},
    {"creditcard", "outline/credit-card"},
    {"creditcard.trianglebadge.exclamationmark", "outline/alert-triangle"},
    {"creditcard.fill", "filled/credit-card"},
    {"creditcard.and.123", "outline/credit-card"},
    {"wallet.bifold", "outline/wallet"},
    {"wallet.bifold.fill", "outline/wallet"},
    {"wallet.pass.fill", "outline/id-badge-2"},
    {"banknote", "outline/cash"},
    {"banknote.fill", "filled/cash-banknote"},
    {"dollarsign.circle", "outline/currency-dollar"},
    {"dollarsign.circle.fill", "filled/coin"},
    {"bitcoinsign.circle", "filled/coin"},
    {"circle.hexagongrid", "filled/diamond"},
    {"dollarsign.arrow.circlepath", "outline/cash-register"},
    {"percent", "outline/percentage"},
    {"tag", "outline/tag"},
    {"tag.fill", "filled/tag"},
    {"cart.fill", "filled/shopping-cart"},
    {"bag", "outline/shopping-bag"},
    {"bag.fill", "outline/shopping-bag"},
    {"basket.fill", "filled/basket"},
    {"storefront", "outline/building-store"},
    {"storefront.fill", "outline/building-store"},
    {"shippingbox.fill", "filled/package"},
    {"gift.fill", "filled/gift"},
    {"arrow.up", "outline/arrow-up"},
    {"arrow.down", "outline/arrow-down"},
    {"arrow.right", "outline/arrow-right"},
    {"arrow.up.right", "outline/arrow-up-right"},
    {"arrow.down.right", "outline/arrow-down-right"},
    {"arrow.down.left", "outline/arrow-down-left"},
    {"arrow.up.arrow.down", "outline/arrows-up-down"},
    {"arrow.left.arrow.right", "outline/arrows-left-right"},
    {"arrow.clockwise", "outline/refresh"},
    {"arrow.clockwise.circle", "outline/refresh"},
    {"arrow.triangle.2.circlepath", "outline/arrows-exchange"},
    {"arrow.uturn.backward", "outline/arrow-back-up"},
    {"arrow.down.circle", "outline/circle-arrow-down"},
    {"square.and.arrow.up", "outline/share-2"},
    {"square.and.arrow.down", "outline/download"},
    {"doc.on.doc", "outline/copy"},
    {"doc.on.clipboard", "outline/clipboard"},
    {"doc.text", "outline/file-text"},
    {"doc.text.fill", "filled/file-text"},
    {"doc.fill", "filled/file"},
    {"doc.text.viewfinder", "outline/file-search"},
    {"folder", "outline/folder"},
    {"printer.fill", "outline/printer"},
    {"photo", "outline/photo"},
    {"photo.fill", "filled/photo"},
    {"photo.on.rectangle", "outline/photo-scan"},
    {"camera.fill", "filled/camera"},
    {"link", "outline/link"},
    {"list.bullet", "outline/list"},
    {"list.bullet.rectangle", "outline/list"},
    {"line.3.horizontal.decrease", "outline/filter"},
    {"line.3.horizontal.decrease.circle", "outline/filter"},
    {"slider.horizontal.3", "outline/adjustments-horizontal"},
    {"square.grid.2x2", "outline/layout-grid"},
    {"square.grid.3x3.fill", "outline/grid-dots"},
    {"square.stack.3d.up", "outline/stack-2"},
    {"rectangle.stack", "outline/stack"},
    {"tablecells", "outline/table"},
    {"chart.line.uptrend.xyaxis", "outline/chart-line"},
    {"chart.pie", "filled/chart-pie"},
    {"chart.xyaxis.line", "outline/chart-area-line"},
    {"chart.bar", "outline/chart-bar"},
    {"chart.bar.xaxis", "outline/chart-bar"},
    {"chart.bar.fill", "outline/chart-bar"},
    {"waveform.path.ecg", "outline/activity"},
    {"chart.pie.fill", "filled/chart-pie"},
    {"gauge.with.needle", "outline/gauge"},
    {"gauge.with.dots.needle.33percent", "outline/gauge"},
    {"gauge.with.dots.needle.67percent", "outline/gauge"},
    {"target", "outline/target"},
    {"flag", "outline/flag"},
    {"trophy", "outline/trophy"},
    {"tray", "outline/inbox"},
    {"equal", "outline/equal"},
    {"plusminus", "outline/plus-minus"},
    {"info.circle", "outline/info-circle"},
    {"exclamationmark.circle", "outline/alert-circle"},
    {"exclamationmark.circle.fill", "filled/alert-circle"},
    {"exclamationmark.triangle", "outline/alert-triangle"},
    {"exclamationmark.triangle.fill", "filled/alert-triangle"},
    {"exclamationmark.shield.fill", "outline/shield-exclamation"},
    {"xmark.circle.fill", "filled/circle-x"},
    {"xmark.octagon.fill", "filled/octagon"},
    {"checkmark.circle", "outline/circle-check"},
    {"xmark.circle", "filled/circle-x"},
    {"timer", "outline/clock"},
    {"arrow.uturn.backward.circle", "outline/arrow-back-up"},
    {"checkmark.circle.fill", "filled/circle-check"},
    {"checkmark.seal", "outline/rosette-discount-check"},
    {"checkmark.seal.fill", "filled/rosette-discount-check"},
    {"checkmark.shield.fill", "filled/shield-check"},
    {"minus.circle", "outline/circle-minus"},
    {"circle.fill", "filled/circle"},
    {"circle.dotted", "outline/circle-dashed"},
    {"star.fill", "filled/star"},
    {"star.circle", "outline/star"},
    {"crown.fill", "filled/crown"},
    {"diamond.fill", "filled/diamond"},
    {"sparkles", "outline/sparkles"},
    {"bolt.fill", "filled/bolt"},
    {"flame.fill", "filled/flame"},
    {"drop.fill", "filled/droplet"},
    {"leaf.fill", "filled/leaf"},
    {"lightbulb", "outline/bulb"},
    {"lightbulb.fill", "filled/bulb"},
    {"lock", "outline/lock"},
    {"lock.fill", "filled/lock"},
    {"lock.rotation", "outline/lock-exclamation"},
    {"key", "outline/key"},
    {"key.fill", "filled/key"},
    {"shield", "outline/shield"},
    {"shield.fill", "filled/shield"},
    {"eye", "outline/eye"},
    {"eye.fill", "filled/eye"},
    {"eye.slash", "outline/eye-off"},
    {"bell", "outline/bell"},
    {"bell.badge", "outline/bell-ringing"},
    {"globe", "outline/world"},
    {"network", "outline/network"},
    {"wifi", "outline/wifi"},
    {"antenna.radiowaves.left.and.right", "outline/antenna"},
    {"house", "outline/home"},
    {"house.fill", "filled/home"},
    {"building.fill", "outline/building"},
    {"building.2", "outline/building-skyscraper"},
    {"building.2.fill", "outline/building-skyscraper"},
    {"building.columns", "outline/building-bank"},
    {"building.columns.fill", "outline/building-bank"},
    {"person", "outline/user"},
    {"person.fill", "outline/user"},
    {"info", "outline/info-circle"},
    {"dollarsign", "outline/currency-dollar"},
    {"circle.lefthalf.filled", "outline/adjustments-horizontal"},
    {"square.grid.2x2.fill", "outline/layout-grid"},
    {"bell.fill", "outline/bell"},
    {"arrow.up.forward", "outline/arrow-up-right"},
    {"exclamationmark.bubble.fill", "outline/message-circle"},
    {"person.crop.circle", "outline/user-circle"},
    {"person.crop.circle.badge.checkmark", "outline/user-check"},
    {"person.badge.plus", "outline/user-plus"},
    {"person.2.fill", "outline/users"},
    {"person.2", "outline/users"},
    {"person.3.fill", "outline/users-group"},
    {"figure.2.and.child.holdinghands", "outline/friends"},
    {"gearshape", "outline/settings"},
    {"wrench.and.screwdriver.fill", "filled/tool"},
    {"hammer.fill", "outline/hammer"},
    {"envelope", "outline/envelope"},
    {"envelope.fill", "filled/mail"},
    {"envelope.open", "outline/mail-opened"},
    {"message.fill", "filled/message"},
    {"bubble.left", "outline/message-circle"},
    {"megaphone.fill", "outline/speakerphone"},
    {"iphone", "outline/device-mobile"},
    {"candybarphone", "outline/device-mobile"},
    {"server.rack", "outline/stack-2"},
    {"phone.fill", "filled/phone"},
    {"laptopcomputer", "outline/device-laptop"},
    {"desktopcomputer", "outline/device-desktop"},
    {"applewatch", "outline/device-watch"},
    {"tv.fill", "filled/device-tv"},
    {"headphones", "outline/headphones"},
    {"music.note", "outline/music"},
    {"mic.fill", "filled/microphone"},
    {"video.fill", "filled/video"},
    {"film.fill", "filled/movie"},
    {"popcorn.fill", "filled/movie"},
    {"theatermasks.fill", "outline/masks-theater"},
    {"ticket.fill", "filled/ticket"},
    {"gamecontroller.fill", "filled/device-gamepad-2"},
    {"airplane", "outline/plane"},
    {"car.fill", "filled/car"},
    {"car.side", "outline/car"},
    {"bus.fill", "filled/bus"},
    {"tram.fill", "filled/train"},
    {"ferry.fill", "outline/ship"},
    {"sailboat.fill", "outline/sailboat"},
    {"bicycle", "outline/bike"},
    {"scooter", "outline/scooter"},
    {"fuelpump.fill", "filled/gas-station"},
    {"parkingsign.circle.fill", "filled/parking"},
    {"map.fill", "filled/map"},
    {"mappin.and.ellipse", "outline/map-pin"},
    {"fork.knife", "outline/tools-kitchen-2"},
    {"cup.and.saucer.fill", "outline/coffee"},
    {"wineglass.fill", "filled/glass-full"},
    {"takeoutbag.and.cup.and.straw.fill", "outline/paper-bag"},
    {"birthday.cake.fill", "outline/cake"},
    {"party.popper.fill", "filled/confetti"},
    {"balloon.2.fill", "filled/balloon"},
    {"graduationcap.fill", "filled/school"},
    {"book.fill", "filled/book"},
    {"backpack.fill", "outline/backpack"},
    {"briefcase", "outline/briefcase"},
    {"briefcase.fill", "filled/briefcase"},
    {"case.fill", "outline/luggage"},
    {"paintbrush.fill", "outline/brush"},
    {"paintpalette.fill", "filled/palette"},
    {"scissors", "outline/scissors"},
    {"comb.fill", "outline/brush"},
    {"signature", "outline/signature"},
    {"tshirt.fill", "filled/shirt"},
    {"stethoscope", "outline/stethoscope"},
    {"cross.case.fill", "outline/first-aid-kit"},
    {"pills.fill", "filled/pill"},
    {"syringe.fill", "outline/vaccine"},
    {"bandage.fill", "filled/bandage"},
    {"lungs.fill", "filled/lungs"},
    {"brain.head.profile", "outline/brain"},
    {"heart.fill", "filled/heart"},
    {"figure.run", "outline/run"},
    {"figure.walk", "outline/walk"},
    {"figure.yoga", "outline/yoga"},
    {"figure.hiking", "outline/mountain"},
    {"figure.pool.swim", "outline/swimming"},
    {"dumbbell.fill", "filled/barbell"},
    {"football.fill", "outline/ball-football"},
    {"basketball.fill", "filled/ball-basketball"},
    {"tennisball.fill", "filled/ball-tennis"},
    {"volleyball.fill", "filled/ball-volleyball"},
    {"pawprint.fill", "filled/paw"},
    {"dog.fill", "outline/dog"},
    {"cat.fill", "outline/cat"},
    {"bird.fill", "filled/feather"},
    {"fish.fill", "outline/fish"},
    {"teddybear.fill", "outline/horse-toy"},
    {"stroller.fill", "filled/baby-carriage"},
    {"sofa.fill", "outline/sofa"},
    {"chair.lounge.fill", "outline/armchair"},
    {"bed.double.fill", "filled/bed"},
    {"lamp.desk.fill", "outline/lamp"},
    {"bathtub.fill", "filled/bath"},
    {"shower.fill", "filled/bath"},
    {"toilet.fill", "outline/toilet-paper"},
    {"washer.fill", "filled/wash-machine"},
    {"dishwasher.fill", "filled/wash-machine"},
    {"refrigerator.fill", "filled/fridge"},
    {"umbrella.fill", "filled/umbrella"},
    {"apple.logo", "outline/brand-apple"},
    {"repeat", "outline/repeat"},
    {"infinity", "outline/infinity"},
    {"apps.iphone", "filled/apps"},
    {"app.fill", "filled/apps"},
    {"app", "outline/layout-grid"},
    {"plus.app", "outline/plus"},
    {"cable.connector", "outline/plug-connected"},
    {"cross.vial.fill", "filled/flask"},
    {"icloud.fill", "filled/cloud"},
    {"newspaper.fill", "outline/news"},
    {"pencil.and.ruler.fill", "filled/ruler-2"},
    {"road.lanes", "outline/road"},
    {"seal.fill", "filled/rosette"},
    {"shoeprints.fill", "outline/shoe"},
};

// Built on the first call and constant from then on, so threads can read it without a lock; the
// language guarantees that the static is initialised once. The row for "plus" becomes
// ":/icons/outline/plus.svg".
const QHash<QString, QString>& symbolTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const SymbolRow& row : kSymbols)
            t.insert(QLatin1String(row.name), QStringLiteral(":/icons/") + QLatin1String(row.file) + QStringLiteral(".svg"));
        return t;
    }();
    return table;
}

// Outline drawings are strokes on a 24-unit grid; a heavier weight draws a thicker stroke, the way
// a symbol follows the weight of the text beside it.
double strokeFor(FontWeight weight)
{
    switch (weight) {
    case FontWeight::regular: return 1.75;
    case FontWeight::medium: return 2.0;
    case FontWeight::semibold: return 2.25;
    case FontWeight::bold: return 2.5;
    }
    // Reached only by a value outside the enumerators. It equals the width that svgSource() looks
    // for in the files, so such a drawing keeps its stroke as it is.
    return 2.0;
}

// The drawings as read: each symbol file's text, and its drawing read once per weight and drawn at
// every size and colour asked of it (reading an SVG costs many times what drawing it does, and a
// page asks for dozens of them). A drawing is drawn under its lock, from any thread. Bounded by the
// symbols there are: a file each, a drawing per file and weight.
struct SymbolDrawings final : platform::KeptCache {
    // What is kept here holds no colour and no size: the tint and the pixel side come in only when
    // symbolImage() draws.
    SymbolDrawings() : KeptCache("symbol drawings", Follows::nothing) {}

    platform::KeptCacheFill fill() const override
    {
        // Both locks are held so that the two sizes belong to the same moment. The order matches
        // symbolImage(), which holds the renderers' lock while svgSource() takes the files' one;
        // the reverse order here could deadlock with it.
        QMutexLocker drawing(&renderersMutex);
        QMutexLocker reading(&filesMutex);
        const qsizetype entries = files.size() + renderers.size();
        // One text and one drawing per weight for each symbol name. Names that share a file make
        // the real count smaller, so this is an upper limit.
        return {entries, entries, symbolTable().size() * (1 + kWeights)};
    }
    void clear() override
    {
        {
            // Waits for a drawing in progress, since symbolImage() renders under this lock. It is
            // released before the files' lock is taken, so the two are not held together here.
            QMutexLocker drawing(&renderersMutex);
            renderers.clear();
        }
        QMutexLocker reading(&filesMutex);
        files.clear();
    }

    // Counts the weights by the value of the heaviest, so it holds as long as the values run from
    // 0 without gaps and bold stays the last.
    static constexpr qsizetype kWeights = qsizetype(FontWeight::bold) + 1;
    // Taken in this order when both are.
    mutable QMutex renderersMutex;
    // Keyed by file path, a bar and the weight's number, because the stroke width is written into
    // the SVG text before it is parsed: each weight needs a renderer of its own.
    QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    mutable QMutex filesMutex;
    // The text as it stands in the file, before any weight is applied, by path. A file that could
    // not be opened is kept as an empty text, so it is not tried again until the cache is cleared.
    QHash<QString, QByteArray> files;
};

// The symbols drawn, by name, side, weight, colour and pixel ratio; emptied whole past its bound.
struct SymbolImages final : platform::KeptCache {
    SymbolImages() : KeptCache("symbol pictures", Follows::look) {}

    platform::KeptCacheFill fill() const override
    {
        QMutexLocker lock(&mutex);
        return {images.size(), images.size(), kBound};
    }
    void clear() override
    {
        QMutexLocker lock(&mutex);
        images.clear();
    }

    // A count of pictures, not of bytes: large pictures weigh no more towards it than small ones.
    static constexpr qsizetype kBound = 2000;
    mutable QMutex mutex;
    QHash<QString, QImage> images;
};

// Returns the file's text with its stroke set for the weight. symbolImage() calls it with the
// renderers' lock held, so nothing in here may take that lock.
QByteArray svgSource(SymbolDrawings& drawings, const QString& path, FontWeight weight)
{
    QMutexLocker lock(&drawings.filesMutex);
    auto it = drawings.files.find(path);
    if (it == drawings.files.end()) {
        QFile file(path);
        it = drawings.files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    // A copy, so the replacement below leaves the kept text unchanged for the other weights.
    QByteArray svg = *it;
    const QByteArray stroke = QByteArray("stroke-width=\"") + QByteArray::number(strokeFor(weight)) + QByteArray("\"");
    // For bold, stroke-width="2" becomes stroke-width="2.5". Only this exact spelling is matched:
    // a drawing without it, such as one made of filled shapes alone, comes out the same at every
    // weight.
    svg.replace(QByteArray("stroke-width=\"2\""), stroke);
    return svg;
}

}  // namespace

bool hasSymbol(const QString& name) { return symbolTable().contains(name); }

// An unknown name gives an empty string, which symbolImage() takes as the sign that there is
// nothing to draw.
QString symbolFile(const QString& name) { return symbolTable().value(name); }

// The names come in the hash's order, which is arbitrary; a caller that needs a stable list has to
// sort it.
QStringList symbolNames() { return symbolTable().keys(); }

// The box is 1.2 times the point size, rounded to the nearest half: 14.5 gives 17.4, which becomes
// 17.5. Row layout measures symbols with this same function, so a change here moves the text
// beside them too.
double symbolBoxSize(double pointSize) { return std::round(pointSize * 1.2 * 2) / 2; }

// Returns a square picture of the symbol in one colour, from the cache or freshly drawn.
// `pixelBox` is the side in logical units and `dpr` the device pixels per unit. An unknown name
// gives a fully transparent picture of the same size, so callers need no special case.
QImage symbolImage(const QString& name, double pixelBox, FontWeight weight, const QColor& color, double dpr)
{
    // A box of 17.5 at a ratio of 1.5 is 26.25, so 26 pixels. The lower limit of 1 keeps a tiny
    // box or ratio from producing a null image, which could not be painted on.
    const int side = std::max(1, int(std::lround(pixelBox * dpr)));
    SymbolImages& kept = platform::KeptCaches::shared().of<SymbolImages>();
    // The ratio is part of the key although the side already depends on it: a box of 20 at 1 and a
    // box of 10 at 2 are both 20 pixels wide, but the image carries its ratio and would be shown
    // at the wrong size. The colour goes in with its alpha.
    const QString key = name + QLatin1Char('|') + QString::number(side) + QLatin1Char('|') +
                        QString::number(int(weight)) + QLatin1Char('|') + QString::number(color.rgba(), 16) +
                        QLatin1Char('|') + QString::number(dpr);
    {
        // Held for the lookup only, so that other threads can fetch finished pictures while this
        // one draws. Two threads may then draw the same picture; the later insert just replaces an
        // equal one.
        QMutexLocker lock(&kept.mutex);
        if (auto it = kept.images.constFind(key); it != kept.images.constEnd()) return *it;
    }
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels. The tint below works from the alpha it finds, so
    // anything left over would show up as coloured specks.
    image.fill(Qt::transparent);
    const QString path = symbolFile(name);
    if (path.isEmpty()) {
        // The blank picture is still kept below, so the warning is not repeated at each repaint,
        // only for a new size, weight, colour or ratio, or after the cache was emptied.
        qCWarning(lcSymbols) << "no icon for the symbol" << name;
    } else {
        SymbolDrawings& drawings = platform::KeptCaches::shared().of<SymbolDrawings>();
        // Held to the end of this block, through the rendering: `renderer` is a reference into the
        // hash, which another thread's insertion could move, and the renderer itself is shared
        // between threads.
        QMutexLocker drawing(&drawings.renderersMutex);
        // The lookup adds a null pointer for a new key, and the next line fills it in, so the SVG
        // is parsed once for each file and weight.
        std::shared_ptr<QSvgRenderer>& renderer =
            drawings.renderers[path + QLatin1Char('|') + QString::number(int(weight))];
        if (!renderer) renderer = std::make_shared<QSvgRenderer>(svgSource(drawings, path, weight));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer->render(&p, QRectF(0, 0, side, side));
        // Tint: keep the drawing's coverage, take the colour.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // The colour's own alpha multiplies the coverage: a half-transparent colour leaves a fully
        // covered pixel half transparent.
        p.fillRect(image.rect(), color);
    }
    // Set only after painting. With a ratio of 2 already on the image, the painter would count in
    // logical units and the drawing, sized in pixels above, would come out twice too large.
    image.setDevicePixelRatio(dpr);
    QMutexLocker lock(&kept.mutex);
    // Emptied before the insertion, so the count does not pass the bound. Pictures handed out
    // earlier stay valid, because a QImage shares its pixels by reference count.
    if (kept.images.size() >= SymbolImages::kBound) kept.images.clear();
    kept.images.insert(key, image);
    return image;
}

// Gives the device pixels per logical unit as the square root of the area scale: a uniform scale
// of 2 has the determinant 4 and gives 2. Rotation does not change it, and the absolute value
// makes a mirrored painter, as paintSymbolForDirection() sets up, ask for the same picture as an
// unmirrored one.
double devicePixelScale(const QPainter& painter)
{
    // The painter's device is not always the target: a widget rendered into an image paints through
    // the widget (whose own ratio may be 1), and the image's ratio is in the device transform.
    const double scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    // A collapsed or non-finite transform falls back to 1, since paintSymbol() divides by this
    // value.
    return scale > 0 && std::isfinite(scale) ? scale : 1.0;
}

void paintSymbol(QPainter& painter, const QRectF& box, const QString& name, double pointSize, FontWeight weight,
                 const QColor& color)
{
    const double scale = devicePixelScale(painter);
    // Asking for the picture at the painter's real scale is what lets it be drawn without
    // resampling. Each new scale makes a new picture, so a continuous zoom fills the cache
    // quickly.
    const QImage image = symbolImage(name, symbolBoxSize(pointSize), weight, color, scale);
    // One image pixel on one device pixel: the drawing keeps its own size in device pixels, centred
    // in the box and snapped to the device's pixel grid, so the strokes stay crisp at any ratio.
    const QTransform toDevice = painter.deviceTransform();
    const QPointF centre = toDevice.map(box.center());
    // QImage counts its width in device pixels whatever its ratio, so this half belongs to the
    // same space as `centre`.
    const double half = image.width() / 2.0;
    // The picture's left and top edges are rounded, not its centre: with the centre at 100.3 and
    // 35 pixels across, the edge at 82.8 moves to 83 and the centre to 100.5. Rounding the centre
    // itself would put the edges of an odd-sized picture on half pixels and blur it.
    const QPointF snapped(std::round(centre.x() - half) + half, std::round(centre.y() - half) + half);
    // Back to logical units for drawImage(), which applies the painter's transform again: 35
    // pixels at a scale of 2 are 17.5 units.
    const double side = image.width() / scale;
    const QPointF at = toDevice.inverted().map(snapped);
    painter.drawImage(QRectF(at.x() - side / 2, at.y() - side / 2, side, side), image);
}

// Makes an icon for places where Qt does the drawing and no painter is at hand to give the scale.
// The colour is fixed in the pixmaps, so a change of colours needs a new icon.
QIcon symbolIcon(const QString& name, double pointSize, const QColor& color, FontWeight weight)
{
    QIcon icon;
    const double side = symbolBoxSize(pointSize);
    // Both pixmaps have the same logical size and differ in pixels, 18 and 35 for a side of 17.5;
    // Qt picks between them by the ratio of the screen it draws on.
    for (double dpr : {1.0, 2.0}) icon.addPixmap(QPixmap::fromImage(symbolImage(name, side, weight, color, dpr)));
    return icon;
}

}  // namespace pennrook::ui

namespace pennrook::ui {

// Tells which symbols point along the reading direction and must flip with it. Names are compared
// whole, so a variant of a listed name needs an entry of its own.
bool isDirectionalSymbol(const QString& name)
{
    // "chevron.forward" and "chevron.backward" are listed because the table gives them fixed
    // drawings, right and left; without the mirroring, forward would point backwards in a
    // right-to-left layout.
    static const QStringList directional = {
        QStringLiteral("chevron.left"), QStringLiteral("chevron.right"), QStringLiteral("chevron.forward"),
        QStringLiteral("chevron.backward"), QStringLiteral("arrow.right"), QStringLiteral("arrow.left"),
        QStringLiteral("arrow.uturn.backward"),
    };
    return directional.contains(name);
}

// Paints as paintSymbol() does, but mirrors a directional symbol within its box in a right-to-left
// layout. The box itself is not moved: the caller passes it already placed for the direction, as
// paintRowContent() does.
void paintSymbolForDirection(QPainter& painter, const QRectF& box, const QString& name, double pointSize,
                             FontWeight weight, const QColor& color, Qt::LayoutDirection direction)
{
    if (direction != Qt::RightToLeft || !isDirectionalSymbol(name)) {
        paintSymbol(painter, box, name, pointSize, weight, color);
        return;
    }
    painter.save();
    const QPointF centre = box.center();
    // The three steps flip about the box's centre line. With the centre at x = 50, a point at 44
    // goes to -6, then 6, then 56; a scale by -1 alone would flip about the painter's origin and
    // throw the symbol out of its box.
    painter.translate(centre);
    painter.scale(-1, 1);
    painter.translate(-centre);
    paintSymbol(painter, box, name, pointSize, weight, color);
    painter.restore();
}

}  // namespace pennrook::ui
