/*
 * Supplies the English and Indonesian wording for paying with points or cashback, for redeeming
 * them into miles and for keeping miles and hotel point balances. One constant table holds the
 * rows and one function returns it, with the values in braces still to be filled in. Step titles,
 * limit messages, balance forms and history labels share the rewards prefix, so a new key has to
 * differ from the keys of all these groups, not just its own. Most rows are plain labels, but the
 * first one is also saved with the user's data, which makes its wording more than a display
 * matter.
 */
#include "locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// Stored as the description of a reward payment's settling entry, so it must never be a bare key.
constexpr BuiltInText kRewardsTexts[] = {
    {u"rewards.payWithRewardDescription", u"Paid with Points/Cashback", u"Dibayar dengan Poin/Cashback"},
    {u"rewards.payWithReward", u"Pay with Points/Cashback", u"Bayar dengan Poin/Cashback"},
    {u"rewards.sourceLabel", u"Source", u"Sumber"},
    {u"rewards.payWithRewardHint", u"Available {available} · Covers {covers}", u"Tersedia {available} · Menutup {covers}"},
    {u"rewards.milesProgramsTitle", u"Miles Programs", u"Program Miles"},
    {u"rewards.loyaltyTitle", u"Miles & Hotel Points", u"Miles & Poin Hotel"},
    {u"rewards.airlineMiles", u"Airline miles", u"Miles maskapai"},
    {u"rewards.hotelPoints", u"Hotel points", u"Poin hotel"},
    {u"rewards.totalMiles", u"Total miles", u"Total miles"},
    {u"rewards.milesUnit", u"Miles", u"Miles"},
    {u"rewards.pointsUnit", u"Points", u"Poin"},
    {u"rewards.airlineMilesEmpty", u"Add airline programs in a card's Miles Programs.", u"Tambah program maskapai lewat Program Miles di kartu."},
    {u"rewards.editMiles", u"Edit Miles", u"Ubah Miles"},
    {u"rewards.editHotelPoints", u"Edit Hotel Points", u"Ubah Poin Hotel"},
    {u"rewards.balanceEditHint", u"Enter the current balance. Later redemptions are added automatically.", u"Isi saldo saat ini. Penukaran berikutnya otomatis ditambahkan."},
    {u"rewards.deleteBalanceTitle", u"Delete balance?", u"Hapus saldo?"},
    {u"rewards.deleteBalanceMessage", u"Remove the manual balance for {name}? Redemptions stay tracked.", u"Hapus saldo manual {name}? Penukaran tetap tercatat."},
    {u"rewards.deleteRedemptionTitle", u"Delete redemption?", u"Hapus penukaran?"},
    {u"rewards.milesProgramsEmptyHint", u"Not configured", u"Belum diatur"},
    {u"rewards.milesProgramsCountHint", u"{count} configured", u"{count} program diatur"},
    {u"rewards.milesProgramsHint", u"Add programs to redeem points or cashback for miles. Enter your bank's rates.", u"Tambah program untuk menukar poin atau cashback jadi miles. Isi rate sesuai bankmu."},
    {u"rewards.rupiahPerPointLabel", u"Value of 1 point", u"Nilai Rp untuk 1 poin"},
    {u"rewards.rupiahPerPointHint", u"Used to work out how much of a charge your points can pay for.", u"Dipakai untuk menghitung berapa tagihan yang bisa dibayar pakai poinmu."},
    {u"rewards.pointsPerMile", u"{units} points = 1 mile", u"{units} poin = 1 mile"},
    {u"rewards.rupiahPerMile", u"{units} = 1 mile", u"{units} = 1 mile"},
    {u"rewards.addProgramLabel", u"Add a program", u"Tambah program"},
    {u"rewards.pointsRatePlaceholder", u"Points per mile", u"Poin per mile"},
    {u"rewards.rupiahRatePlaceholder", u"Rupiah per mile", u"Rupiah per mile"},
    {u"rewards.addProgramButton", u"Add Program", u"Tambah Program"},
    {u"rewards.redeemToMilesTitle", u"Redeem to Miles", u"Tukar ke Miles"},
    {u"rewards.redeemButton", u"Redeem", u"Tukar"},
    {u"rewards.stepChooseSource", u"Choose card & source", u"Pilih kartu & sumber"},
    {u"rewards.stepChooseProgram", u"Choose program", u"Pilih program"},
    {u"rewards.stepEnterAmount", u"Amount", u"Jumlah"},
    {u"rewards.cashbackAvailable", u"{amount} cashback available", u"{amount} cashback tersedia"},
    {u"rewards.pointsAvailable", u"{amount} points available", u"{amount} poin tersedia"},
    {u"rewards.moreThanPointsAvailable", u"More than the {amount} points available", u"Melebihi {amount} poin yang tersedia"},
    {u"rewards.moreThanCashbackAvailable", u"More than the {amount} cashback available",
     u"Melebihi {amount} cashback yang tersedia"},
    {u"rewards.useMax", u"Use max", u"Pakai maks"},
    {u"rewards.milesResult", u"You'll get", u"Kamu akan dapat"},
    {u"rewards.milesValue", u"{miles} miles", u"{miles} miles"},
    {u"rewards.redeemEmptyTitle", u"No miles programs ready yet", u"Belum ada program miles yang siap"},
    {u"rewards.redeemEmptyBody", u"Add a miles program to a card that has points or cashback to redeem.", u"Tambah program miles di kartu yang punya poin atau cashback untuk ditukar."},
    {u"rewards.historyTitle", u"Redemption History", u"Riwayat Penukaran"},
    {u"rewards.historyRedeemedTo", u"Redeemed to {program}", u"Ditukar ke {program}"},
    {u"rewards.historyPaidWithReward", u"Paid with Points/Cashback", u"Dibayar dengan Poin/Cashback"},
    {u"rewards.historyEmptyTitle", u"No redemptions yet", u"Belum ada penukaran"},
    {u"rewards.historyEmptyBody", u"Every miles redemption and points/cashback payment will show up here.", u"Setiap penukaran miles dan pembayaran dengan poin/cashback akan muncul di sini."},
};

}  // namespace

// The caller's values must suit the text around each placeholder. With units 3,
// rewards.pointsPerMile reads "3 points = 1 mile", but rewards.rupiahPerMile is only "{units} = 1
// mile", so the value given there has to bring its own currency mark. In the same way the cashback
// rows say "{amount} cashback" without naming a currency. rewards.payWithRewardDescription and
// rewards.historyPaidWithReward have equal texts but are separate rows, so the history label can
// be reworded without altering the text that gets stored. Merging them would tie the two together.
BuiltInFamily rewards() { return kRewardsTexts; }

}  // namespace pennrook::locale::families
