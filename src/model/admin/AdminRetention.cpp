/*
 * Decodes the retention report from JSON into AdminRetention and its nested types. Each decode
 * follows one pattern: wrap the reader in a JsonObjectReader, read the fields by key with
 * required, and hand the filled value to finish, whose result is returned as it is. The top-level
 * decode asks for the nested types, alone or in lists, and these supply their own decode
 * functions.
 */
#include "model/admin/AdminRetention.h"

namespace pennrook::model::admin {

using platform::JsonObjectReader;

std::expected<AdminRetention::Activity, DecodeError> AdminRetention::Activity::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Activity a;
    a.week = o.required<qint64>("week");
    a.month = o.required<qint64>("month");
    a.quiet = o.required<qint64>("quiet");
    a.never = o.required<qint64>("never");
    // No field is checked on its own, so the value may be used only through what finish returns;
    // leaving it out would lose the reader's verdict on the object.
    return o.finish(a);
}

std::expected<AdminRetention::Return, DecodeError> AdminRetention::Return::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Return r;
    r.days = o.required<qint64>("days");
    r.eligible = o.required<qint64>("eligible");
    r.count = o.required<qint64>("count");
    return o.finish(r);
}

std::expected<AdminRetention::Share, DecodeError> AdminRetention::Share::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Share s;
    // Both numbers are taken as sent: decode does not compare them or reject zero, so code that
    // divides by eligible has to test it first.
    s.eligible = o.required<qint64>("eligible");
    s.count = o.required<qint64>("count");
    return o.finish(s);
}

std::expected<AdminRetention::Funnel, DecodeError> AdminRetention::Funnel::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Funnel f;
    f.signedUp = o.required<qint64>("signedUp");
    f.cameBack = o.required<qint64>("cameBack");
    f.cameBackActive = o.required<qint64>("cameBackActive");
    return o.finish(f);
}

std::expected<AdminRetention::Cohort, DecodeError> AdminRetention::Cohort::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Cohort c;
    // Kept as text; decode does not parse it as a date.
    c.weekStart = o.required<QString>("weekStart");
    c.users = o.required<qint64>("users");
    c.cameBack = o.required<qint64>("cameBack");
    c.activeWeek = o.required<qint64>("activeWeek");
    c.paying = o.required<qint64>("paying");
    // Moved because the struct owns a string; the structs made up of numbers alone are passed as
    // they are.
    return o.finish(std::move(c));
}

std::expected<AdminRetention::Plan, DecodeError> AdminRetention::Plan::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Plan p;
    p.plan = o.required<QString>("plan");
    p.users = o.required<qint64>("users");
    p.activeWeek = o.required<qint64>("activeWeek");
    return o.finish(std::move(p));
}

std::expected<AdminRetention::Country, DecodeError> AdminRetention::Country::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Country c;
    c.country = o.required<QString>("country");
    c.users = o.required<qint64>("users");
    c.activeWeek = o.required<qint64>("activeWeek");
    return o.finish(std::move(c));
}

std::expected<AdminRetention::Storefront, DecodeError> AdminRetention::Storefront::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Storefront s;
    s.storefront = o.required<QString>("storefront");
    s.buyers = o.required<qint64>("buyers");
    return o.finish(std::move(s));
}

std::expected<AdminRetention, DecodeError> AdminRetention::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminRetention r;
    r.users = o.required<qint64>("users");
    r.signedUpLast30Days = o.required<qint64>("signedUpLast30Days");
    r.activeToday = o.required<qint64>("activeToday");
    r.activity = o.required<Activity>("activity");
    r.cameBack = o.required<QList<Return>>("cameBack");
    r.stillActive = o.required<Share>("stillActive");
    r.funnel = o.required<Funnel>("funnel");
    r.cohorts = o.required<QList<Cohort>>("cohorts");
    r.plans = o.required<QList<Plan>>("plans");
    r.countries = o.required<QList<Country>>("countries");
    // Read as a figure of its own, not added up from the countries above.
    r.knownCountryUsers = o.required<qint64>("knownCountryUsers");
    r.buyerStorefronts = o.required<QList<Storefront>>("buyerStorefronts");
    return o.finish(std::move(r));
}

}  // namespace pennrook::model::admin
