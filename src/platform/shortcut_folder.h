#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The rules of the shortcuts runner, in plain C++ so the runner starts without Qt.
// A shortcut is an executable file directly inside the shortcuts folder. Only files
// that the user alone controls are served: a regular file (not a link), owned by the
// user, executable by the user and writable by nobody else, in a folder owned by the
// user that nobody else can write to.
namespace ShortcutFolder
{

enum class Verdict { Ok, Missing, NotRegular, NotOwned, WritableByOthers, NotExecutable };

// "$XDG_CONFIG_HOME/Quorvel/shortcuts", else "$HOME/.config/Quorvel/shortcuts".
std::string defaultFolder();

// A plain file name: not empty, no "/", no line break, not starting with ".".
bool isSafeName(const std::string &name);

Verdict checkFolder(const std::string &folder, uid_t user);
Verdict checkFile(const std::string &path, uid_t user);

// Names of the shortcuts that may run, sorted; empty when the folder fails its check.
std::vector<std::string> list(const std::string &folder, uid_t user);

// The runner's command line: "list", or "run NAME [--input-path FILE]". On "run" the
// shortcut replaces the runner (exec), receiving FILE as its only argument, so a time
// limit that kills the runner kills the shortcut. Returns the exit status when it does
// not exec.
int runnerMain(const std::vector<std::string> &args, const std::string &folder, uid_t user);

} // namespace ShortcutFolder
