// The transaction form parts' own rules: which category chips show, the owner's badge, and the card
// faces they draw through the card services handed to them.

#include "features/FeatureDocuments.h"
#include "features/transactions/TxOwnerAvatar.h"
#include "currency/CardCurrency.h"
#include "currency/FxContext.h"
#include "locale/LanguageStore.h"
#include "locale/Localize.h"
#include "model/document/CreditLineFigures.h"
#include "ui/page/TxCardThumb.h"
#include "ui/page/TxCardToken.h"
#include "ui/page/TxCategoryChips.h"
#include "ui/page/TransactionFormParts.h"
#include "ui/page/services/CardServices.h"
#include "ui/RowContent.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QImage>
#include <QtWidgets/QMenu>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialog>

#include <gtest/gtest.h>

namespace transactionFormPartsTest {

using namespace pennrook;
using model::CreditLineType;

// Card faces drawn flat in one colour, noting which lines they were drawn for.
class FaceRecorder final : public features::CardServices {
public:
    // The forms and views return null because these tests only have card faces drawn; paintFace is
    // the one member that does anything.
    QDialog* transactionForm(app::AreaContext&, app::DocumentView&, const model::CreditLine&,
                             const std::optional<model::Transaction>&, bool,
                             const std::optional<model::spending::CardFormSeed>&, QWidget*) const override
    {
        return nullptr;
    }
    QDialog* cardForm(app::AreaContext&, const std::optional<model::CreditLine>&, QWidget*) const override { return nullptr; }
    void paintFace(QPainter& painter, const QRectF& rect, const model::CreditLine& line, const ui::PaintContext&) const override
    {
        // Noted once per call, so one face drawn in several bands adds its line's id several
        // times.
        painted.append(line.id);
        painter.fillRect(rect, Qt::green);
    }
    QWidget* faceView(const model::CreditLine&, QWidget*) const override { return nullptr; }
    QDialog* debitTransferSheet(app::AreaContext&, app::DocumentView&, QList<model::CreditLine>, QWidget*) const override
    {
        return nullptr;
    }

    // Mutable because paintFace is const and the widgets are given the services as a pointer to a
    // const recorder.
    mutable QStringList painted;
};

// Two rules without a sheet around them: which categories get a chip, and which letter stands for
// the owner of a transaction.
TEST(FormParts, ChipsAndBadges)
{
    using features::transactions::TxCategoryChips;
    const QStringList six = {"a", "b", "c", "d", "e", "f"};
    const QStringList nine = six + QStringList{"g", "h", "i"};
    // Six categories fit as they are, so the full list comes back.
    EXPECT_EQ(TxCategoryChips::visibleCategories(six, std::nullopt, false), six);
    // With nine, the chips stop after the first six.
    EXPECT_EQ(TxCategoryChips::visibleCategories(nine, std::nullopt, false), six);
    // A chosen category beyond the cut is added as a seventh chip, so the choice stays in view: a
    // to f, then i.
    EXPECT_EQ(TxCategoryChips::visibleCategories(nine, QStringLiteral("i"), false), six + QStringList{"i"});
    // With the last argument true nothing is cut, and the chosen category keeps its own place
    // instead of being added again.
    EXPECT_EQ(TxCategoryChips::visibleCategories(nine, QStringLiteral("i"), true), nine);

    // The language is shared by the whole process and the badge's "You" is translated text, so it
    // is set here rather than left to whichever test ran before.
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    using features::transactions::TxOwnerAvatar;
    const model::SyncPartnerRef partner{9, QStringLiteral("budi")};
    // Owner 9 is the partner, so the badge takes the first letter of "budi" as a capital.
    EXPECT_EQ(TxOwnerAvatar(partner, 9, QStringLiteral("A")).letter(), QStringLiteral("B"));
    // Without an owner the badge falls back to the user's own letter, as handed in.
    EXPECT_EQ(TxOwnerAvatar(partner, std::nullopt, QStringLiteral("A")).letter(), QStringLiteral("A"));
    // Owner 3 is not the partner's 9, so the transaction counts as the user's.
    EXPECT_EQ(TxOwnerAvatar(partner, 3, QStringLiteral("A")).accessibleName(), QStringLiteral("You"));
    // A partner without a name still needs a letter to show, hence the question mark.
    EXPECT_EQ(TxOwnerAvatar({9, QString()}, 9, QStringLiteral("A")).letter(), QStringLiteral("?"));
}

TEST(FormParts, CardFacesAreDrawnByTheCardServicesTheyAreGiven)
{
    const FaceRecorder faces;
    const model::CreditLine line = testlite::card("debit", CreditLineType::debitCard);
    features::transactions::TxCardThumb thumb(&faces, line, 38);
    QImage shown(thumb.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. Clearing it first means that green found in the middle
    // was painted there.
    shown.fill(Qt::transparent);
    thumb.render(&shown);
    // A face may be painted in bands, one call each: what counts is that the services given paint
    // it, and only this line's.
    const auto paintedOnlyThisLine = [&faces] {
        // The count equals the list's size only if no other line was drawn. The empty list is
        // ruled out first, because 0 equals 0 would pass with nothing painted.
        const bool onlyThisLine = !faces.painted.isEmpty() && faces.painted.count(QStringLiteral("debit")) == faces.painted.size();
        // Emptied after each check, so the next widget has to paint for itself and cannot pass on
        // the calls of the one before.
        faces.painted.clear();
        return onlyThisLine;
    };
    EXPECT_TRUE(paintedOnlyThisLine());
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::green));

