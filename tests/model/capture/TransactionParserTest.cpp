#include "model/capture/TransactionParser.h"

#include "model/calendar/Clock.h"

#include "../TestDocuments.h"

#include <gtest/gtest.h>

namespace transactionParserTest {

using namespace pennrook::model;
namespace TP = pennrook::model::capture;

namespace {

const calendar::Clock& parserClock()
{
    static const calendar::Clock clock = calendar::Clock::atDay(QDate(2026, 3, 5));
    return clock;
}

struct MessageCase {
    const char* name;
    const char* text;
    bool bankMessage;
    std::optional<double> amount;  // nothing: parse reports no message
    bool income = false;
    std::optional<QString> bank = std::nullopt;
    std::optional<QString> last4 = std::nullopt;
    std::optional<QString> merchant = std::nullopt;
    std::optional<QString> date = std::nullopt;
};

const MessageCase kMessages[] = {
    {"IndonesianCardDebit",
     "BCA: Transaksi debit Rp 150.000 di STARBUCKS GRAND INDONESIA pada 05/03/26 kartu ****1234", true, 150'000,
     false, "BCA", "1234", "STARBUCKS GRAND INDONESIA", "2026-03-05"},
    {"EnglishCreditCardIsNoIncome",
     "Mandiri credit card ending 9876: transaction of IDR 1.250.000,00 at TOKOPEDIA on 28/02/2026.", true, 1'250'000,
     false, "Mandiri", "9876", "TOKOPEDIA", "2026-02-28"},
    {"TransferInNamesTheSender",
     "BRImo: Dana masuk Rp 2.500.000 dari BUDI SANTOSO ke rekening 0123****5678 tgl 01/03/2026", true, 2'500'000,
     true, "BRImo", "5678", "BUDI SANTOSO", "2026-03-01"},
    {"QrisPaymentWithoutDate",
     "Pembayaran QRIS Rp 45.500 ke KOPI KENANGAN SENOPATI berhasil. Saldo rekening BNI Anda: Rp 1.234.567", true,
     45'500, false, "BNI", std::nullopt, "KOPI KENANGAN SENOPATI"},
    {"ThousandsWordRb", "GoPay: kamu bayar 35rb ke Warung Bu Sri", true, 35'000, false, "GoPay", std::nullopt,
     "Warung Bu Sri"},
    {"MillionsWordJtWithoutYear", "OVO: Top up diterima 1,5jt dari Andi pada 03/03", true, 1'500'000, true, "OVO",
     std::nullopt, "Andi", "2026-03-03"},
    {"ForeignCurrencyEnglish",
     "Your Jenius card ending in 4321 was charged USD 12.50 at AMAZON WEB SERVICES on 02/03/26", true, 12.5, false,
     "Jenius", "4321", "AMAZON WEB SERVICES", "2026-03-02"},
    {"SingaporeDollarBeforeDayMonth", "DBS: S$ 8.00 spent at YA KUN 04/03/26", true, 8, false, "DBS", std::nullopt,
     "YA KUN", "2026-03-04"},
    {"CreditedFromCompany",
     "HSBC: IDR 5,000,000.00 credited to your account from PT MAJU JAYA on 25/02/26", true, 5'000'000, true, "HSBC",
     std::nullopt, "PT MAJU JAYA", "2026-02-25"},
    {"CreditCardBillPaidIsNoIncome", "Pembayaran kartu kredit BCA Rp 2.000.000 diterima", true, 2'000'000, false,
     "BCA"},
    {"DayThatDoesNotExist", "BCA: Transaksi Rp 99.000 di ALFAMART tgl 31/02/26", true, 99'000, false, "BCA",
     std::nullopt, "ALFAMART"},
    {"ZeroFirstAmountReportsNothing", "BNI: Rp0 biaya admin, transfer Rp 50.000", true, std::nullopt},
    {"BareNumberIsNoBankMessage", "Transfer ke Budi 150.000", false, 150'000, false, std::nullopt, std::nullopt,
     "Budi 150"},
    {"NotABankMessage", "Meeting at 10/03 with Budi, bring 2 laptops", false, std::nullopt},
    // A number the reader cannot read whole is no amount, never the part before what it cannot read.
    {"AmountInExponentIsNone", "BCA: Transaksi IDR 1e400 di TOKO NUM", false, std::nullopt},
    {"PlainAmountRunningOnIsNone", "Transfer ke Budi 150.000e5", false, std::nullopt},
    {"CurrencyAmountWithItsMultiplier", "GoPay: kamu bayar Rp10rb ke Warung Bu Sri", true, 10'000, false, "GoPay",
     std::nullopt, "Warung Bu Sri"},
    {"CurrencyWordInsideAWordIsNone", "BCA: Transaksi di SHARP 100 STORE Rp 50.000", true, 50'000, false, "BCA",
     std::nullopt, "SHARP 100 STORE"},
    {"DateRunningOnIsNone", "BCA: Transaksi Rp 10.000 di ALFAMART 05/03/202612", true, 10'000, false, "BCA",
     std::nullopt, "ALFAMART"},
    // A bare number stands as the amount only where no currency amount is written, and never when it
    // names a card, an account or a day.
    {"CardDigitsBesideAnUnreadableAmountAreNone", "Bank\nCard 4321 charged IDR 1e400 at NUM on 02-Jan-2027", false,
     std::nullopt},
    {"ADayBesideAnUnreadableAmountIsNone", "Bank\ncharged IDR 1e400 at NUM on 02-Jan-2027", false, std::nullopt},
    {"ACurrencyTheReaderDoesNotKnowLeavesNoBareAmount", "Card 4321 charged EUR 50.00 at SHOP on 02-Jan-2027", false,
     std::nullopt},
    {"CardDigitsAreNoBareAmount", "Kartu 4321 transaksi 150.000 di TOKO MAJU 02-01-2027", false, 150'000, false,
     std::nullopt, "4321", "TOKO MAJU", "2027-01-02"},
    {"AccountDigitsAreNoBareAmount", "Transfer 250.000 ke rekening 0123456789 berhasil", false, 250'000},
    {"MaskedCardDigitsAreNoBareAmount", "Transaksi 1.500 kartu ****9876 on 2 Jan 2027", false, 1'500, false,
     std::nullopt, "9876"},
    {"OnlyCardDigitsAndADayAreNoAmount", "Transaksi kartu 4321 di TOKO MAJU 2027-01-02", false, std::nullopt},
};

class BankMessages : public ::testing::TestWithParam<MessageCase> {};

}  // namespace

TEST_P(BankMessages, ReadAsWritten)
{
    const MessageCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(TP::isBankMessage(text), c.bankMessage);
    const auto message = TP::parseBankMessage(text, parserClock());
    ASSERT_EQ(message.has_value(), c.amount.has_value());
    if (!message) return;
    EXPECT_DOUBLE_EQ(message->amount.value_or(-1), *c.amount);
    EXPECT_EQ(message->isIncome, c.income);
    EXPECT_EQ(message->bankName, c.bank);
    EXPECT_EQ(message->last4, c.last4);
    EXPECT_EQ(message->merchant, c.merchant);
    EXPECT_EQ(message->date, c.date);
}

INSTANTIATE_TEST_SUITE_P(Messages, BankMessages, ::testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BankMessageParser, WordBoundariesAndMultipliers)
{
    // "blue" names a bank for the quick test but is not the bank "blu" when the message is read.
    EXPECT_TRUE(TP::isBankMessage(QStringLiteral("Paid Rp 20.000 for blue shirt")));
    EXPECT_EQ(TP::parseBankMessage(QStringLiteral("Paid Rp 20.000 for blue shirt"), parserClock())->bankName, std::nullopt);
    EXPECT_EQ(TP::parseBankMessage(QStringLiteral("transfer bri Rp 10.000"), parserClock())->bankName, QStringLiteral("BRI"));
    EXPECT_EQ(TP::suffixAmounts(QStringLiteral("50rb, 1,5jt, 1.500 rb and 2 million")),
              (QList<double>{50'000, 1'500'000, 1'500, 2'000'000}));
    // Only numbers below 100 and no currency: nothing to report.
    EXPECT_FALSE(TP::parseBankMessage(QStringLiteral("Kartu BCA 12 dan 45"), parserClock()));
    // Day/month order is fixed; a month past 12 is no date, and no later date is tried.
    EXPECT_EQ(TP::parseBankMessage(QStringLiteral("BCA Rp 10.000 12/31 lalu 05/03/26"), parserClock())->date, std::nullopt);
    // "kredit" marks income only as a word of its own.
    EXPECT_FALSE(TP::parseBankMessage(QStringLiteral("BCA Rp 10.000 kredit"), parserClock())->isIncome);
    EXPECT_TRUE(TP::parseBankMessage(QStringLiteral("BCA kredit Rp 10.000"), parserClock())->isIncome);
}

TEST(BankMessageParser, MerchantCandidates)
{
    const auto both = [](const char* text) {
        return TP::parseBankMessage(QString::fromUtf8(text), parserClock())->merchant.value_or(QString());
    };
    EXPECT_EQ(both("BCA Rp 10.000 dari ANI ke TOKO BARU"), QStringLiteral("TOKO BARU"));
    EXPECT_EQ(both("BCA masuk Rp 10.000 ke TOKO BARU dari ANI"), QStringLiteral("ANI"));
    // Account words and names of fewer than three letters are no merchant.
    EXPECT_EQ(both("BCA Rp 10.000 ke rekening 1234 di 7-11 di PASAR BARU"), QStringLiteral("PASAR BARU"));
}

TEST(BankMessageCaptures, GuessCategory)
{
    const QList<QString> keys{QStringLiteral("foods_groceries"), QStringLiteral("transportation"),
                              QStringLiteral("healthcare_insurance"), QStringLiteral("fashion_clothes")};
    EXPECT_EQ(TP::guessCategory(QStringLiteral("Starbucks Senayan"), keys), QStringLiteral("foods_groceries"));
    // Without its key, a group is skipped and a later one may answer.
    EXPECT_EQ(TP::guessCategory(QStringLiteral("Grab Food"), {QStringLiteral("transportation")}),
              QStringLiteral("transportation"));
    // A key the description names outright wins over every group; "rs " matches at the very end.
    EXPECT_EQ(TP::guessCategory(QStringLiteral("Kopi transportation"), keys), QStringLiteral("transportation"));
    EXPECT_EQ(TP::guessCategory(QStringLiteral("Mayapada RS"), keys), QStringLiteral("healthcare_insurance"));
    EXPECT_EQ(TP::guessCategory(QStringLiteral("Something else"), keys), std::nullopt);
}

TEST(BankMessageCaptures, CurrencyCodes)
{
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"US$ 12.50", "USD"}, {"S$ 8", "SGD"},  {"$ 10", std::nullopt}, {"RM 25", "MYR"}, {"€ 3", "EUR"},
        {"AUD 40", "AUD"},    {"Rp. 5.000", "IDR"}, {"form 25", std::nullopt}, {"no amount", std::nullopt},
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(capture::detectCurrencyCode(QString::fromUtf8(text)), code) << text;
}

TEST(BankMessageCaptures, DraftMatchesCardGuessesAndFingerprints)
{
    CreditLine bca = testdocs::line(QStringLiteral("bca-cc"));
    bca.bankName = QStringLiteral("BCA");
    bca.last4 = QStringLiteral("1234");
    CreditLine mandiriDebit = testdocs::line(QStringLiteral("mandiri-debit"), CreditLineType::debitCard);
    mandiriDebit.bankName = QStringLiteral("Mandiri");
    const QList<CreditLine> lines{bca, mandiriDebit};
    const QList<QString> keys{QStringLiteral("foods_groceries")};

    const auto card = TP::draft(QStringLiteral("BCA: Transaksi Rp 150.000 di STARBUCKS GRAND INDONESIA pada 05/03/26 "
                                               "kartu ****1234"),
                                capture::CaptureSource::bankSMS, lines, keys, parserClock());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->id.size(), 36);
    EXPECT_EQ(card->id, card->id.toUpper());
    EXPECT_EQ(card->lineId, QStringLiteral("bca-cc"));
    EXPECT_EQ(card->description, QStringLiteral("Starbucks Grand Indonesia"));
    EXPECT_EQ(card->category, QStringLiteral("foods_groceries"));
    EXPECT_TRUE(card->categoryGuessed);
    EXPECT_EQ(card->currency, QStringLiteral("IDR"));
    EXPECT_EQ(card->createdAt, QStringLiteral("2026-03-05T12:00:00Z"));
    const QChar us(0x1F);
    EXPECT_EQ(card->bankFingerprint, capture::sha256Hex(QStringLiteral("bca-cc") + us + "150000.0" + us + "IDR" + us + "expense"
                                               + us + "2026-03-05"));

