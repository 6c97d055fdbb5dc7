// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// GLib's headers use "signals" as a field name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>
#pragma pop_macro("signals")

#include <memory>

// A shared reference to a GObject: copies add a reference, the last one drops it.
template <typename T> using GRef = std::shared_ptr<T>;

// Takes over a reference the caller owns.
template <typename T> GRef<T> adoptRef(T *object)
{
    return GRef<T>(object, [](T *o) {
        if (o)
            g_object_unref(o);
    });
}

// Adds a reference to an object someone else owns.
template <typename T> GRef<T> shareRef(T *object)
{
    if (object)
        g_object_ref(object);
    return adoptRef(object);
}

// Frees a GError when it goes out of scope.
struct GErrorHolder {
    GError *error = nullptr;
    GErrorHolder() = default;
    GErrorHolder(const GErrorHolder &) = delete;
    GErrorHolder &operator=(const GErrorHolder &) = delete;
    ~GErrorHolder()
    {
        if (error)
            g_error_free(error);
    }
    GError **out() { return &error; }
};
