// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <utility>
#include <variant>

// Why a call failed, for a person: one whole sentence, shown unchanged. `kind` keeps apart
// only what callers treat differently: an HTTP status, a transport error and a reply that
// is not the expected JSON are not security failures; a refused or lapsed sign-in asks for
// other steps than a message; a cancellation is never shown and has no sentence.
struct Failure {
    enum class Kind {
        Service, // one of the owner's own sentences
        Http, // a reply outside 2xx; `status` holds its code
        Transport, // timeout, lost connection, TLS failure
        Decoding, // JSON that is not the expected shape
        FileSystem, // a folder or a file on disk
        Denied, // the person refused access
        Reconnect, // a sign-in that must be made again
        Cancelled, // the person stopped it; silent
    };

    QString reason;
    Kind kind = Kind::Service;
    int status = 0;

    static Failure service(QString reason) { return { std::move(reason) }; }
    static Failure http(int status, QString reason)
    {
        return { std::move(reason), Kind::Http, status };
    }
    static Failure transport(QString reason) { return { std::move(reason), Kind::Transport }; }
    static Failure decoding(QString reason) { return { std::move(reason), Kind::Decoding }; }
    static Failure fileSystem(QString reason) { return { std::move(reason), Kind::FileSystem }; }

    bool operator==(const Failure &) const = default;
};

// The one way a fallible call reports to a person: its value, or the failure that
// prevented it. Never dropped unseen: a caller that means to ignore one says why.
template <typename T> class [[nodiscard]] Result
{
public:
    Result(T value)
        : m_content(std::move(value))
    {
    }
    Result(Failure failure)
        : m_content(std::move(failure))
    {
    }

    bool ok() const { return m_content.index() == 0; }
    const T &value() const { return std::get<0>(m_content); }
    T &value() { return std::get<0>(m_content); }
    const Failure &failure() const { return std::get<1>(m_content); }
    // The value, once `ok()` said there is one. No conversion to bool: a result is
    // asked whether it is ok, never tested like a pointer to a failure.
    const T &operator*() const { return value(); }
    T &operator*() { return value(); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }

    bool operator==(const Result &) const = default;

private:
    std::variant<T, Failure> m_content;
};

// Success with nothing to hand back, or the failure.
template <> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure)
        : m_failure(std::move(failure))
        , m_failed(true)
    {
    }

    bool ok() const { return !m_failed; }
    const Failure &failure() const { return m_failure; }

    bool operator==(const Result &) const = default;

private:
    Failure m_failure;
    bool m_failed = false;
};
