// kelvo-shortcuts: serves the user's shortcut scripts to Kelvo's Focus bridge.
#include "platform/shortcut_folder.h"

#include <string>
#include <vector>

#include <unistd.h>

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return ShortcutFolder::runnerMain(args, ShortcutFolder::defaultFolder(), ::getuid());
}
