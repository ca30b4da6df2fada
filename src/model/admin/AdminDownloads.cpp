/*
 * Reads the downloads report from JSON and maps the console's ranges to and from day counts,
 * labels and query values. AdminDownloads::decode reads the top level, and the nested types each
 * decode their own object. Every decode fills a default value key by key and leaves it to finish
 * to return that value or the error.
 */
#include "model/admin/AdminDownloads.h"

#include "platform/OutsideText.h"

namespace pennrook::model::admin {

using platform::JsonObjectReader;

std::expected<AdminDownloads::Range, DecodeError> AdminDownloads::Range::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Range r;
    r.start = o.required<QString>("start");
    r.end = o.required<QString>("end");
    r.days = o.required<qint64>("days");
    return o.finish(std::move(r));
}

std::expected<AdminDownloads::Device, DecodeError> AdminDownloads::Device::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Device d;
    // Device names and app titles are read through OutsideLineCodec, while identifiers and dates
    // are taken as plain strings.
    d.device = o.required<QString, platform::OutsideLineCodec>("device");
    d.downloads = o.required<qint64>("downloads");
    return o.finish(std::move(d));
}

std::expected<AdminDownloads::App, DecodeError> AdminDownloads::App::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    App a;
    a.appleId = o.required<QString>("appleId");
    a.title = o.required<QString, platform::OutsideLineCodec>("title");
    a.downloads = o.required<qint64>("downloads");
    a.redownloads = o.required<qint64>("redownloads");
    a.allTimeDownloads = o.required<qint64>("allTimeDownloads");
    a.devices = o.required<QList<Device>>("devices");
    return o.finish(std::move(a));
}

std::expected<AdminDownloads::Day, DecodeError> AdminDownloads::Day::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Day d;
    d.date = o.required<QString>("date");
    // The keys are App Store identifiers, to be matched with App::appleId.
    d.downloads = o.required<QMap<QString, qint64>>("downloads");
    return o.finish(std::move(d));
}

std::expected<AdminDownloads::Country, DecodeError> AdminDownloads::Country::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Country c;
    c.country = o.required<QString>("country");
    c.downloads = o.required<QMap<QString, qint64>>("downloads");
    // Taken as sent: it is not compared with the sum of the per-app map.
    c.total = o.required<qint64>("total");
    return o.finish(std::move(c));
}

std::expected<AdminDownloads, DecodeError> AdminDownloads::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AdminDownloads d;
    // These may be absent without failing the report. A new key read with required makes every
    // response that lacks it fail, so a key that servers may leave out belongs with the optional
    // ones.
    d.firstReportDate = o.optional<QString>("firstReportDate");
    d.lastReportDate = o.optional<QString>("lastReportDate");
    d.updatedAt = o.optional<QString>("updatedAt");
    d.range = o.required<Range>("range");
    d.country = o.optional<QString>("country");
    d.apps = o.required<QList<App>>("apps");
    d.daily = o.required<QList<Day>>("daily");
    d.countries = o.required<QList<Country>>("countries");
    d.configured = o.required<bool>("configured");
    d.syncing = o.required<bool>("syncing");
    return o.finish(std::move(d));
}

std::optional<AdminDownloadsRange> adminDownloadsRangeFromDays(qint64 days)
{
    // The enumerators are the day counts, so 30 gives month, 0 gives all and 14 gives nothing.
    // Comparing as qint64 keeps a huge count from being cut down to a match: 4294967303 would be 7
    // in 32 bits.
    for (const AdminDownloadsRange r : kAdminDownloadsRanges)
        if (qint64(r) == days) return r;
    return std::nullopt;
}

QString adminPeriodLabel(AdminDownloadsRange range)
{
    // Handled first because its value is 0, which would read "Last 0 days".
    if (range == AdminDownloadsRange::all) return QStringLiteral("All time");
    return QStringLiteral("Last %1 days").arg(int(range));
}

QString adminDownloadsDaysQuery(AdminDownloadsRange range)
{
    // The query spells out "all", although the enumerator and the report's own range use 0 for the
    // whole history.
    return range == AdminDownloadsRange::all ? QStringLiteral("all") : QString::number(int(range));
}

}  // namespace pennrook::model::admin
