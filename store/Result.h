#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace db { class DbError; }

namespace store {

// Why an action failed: the reason in Japanese, for the user to read (the
// engine's own text, when there is one, follows it in （）), and its cause,
// for the few callers that act on it (a read-only ledger is said once, a
// damaged one is offered a copy).
struct Failure {
    enum class Cause {
        Refused,         // input or state the user can mend; the ledger was not touched
        ReadOnly,        // the file or its folder cannot be written
        UnfinishedWrite, // a read-only opening met the journal of a write cut short
        Busy,            // another program holds the ledger
        DiskFull,
        Damage,          // the file is damaged or no database at all
        Engine,          // any other failure of the engine
        Stopped,         // stopped on request before it was done; nothing is left behind
    };
    QString reason;
    Cause cause = Cause::Refused;
};

// A refusal the user can mend (a wrong amount, an unknown category).
inline Failure refusal(QString reason) { return {std::move(reason), Failure::Cause::Refused}; }

// An engine failure as the user reads it, its cause from the engine's error code.
Failure engineFailure(const db::DbError& e);

// The outcome of an operation that can fail for a reason the user must read:
// a value, or the Failure. Result<void> carries only the failure.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure f) : v_(std::in_place_index<1>, std::move(f)) {}

    explicit operator bool() const { return v_.index() == 0; }
    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const Failure& failure() const { return std::get<1>(v_); }
    const QString& reason() const { return failure().reason; }

private:
    std::variant<T, Failure> v_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure f) : f_(std::move(f)) {}

    explicit operator bool() const { return !f_; }
    const Failure& failure() const { return *f_; }
    const QString& reason() const { return f_->reason; }

private:
    std::optional<Failure> f_;
};

namespace detail {
Result<void> guarded(const std::function<void()>& work);
template <class T> struct IsResult : std::false_type {};
template <class T> struct IsResult<Result<T>> : std::true_type {};
template <class R> struct Outcome { using type = Result<R>; };
template <class T> struct Outcome<Result<T>> { using type = Result<T>; };
} // namespace detail

// Runs work and hands back its outcome, an engine failure on the way
// included, as a Result: the one form in which the windows meet a failure.
// A work that already returns a Result has it passed on as it is.
template <class F>
auto attempt(F&& work) -> typename detail::Outcome<std::invoke_result_t<F&>>::type {
    using R = std::invoke_result_t<F&>;
    using Out = typename detail::Outcome<R>::type;
    if constexpr (std::is_void_v<R>) {
        return detail::guarded(work);
    } else {
        std::optional<Out> out;
        Result<void> ran = detail::guarded([&] { out.emplace(work()); });
        if (!ran) return ran.failure();
        return std::move(*out);
    }
}

} // namespace store
