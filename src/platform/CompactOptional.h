#pragma once

// Optional values that take one word each, for records a document holds by the ten thousand with
// most optional fields absent. A std::optional<QString> is 32 bytes and a std::optional<double> 16,
// whether or not the value is there; these are 8 and read like std::optional at every call site
// (`has_value`, `*`, `->`, `value_or`, assignment from a value or std::nullopt, comparisons, and
// conversion to and from std::optional).

#include <QtCore/QString>

#include <atomic>
#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

namespace pennrook::platform {

class OptionalText;
class OptionalDouble;

namespace compact_detail {
template <class U>
inline constexpr bool isOptionalLike = false;
template <class T>
inline constexpr bool isOptionalLike<std::optional<T>> = true;
template <>
inline constexpr bool isOptionalLike<std::nullopt_t> = true;
template <>
inline constexpr bool isOptionalLike<OptionalText> = true;
template <>
inline constexpr bool isOptionalLike<OptionalDouble> = true;
}  // namespace compact_detail

// Optional text as one pointer: null when absent, else a text shared by every copy (a copy is a
// reference count). The shared text is never changed: any access that could change it first gives
// this value a text of its own, so copies behave exactly like separate std::optional<QString>s.
// A text that was handed out for changing stays with its value alone (a later copy copies it, a later
// assignment writes into it), since the caller may still hold the reference.
class OptionalText {
public:
    using value_type = QString;

    constexpr OptionalText() noexcept = default;
    constexpr OptionalText(std::nullopt_t) noexcept {}
    OptionalText(const QString& text) : m_node(new Node(text)) {}
    OptionalText(QString&& text) : m_node(new Node(std::move(text))) {}
    template <class U>
        requires(!compact_detail::isOptionalLike<std::remove_cvref_t<U>>
                 && !std::is_same_v<std::remove_cvref_t<U>, QString> && std::is_convertible_v<U, QString>)
    OptionalText(U&& text) : m_node(new Node(QString(std::forward<U>(text))))
    {
    }
    OptionalText(const std::optional<QString>& other) : m_node(other ? new Node(*other) : nullptr) {}
    OptionalText(std::optional<QString>&& other) : m_node(other ? new Node(std::move(*other)) : nullptr) {}

    OptionalText(const OptionalText& other) : m_node(other.share()) {}
    OptionalText(OptionalText&& other) noexcept : m_node(std::exchange(other.m_node, nullptr)) {}
    ~OptionalText() { release(m_node); }

    OptionalText& operator=(const OptionalText& other)
    {
        if (m_node == other.m_node) return *this;
        if (m_node && m_node->handedOut && other.m_node) {
            m_node->text = other.m_node->text;
            return *this;
        }
        Node* shared = other.share();
        release(std::exchange(m_node, shared));
        return *this;
    }
    // A moved-from value is absent.
    OptionalText& operator=(OptionalText&& other) noexcept
    {
        if (this == &other) return *this;
        if (m_node && m_node->handedOut && other.m_node) {
            m_node->text = other.m_node->text;
            other.reset();
            return *this;
        }
        release(std::exchange(m_node, std::exchange(other.m_node, nullptr)));
        return *this;
    }
    OptionalText& operator=(std::nullopt_t) noexcept
    {
        reset();
        return *this;
    }
    // A template, as in std::optional, so that `= {}` takes the move assignment and makes it absent.
    template <class U = QString>
        requires(!compact_detail::isOptionalLike<std::remove_cvref_t<U>> && std::is_convertible_v<U, QString>)
    OptionalText& operator=(U&& text)
    {
        if constexpr (std::is_same_v<std::remove_cvref_t<U>, QString>)
            assign(std::forward<U>(text));
        else
            assign(QString(std::forward<U>(text)));
        return *this;
    }

    bool has_value() const noexcept { return m_node != nullptr; }
    explicit operator bool() const noexcept { return m_node != nullptr; }

    const QString& operator*() const& noexcept { return m_node->text; }
    QString& operator*() & { return ownText(); }
    QString&& operator*() && { return std::move(ownText()); }
    const QString* operator->() const noexcept { return &m_node->text; }
    QString* operator->() { return &ownText(); }

    const QString& value() const&
    {
        if (!m_node) throw std::bad_optional_access();
        return m_node->text;
    }
    QString& value() &
    {
        if (!m_node) throw std::bad_optional_access();
        return ownText();
    }
    QString&& value() &&
    {
        if (!m_node) throw std::bad_optional_access();
        return std::move(ownText());
    }
    template <class U>
    QString value_or(U&& fallback) const
    {
        return m_node ? m_node->text : QString(std::forward<U>(fallback));
    }

