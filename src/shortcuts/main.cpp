// SPDX-License-Identifier: GPL-3.0-or-later
// kelvo-shortcuts: serves the user's shortcut scripts to Kelvo's Focus bridge.
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/shortcut_folder.h"

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return ShortcutFolder::runnerMain(
        args, ShortcutFolder::defaultFolder(), ShortcutFolder::homeFolder(), ::getuid());
}
