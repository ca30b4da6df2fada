/*
 * Supplies the English and Indonesian wording for logging in, signing up and the errors either can
 * end in. The rows are constants returned by one function, and they take no placeholders, so a
 * text can be shown as it stands.
 */
#include "locale/strings/BuiltInFamilies.h"

namespace pennrook::locale::families {

namespace {

// Some rows state rules in words: a username has 3-20 characters from a fixed set, and a new
// password at least 8. Nothing here enforces them, so a change to the real limits has to be
// repeated in both languages. The password field has two placeholder rows because only sign-up
// needs to mention the length. The two Apple rows also differ: one is for a sign-in that failed,
// the other for one that couldn't start on the device.
constexpr BuiltInText kSignInTexts[] = {
    {u"auth.email", u"Email", u"Email"},
    {u"auth.password", u"Password", u"Kata sandi"},
    {u"auth.logIn", u"Log In", u"Masuk"},
    {u"auth.connectionError", u"Couldn't reach Pennrook. Check your connection.", u"Tidak bisa terhubung ke Pennrook. Cek koneksimu."},
    {u"auth.sessionNotReady", u"Couldn't confirm your session. Try logging in again.", u"Sesimu belum bisa dikonfirmasi. Coba masuk lagi."},
    {u"auth.invalidResponse", u"Pennrook returned an unexpected response. Try again.", u"Respons Pennrook tidak sesuai. Coba lagi."},
    {u"auth.appleSignInFailed", u"Sign in with Apple didn't work. Try again or use your email.", u"Masuk dengan Apple gagal. Coba lagi atau pakai email."},
    {u"auth.appleUnavailable", u"Sign in with Apple couldn't start on this device. Check your Apple Account in Settings, or use your email.", u"Masuk dengan Apple tidak bisa dimulai di perangkat ini. Cek Akun Apple di Pengaturan, atau pakai email."},
    {u"auth.welcomeBack", u"Welcome back", u"Selamat datang kembali"},
    {u"auth.logInSubtitle", u"Log in to see your cards, bills and budgets.", u"Masuk untuk melihat kartu, tagihan, dan anggaranmu."},
    {u"auth.createAccount", u"Create your account", u"Buat akunmu"},
    {u"auth.signUpSubtitle", u"Start tracking your points & rewards", u"Mulai pantau poin & hadiahmu"},
    {u"auth.emailPlaceholder", u"you@example.com", u"kamu@contoh.com"},
    {u"auth.username", u"Username", u"Nama pengguna"},
    {u"auth.usernamePlaceholder", u"yourname", u"namakamu"},
    {u"auth.usernameHint", u"3-20 characters: lowercase letters, numbers, hyphen (-) or underscore (_)", u"3-20 karakter: huruf kecil, angka, tanda hubung (-) atau garis bawah (_)"},
    {u"auth.passwordPlaceholderSignup", u"At least 8 characters", u"Minimal 8 karakter"},
    {u"auth.passwordPlaceholderLogIn", u"Your password", u"Kata sandimu"},
    {u"auth.confirmPassword", u"Confirm Password", u"Konfirmasi Kata Sandi"},
    {u"auth.confirmPasswordPlaceholder", u"Repeat your password", u"Ulangi kata sandimu"},
    {u"auth.createAccountButton", u"Create Account", u"Buat Akun"},
    {u"auth.orContinueWith", u"or continue with", u"atau lanjut dengan"},
    {u"auth.noAccountYet", u"Don't have an account?", u"Belum punya akun?"},
    {u"auth.signUp", u"Sign Up", u"Daftar"},
    {u"auth.alreadyHaveAccount", u"Already have an account?", u"Sudah punya akun?"},
    {u"auth.passwordsDontMatch", u"Passwords don't match.", u"Kata sandi tidak cocok."},
};

}  // namespace

// The result covers log-in and sign-up alike, so a form that switches between them needs no second
// family.
BuiltInFamily signIn() { return kSignInTexts; }

}  // namespace pennrook::locale::families