    void reset() noexcept { release(std::exchange(m_node, nullptr)); }
    template <class... Args>
    QString& emplace(Args&&... args)
    {
        if (m_node && m_node->handedOut)
            m_node->text = QString(std::forward<Args>(args)...);
        else
            release(std::exchange(m_node, new Node(QString(std::forward<Args>(args)...))));
        return ownText();
    }
    void swap(OptionalText& other) noexcept { std::swap(m_node, other.m_node); }

    operator std::optional<QString>() const&
    {
        return m_node ? std::optional<QString>(m_node->text) : std::nullopt;
    }
    operator std::optional<QString>() &&
    {
        if (!m_node) return std::nullopt;
        std::optional<QString> out(m_node->refs.load(std::memory_order_acquire) == 1 ? std::move(m_node->text)
                                                                                    : m_node->text);
        reset();
        return out;
    }

    // For decoders: the value of `text`, sharing its store with the values made from the same
    // string just before on this thread. A document repeats a few texts (categories, currencies, the
    // ids of the lines funding a transaction) across thousands of records; their values then hold
    // one store between them instead of one each.
    static OptionalText sharedFrom(std::optional<QString>&& text);

    friend bool operator==(const OptionalText& a, const OptionalText& b)
    {
        if (a.m_node == b.m_node) return true;
        if (!a.m_node || !b.m_node) return false;
        return a.m_node->text == b.m_node->text;
    }
    friend bool operator==(const OptionalText& a, std::nullopt_t) noexcept { return !a.m_node; }
    friend bool operator==(const OptionalText& a, const std::optional<QString>& b)
    {
        if (!a.m_node || !b) return !a.m_node && !b;
        return a.m_node->text == *b;
    }
    template <class U>
        requires(!compact_detail::isOptionalLike<std::remove_cvref_t<U>>
                 && requires(const QString& s, const U& u) {
                        { s == u } -> std::convertible_to<bool>;
                    })
    friend bool operator==(const OptionalText& a, const U& value)
    {
        return a.m_node && a.m_node->text == value;
    }

    // Absent orders first, as with std::optional.
    friend bool operator<(const OptionalText& a, const OptionalText& b)
    {
        if (!b.m_node) return false;
        return !a.m_node || a.m_node->text < b.m_node->text;
    }
    friend bool operator>(const OptionalText& a, const OptionalText& b) { return b < a; }
    friend bool operator<=(const OptionalText& a, const OptionalText& b) { return !(b < a); }
    friend bool operator>=(const OptionalText& a, const OptionalText& b) { return !(a < b); }

private:
    struct Node {
        explicit Node(const QString& t) : text(t) {}
        explicit Node(QString&& t) : text(std::move(t)) {}
        std::atomic<int> refs{1};
        // A reference to `text` that allows changing it was handed out: the node is never shared.
        bool handedOut = false;
        QString text;
    };

    Node* share() const
    {
        if (!m_node) return nullptr;
        if (m_node->handedOut) return new Node(m_node->text);
        m_node->refs.fetch_add(1, std::memory_order_relaxed);
        return m_node;
    }
    static void release(Node* node) noexcept
    {
        if (node && node->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete node;
    }
    // The text, this value's own from here on.
    QString& ownText()
    {
        if (m_node->refs.load(std::memory_order_acquire) != 1)
            release(std::exchange(m_node, new Node(m_node->text)));
        m_node->handedOut = true;
        return m_node->text;
    }
    template <class T>
    void assign(T&& text)
    {
        // Alone with its text, the value keeps its node, so that a reference handed out earlier
        // sees the new text as it would in a std::optional.
        if (m_node && m_node->refs.load(std::memory_order_acquire) == 1)
            m_node->text = std::forward<T>(text);
        else
            release(std::exchange(m_node, new Node(std::forward<T>(text))));
    }

    Node* m_node = nullptr;
};

// Optional double as one double: absent is one signalling-NaN bit pattern, which no arithmetic
// produces (its results are quiet NaNs), so every value a std::optional<double> holds is held
// exactly, NaNs, infinities and -0.0 included. The one exception, a value with exactly that bit
// pattern (it can only be made by its bits), is held as the same NaN made quiet.
class OptionalDouble {
public:
    using value_type = double;
    static constexpr std::uint64_t absentBits = 0x7FF5'AB5E'0000'0001ull;

