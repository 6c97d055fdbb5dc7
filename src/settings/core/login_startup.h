// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "model/result.h"

class LoginItem;

// Flipping "Open Kelvo when I log in": what the switch shows afterwards and, when the
// change did not take, the banner's sentence. Changes nothing in the state document.
namespace LoginStartup
{

struct Outcome {
    bool enabled = false;
    Result<void> changed;
};

// `wasEnabled` is what the switch showed before; a failed request keeps it.
Outcome change(LoginItem &item, bool on, bool wasEnabled);

} // namespace LoginStartup