    // A token's chosen line, and the leading piece of a form's token.
    features::transactions::TxCardToken token(&faces);
    token.setState({line}, QStringLiteral("debit"), std::nullopt, std::nullopt, false, QStringLiteral("Card"), false);
    // No layout ever sizes this token, so it is given the size it asks for; the image below takes
    // its dimensions from it.
    token.resize(token.sizeHint());
    QImage tokenShown(token.size(), QImage::Format_ARGB32_Premultiplied);
    token.render(&tokenShown);
    EXPECT_TRUE(paintedOnlyThisLine());
    const ui::RowPiece piece = features::transactions::cardFacePiece(line, 26, ui::PaintContext::current(), &faces);
    QImage pieceShown(26, 17, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&pieceShown);
    // The piece carries its own painting function, which has to go to the services passed to
    // cardFacePiece.
    piece.paintPicture(painter, QRectF(0, 0, 26, 17));
    painter.end();
    EXPECT_TRUE(paintedOnlyThisLine());
}

// The card picker's room left on a card kept in dollars is the card page's: its dollar limit at
// today's rate less what is in use, shown in dollars.
TEST(FormParts, ThePickersRoomLeftOnADollarCardIsItsPages)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    currency::FxRates rates;
    rates.todayDate = QStringLiteral("2025-03-10");
    rates.today.insert(QStringLiteral("USD"), 16'000);
    // The rates live in a context shared by the whole process; the update ignores what was there
    // and puts in the single rate of 16,000.
    currency::FxContext::shared().update([&](const currency::FxRates&) { return rates; });
    // Runs on leaving the test, also when an ASSERT returns early, and leaves the shared context
    // with empty rates.
    const auto restore = qScopeGuard([] { currency::FxContext::shared().update([](const currency::FxRates&) { return currency::FxRates(); }); });
    // The charge is stored at an earlier rate: 691.30 × 15,500 = 10,715,150. Working from that
    // amount would give a different room left than working from the dollars.
    model::CreditLine usd = testlite::card("usd", CreditLineType::creditCard, QStringLiteral("USD"),
                                           {testlite::charge("u1", 691.30 * 15'500, "2025-03-02")});
    usd.currencyLimit = 3'000;
    // Equals 3,000 dollars at 15,000, not at today's 16,000, so a figure taken from this limit
    // would miss the expected one.
    usd.totalLimit = 45'000'000;
    usd.transactions.edit(0, [](model::Transaction& t) { t.currencyAmount = 691.30; });
    model::AppData d;
    d.creditLines = {usd};
    const FaceRecorder faces;
    features::transactions::TxCardToken token(&faces);
    token.setState(d.creditLines, std::nullopt, std::nullopt, d, false, QStringLiteral("Card"), false);
    const auto figure = model::CreditLineFigures::of(usd, d.creditLines, {}, {}, QDate(2025, 3, 10), rates);
    // 3,000 less 691.30 is 2,308.70 dollars, which at 16,000 makes 36,939,200. Checking the figure
    // first separates a wrong calculation from a wrong menu text.
    ASSERT_NEAR(figure.remaining, (3'000 - 691.30) * 16'000, 1e-6);
    const QString left = locale::localize(u"cards.pickerLeft", {{u"amount", currency::CardCurrency{usd.currency}.formatAmount(figure.remaining)}});
    // One card gives one action; this has to hold before first() is used below.
    ASSERT_EQ(token.menu()->actions().size(), 1);
    EXPECT_TRUE(token.menu()->actions().first()->text().endsWith(left)) << token.menu()->actions().first()->text().toStdString();
    // The text above is compared with one built from the same figure, so the literal amount pins
    // down what both of them must say.
    EXPECT_TRUE(left.contains(QStringLiteral("2,308.70"))) << left.toStdString();
}

TEST(FormParts, CategoryChipsChooseAndToggle)
{
    locale::LanguageStore::shared().setLanguage(locale::AppLanguage::en);
    features::transactions::TxCategoryChips chips(nullptr, model::SpendingType::expense);
    // These two hold what the callback last reported, so a value left from an earlier click can be
    // told from a new one.
    std::optional<QString> category;
    std::optional<QString> subcategory;
    chips.setOnChange([&](std::optional<QString> c, std::optional<QString> s) {
        category = c;
        subcategory = s;
    });
    chips.setState(model::SpendingType::expense, {QStringLiteral("food"), QStringLiteral("fun")}, QStringLiteral("food"),
                   QStringLiteral("Coffee"), {QStringLiteral("Coffee"), QStringLiteral("Tea")});
    chips.findChild<QAbstractButton*>(QStringLiteral("subcategory:Coffee"))->click();  // toggles off
    // Turning the subcategory off still reports the category, so food remains chosen with nothing
    // beneath it.
    EXPECT_EQ(category, QStringLiteral("food"));
    EXPECT_FALSE(subcategory);
    // Lets the rebuilt chips come into place before they are looked up by name again.
    QCoreApplication::processEvents();
    // The chips are rebuilt after each choice; the ones replaced are hidden until they go.
    const auto shown = [&chips](const char* name) -> QAbstractButton* {
        for (auto* b : chips.findChildren<QAbstractButton*>(QLatin1String(name)))
            if (b->isVisibleTo(&chips)) return b;
        return nullptr;
    };
    ASSERT_TRUE(shown("subcategory:Tea"));
    shown("subcategory:Tea")->click();
    EXPECT_EQ(subcategory, QStringLiteral("Tea"));
    QCoreApplication::processEvents();
    // The chosen category again, without clearing allowed: nothing changes.
    category.reset();
    ASSERT_TRUE(shown("category:food"));
    shown("category:food")->click();
    // The value was emptied just before the click, so a report naming food again would show up
    // here.
    EXPECT_FALSE(category);
    // Another category clears the subcategory.
    ASSERT_TRUE(shown("category:fun"));
    shown("category:fun")->click();
    EXPECT_EQ(category, QStringLiteral("fun"));
    // Tea was still held from the earlier click, so an empty value means the change of category
    // reported it as cleared.
    EXPECT_FALSE(subcategory);
}

}  // namespace transactionFormPartsTest
