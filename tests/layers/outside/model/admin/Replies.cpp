// What the outside-text check reads in a decoder of replies: the plain reads of the texts people
// wrote are found, the codes and the texts read through the outside-text reader are not.
std::expected<Alert, DecodeError> Alert::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Alert a;
    a.id = o.required<QString>("id");
    a.title = o.required<QString>("title");
    a.subtitle = o.optional<QString, platform::OutsideLineCodec>("subtitle");
    a.createdAt = o.required<QString>("createdAt");
    a.tags = o.optionalOr<QList<QString>>("tags", {});
    a.supportIds = o.optionalOr<QList<QString>>("supportIds", {});
    // a.note = o.optional<QString>("note");
    a.country = o.optional<QString>("country"); a.city = o.optional<QString>("city");
    return o.finish(std::move(a));
}