    // Another wording of the same booking fingerprints alike.
    const auto again = TP::draft(QStringLiteral("Kartu ****1234 BCA dipakai Rp150.000,00 di GERAI LAIN 05/03/26"),
                                 capture::CaptureSource::bankEmail, lines, keys, parserClock());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bankFingerprint, card->bankFingerprint);

    // A debit word prefers the debit card of the bank; income never gets a category.
    const auto income = TP::draft(QStringLiteral("Livin: dana masuk Rp 75.000 ke rekening dari KOPI KITA"),
                                  capture::CaptureSource::bankNotification, lines, keys, parserClock());
    ASSERT_TRUE(income);
    EXPECT_EQ(income->kind, SpendingType::income);
    EXPECT_EQ(income->lineId, QStringLiteral("mandiri-debit"));
    EXPECT_EQ(income->category, std::nullopt);
    EXPECT_FALSE(income->categoryGuessed);
    EXPECT_EQ(income->date, QStringLiteral("2026-03-05"));

    // Neither merchant nor bank: a placeholder description, no card and therefore no fingerprint.
    const auto bare = TP::draft(QStringLiteral("Transaksi Rp 12.000"), capture::CaptureSource::bankSMS, lines, keys,
                                parserClock());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->description, QStringLiteral("Transaksi"));
    EXPECT_EQ(bare->lineId, std::nullopt);
    EXPECT_EQ(bare->bankFingerprint, std::nullopt);
    EXPECT_EQ(TP::draft(QStringLiteral("Transaksi Rp 12.000"), capture::CaptureSource::applePay, lines, keys, parserClock())
                  ->description,
              QStringLiteral("Apple Pay"));
    EXPECT_FALSE(TP::draft(QStringLiteral("hello"), capture::CaptureSource::bankSMS, lines, keys, parserClock()));
}

TEST(BankMessageCaptures, ShortestRoundTripAmounts)
{
    EXPECT_EQ(capture::shortestRoundTripText(150000), QStringLiteral("150000.0"));
    EXPECT_EQ(capture::shortestRoundTripText(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(capture::shortestRoundTripText(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
}

}  // namespace transactionParserTest