    OptionalDouble() noexcept = default;
    OptionalDouble(std::nullopt_t) noexcept {}
    template <class U>
        requires(!compact_detail::isOptionalLike<std::remove_cvref_t<U>> && std::is_convertible_v<U, double>)
    OptionalDouble(U&& value) noexcept : m_value(held(double(std::forward<U>(value))))
    {
    }
    OptionalDouble(const std::optional<double>& other) noexcept : m_value(other ? held(*other) : absent()) {}

    OptionalDouble& operator=(std::nullopt_t) noexcept
    {
        reset();
        return *this;
    }
    template <class U>
        requires(!compact_detail::isOptionalLike<std::remove_cvref_t<U>> && std::is_convertible_v<U, double>)
    OptionalDouble& operator=(U&& value) noexcept
    {
        m_value = held(double(std::forward<U>(value)));
        return *this;
    }

    bool has_value() const noexcept { return std::bit_cast<std::uint64_t>(m_value) != absentBits; }
    explicit operator bool() const noexcept { return has_value(); }

    const double& operator*() const noexcept { return m_value; }
    double& operator*() noexcept { return m_value; }
    const double* operator->() const noexcept { return &m_value; }
    double* operator->() noexcept { return &m_value; }

    const double& value() const
    {
        if (!has_value()) throw std::bad_optional_access();
        return m_value;
    }
    double& value()
    {
        if (!has_value()) throw std::bad_optional_access();
        return m_value;
    }
    template <class U>
    double value_or(U&& fallback) const noexcept
    {
        return has_value() ? m_value : double(std::forward<U>(fallback));
    }

    void reset() noexcept { m_value = absent(); }
    double& emplace(double value = 0) noexcept
    {
        m_value = held(value);
        return m_value;
    }
    void swap(OptionalDouble& other) noexcept { std::swap(m_value, other.m_value); }

    operator std::optional<double>() const noexcept
    {
        return has_value() ? std::optional<double>(m_value) : std::nullopt;
    }

    friend bool operator==(const OptionalDouble& a, const OptionalDouble& b) noexcept
    {
        if (!a.has_value() || !b.has_value()) return a.has_value() == b.has_value();
        return a.m_value == b.m_value;
    }
    friend bool operator==(const OptionalDouble& a, std::nullopt_t) noexcept { return !a.has_value(); }
    friend bool operator==(const OptionalDouble& a, const std::optional<double>& b) noexcept
    {
        if (!a.has_value() || !b) return a.has_value() == b.has_value();
        return a.m_value == *b;
    }
    template <class U>
        requires(!compact_detail::isOptionalLike<std::remove_cvref_t<U>> && std::is_arithmetic_v<U>)
    friend bool operator==(const OptionalDouble& a, const U& value) noexcept
    {
        return a.has_value() && a.m_value == value;
    }

    // Absent orders first, as with std::optional; NaNs are unordered.
    friend std::partial_ordering operator<=>(const OptionalDouble& a, const OptionalDouble& b) noexcept
    {
        if (a.has_value() && b.has_value()) return a.m_value <=> b.m_value;
        return a.has_value() <=> b.has_value();
    }
    friend std::partial_ordering operator<=>(const OptionalDouble& a, const std::optional<double>& b) noexcept
    {
        if (a.has_value() && b) return a.m_value <=> *b;
        return a.has_value() <=> b.has_value();
    }
    friend std::partial_ordering operator<=>(const OptionalDouble& a, std::nullopt_t) noexcept
    {
        return a.has_value() <=> false;
    }
    template <class U>
        requires(!compact_detail::isOptionalLike<std::remove_cvref_t<U>> && std::is_arithmetic_v<U>)
    friend std::partial_ordering operator<=>(const OptionalDouble& a, const U& value) noexcept
    {
        if (!a.has_value()) return std::partial_ordering::less;
        return a.m_value <=> double(value);
    }

private:
    static double absent() noexcept { return std::bit_cast<double>(absentBits); }
    static double held(double value) noexcept
    {
        constexpr std::uint64_t quietBit = std::uint64_t(1) << 51;
        const auto bits = std::bit_cast<std::uint64_t>(value);
        return bits == absentBits ? std::bit_cast<double>(bits | quietBit) : value;
    }

    double m_value = absent();
};

static_assert(sizeof(OptionalText) == sizeof(void*) && sizeof(OptionalDouble) == sizeof(double));

inline void swap(OptionalText& a, OptionalText& b) noexcept { a.swap(b); }
inline void swap(OptionalDouble& a, OptionalDouble& b) noexcept { a.swap(b); }

}  // namespace pennrook::platform
