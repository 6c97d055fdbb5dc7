// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The rules of the shortcuts runner, in plain C++ so the runner starts without Qt.
// A shortcut is an executable file directly inside the shortcuts folder. Only files
// that the user alone controls are served: a regular file (not a link), owned by the
// user, executable by the user and writable by nobody else, in a folder owned by the
// user that nobody else can write to, below folders that only the user or the system
// (root) own and nobody else can write to, from the shortcuts folder up to the home
// folder (up to "/" for a folder outside the home folder, where a shared folder with
// the sticky bit, such as /tmp, is allowed). Every check is made on an open descriptor,
// and what runs is the descriptor checked, so nothing can be swapped in between.
namespace ShortcutFolder
{

enum class Verdict { Ok, Missing, NotRegular, NotOwned, WritableByOthers, NotExecutable };

// "$XDG_CONFIG_HOME/Quorvel/shortcuts", else "$HOME/.config/Quorvel/shortcuts".
std::string defaultFolder();
// "$HOME", else the user's home folder from the password database.
std::string homeFolder();

// A plain file name: not empty, no "/", no line break, not starting with ".".
bool isSafeName(const std::string &name);

// The shortcuts folder opened, with every folder above it, without following a link.
class OpenFolder
{
public:
    OpenFolder(const std::string &folder, const std::string &home, uid_t user);
    ~OpenFolder();
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;

    Verdict verdict() const { return m_verdict; }
    // Which folder is refused and why, as one sentence; empty when usable or missing.
    const std::string &refusal() const { return m_refusal; }
    // The shortcuts folder, open for reading once the verdict is Ok.
    int descriptor() const { return m_descriptor; }

private:
    void refuse(Verdict verdict, const std::string &sentence);
    bool checkAbove(int descriptor, const std::string &path, bool shareable);

    int m_descriptor = -1;
    uid_t m_user;
    Verdict m_verdict = Verdict::Ok;
    std::string m_refusal;
};

// The verdict on the entry `name` of the open folder `folder` as a shortcut.
Verdict checkEntry(int folder, const std::string &name, uid_t user);

// Names of the shortcuts that may run, sorted; empty when the folder is refused.
std::vector<std::string> list(const std::string &folder, const std::string &home, uid_t user);

// The runner's command line: "list", or "run NAME [--input-path FILE]". On "run" the
// shortcut replaces the runner (exec of the checked descriptor), receiving FILE as its
// only argument, so a time limit that kills the runner kills the shortcut. Returns the
// exit status when it does not exec.
int runnerMain(const std::vector<std::string> &args, const std::string &folder,
    const std::string &home, uid_t user);

} // namespace ShortcutFolder
