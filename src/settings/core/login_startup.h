#pragma once

#include <QString>

#include <optional>

class LoginItem;

// Flipping "Open Kelvo when I log in": what the switch shows afterwards and the
// banner's sentence, if any. Changes nothing in the state document.
namespace LoginStartup
{

struct Outcome {
    bool enabled = false;
    std::optional<QString> error;
};

// `wasEnabled` is what the switch showed before; a failed request keeps it.
Outcome change(LoginItem &item, bool on, bool wasEnabled);

} // namespace LoginStartup
