#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>

// The run's services for the pages beyond those `PageServices` names, found by type: the
// composition root puts a service on the shelf once and a page takes it where it needs
// it, doing without it in a run (a view test) that has none. A new service is one line
// in the root and one in its page.
class ServiceShelf
{
public:
    // Keeps `service` alive as long as the shelf or a copy of it does.
    template <class T> void provide(std::shared_ptr<T> service)
    {
        m_services[key<T>()] = std::shared_ptr<void>(
            std::const_pointer_cast<std::remove_const_t<T>>(std::move(service)));
    }
    // Lends `service`, owned elsewhere for longer than the shelf; null takes it off.
    template <class T> void lend(T *service)
    {
        provide(std::shared_ptr<T>(std::shared_ptr<T>(), service));
    }
    // The service put on the shelf as `T` (a `const T` is a service of its own), or null.
    template <class T> T *find() const
    {
        const auto found = m_services.find(key<T>());
        return found == m_services.end() ? nullptr : static_cast<T *>(found->second.get());
    }

private:
    // Keyed by a tag of the type so an incomplete or const type has a key of its own.
    template <class> struct Tag {
    };
    template <class T> static std::type_index key() { return typeid(Tag<T>); }

    std::map<std::type_index, std::shared_ptr<void>> m_services;
};
