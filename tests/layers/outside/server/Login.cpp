// A reply of the server's own: its message is a text like any other.
std::expected<LoginResponse, DecodeError> LoginResponse::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    LoginResponse r;
    r.token = o.optional<QString>("token");
    r.error = o.optional<QString>("error");
    return o.finish(std::move(r));
}
