/*
 * Keeps the fixed list of symbols for the category edit sheet, with the search over it, the
 * palette bound and the condition for saving. The list is built on first use and handed out by
 * reference; a search walks it in order and collects the matching names into a new list. Search
 * and save both trim with `trimmedCategoryName`, so the same rule decides in both what counts as
 * blank.
 */
#include "model/categories/CategoryIconChoices.h"

#include "model/categories/CategoryChanges.h"
#include "model/categories/CategoryStyle.h"

#include <algorithm>

namespace pennrook::model::categories {

const QStringList& categoryIconChoices()
{
    // The lambda runs on the first call only, and the list then lives until the process ends, so
    // the returned reference stays valid for callers that keep it.
    static const QStringList choices = [] {
        static const char* const names[] = {
            "tag.fill", "cart.fill", "bag.fill", "basket.fill", "storefront.fill", "fork.knife",
            "cup.and.saucer.fill", "wineglass.fill", "popcorn.fill", "birthday.cake.fill",
            "takeoutbag.and.cup.and.straw.fill", "house.fill", "building.columns.fill", "building.2.fill",
            "building.fill", "bed.double.fill", "sofa.fill", "chair.lounge.fill", "lamp.desk.fill", "washer.fill",
            "dishwasher.fill", "refrigerator.fill", "toilet.fill", "shower.fill", "bathtub.fill", "car.fill",
            "airplane", "bus.fill", "tram.fill", "bicycle", "fuelpump.fill", "car.side", "figure.walk", "scooter",
            "sailboat.fill", "ferry.fill", "parkingsign.circle.fill", "banknote.fill", "creditcard.fill",
            "wallet.pass.fill", "chart.pie.fill", "chart.bar.fill", "chart.line.uptrend.xyaxis",
            "dollarsign.circle.fill", "briefcase.fill", "doc.fill", "doc.text.fill", "signature",
            "checkmark.seal.fill", "shield.fill", "key.fill", "diamond.fill", "crown.fill", "tshirt.fill",
            "case.fill", "comb.fill", "gift.fill", "heart.fill", "star.fill", "sparkles", "map.fill",
            "mappin.and.ellipse", "envelope.fill", "message.fill", "gamecontroller.fill", "tv.fill", "film.fill",
            "ticket.fill", "music.note", "camera.fill", "book.fill", "graduationcap.fill", "theatermasks.fill",
            "party.popper.fill", "balloon.2.fill", "video.fill", "mic.fill", "photo.fill", "paintbrush.fill",
            "paintpalette.fill", "backpack.fill", "pencil", "cross.case.fill", "stethoscope", "pills.fill",
            "bandage.fill", "syringe.fill", "lungs.fill", "brain.head.profile", "eye.fill", "dumbbell.fill",
            "figure.run", "figure.pool.swim", "figure.hiking", "figure.yoga", "basketball.fill", "football.fill",
            "tennisball.fill", "volleyball.fill", "pawprint.fill", "teddybear.fill", "person.3.fill",
            "person.2.fill", "dog.fill", "cat.fill", "fish.fill", "bird.fill", "stroller.fill",
            "figure.2.and.child.holdinghands", "wifi", "bolt.fill", "drop.fill", "flame.fill", "lightbulb.fill",
            "antenna.radiowaves.left.and.right", "network", "phone.fill", "laptopcomputer", "desktopcomputer",
            "printer.fill", "iphone", "applewatch", "headphones", "wrench.and.screwdriver.fill", "hammer.fill",
            "scissors", "umbrella.fill", "leaf.fill", "shippingbox.fill", "repeat", "globe",
        };
        QStringList list;
        // Each byte is read as one Latin-1 character, so the names above have to stay plain ASCII.
        for (const char* name : names) list.append(QLatin1String(name));
        return list;
    }();
    return choices;
}

QString fallbackCategoryIcon() { return QStringLiteral("tag.fill"); }

QStringList filteredCategoryIcons(const QString& query)
{
    // Both sides are lowered before comparing: " Car." becomes "car.", which finds "car.fill" and
    // "car.side" but not "cart.fill".
    const QString needle = categories::trimmedCategoryName(query).toLower();
    if (needle.isEmpty()) return categoryIconChoices();
    QStringList found;
    for (const QString& name : categoryIconChoices())
        if (name.toLower().contains(needle)) found.append(name);
    return found;
}

int clampedPaletteIndex(qint64 index)
{
    // The bound is applied in 64 bits before narrowing, so 4294967296 ends at the last colour
    // instead of wrapping to 0. The palette must hold at least one colour, because `std::clamp`
    // needs an upper bound that is not below the lower one.
    return int(std::clamp<qint64>(index, 0, categoryPalette().size() - 1));
}

bool canSaveCategoryEdit(const QString& name, const QString& icon, bool saving)
{
    // The symbol is only tested for being present; it need not be one of the choices above.
    return !categories::trimmedCategoryName(name).isEmpty() && !icon.isEmpty() && !saving;
}

}  // namespace pennrook::model::categories
