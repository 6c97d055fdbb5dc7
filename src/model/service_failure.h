#pragma once

#include <QString>

#include <utility>

// A failure the user sees: one whole sentence, shown unchanged. The character service
// also keeps apart what its callers may treat differently: an HTTP status, a transport
// error and a reply that is not the expected JSON are not security failures. Calendar
// failures are all of the first kind.
struct ServiceFailure {
    enum class Kind {
        Service, // one of the owner's own sentences
        Http, // a reply outside 2xx; `status` holds its code
        Transport, // timeout, lost connection, TLS failure
        Decoding, // JSON that is not the expected shape
        FileSystem, // a folder or a file on disk
    };

    QString message;
    Kind kind = Kind::Service;
    int status = 0;

    static ServiceFailure service(QString message) { return { std::move(message) }; }
    static ServiceFailure http(int status, QString message)
    {
        return { std::move(message), Kind::Http, status };
    }
    static ServiceFailure transport(QString message)
    {
        return { std::move(message), Kind::Transport };
    }
    static ServiceFailure decoding(QString message)
    {
        return { std::move(message), Kind::Decoding };
    }
    static ServiceFailure fileSystem(QString message)
    {
        return { std::move(message), Kind::FileSystem };
    }

    bool operator==(const ServiceFailure &) const = default;
};
