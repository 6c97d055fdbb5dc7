// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shortcut_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern char **environ;

namespace ShortcutFolder
{

// A relative XDG_CONFIG_HOME is passed over for the home folder; with no home found either, the
// result is "/.config/Quorvel/shortcuts".
std::string defaultFolder()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && config[0] == '/') {
        base = config;
    } else {
        base = homeFolder() + "/.config";
    }
    return base + "/Quorvel/shortcuts";
}

// A relative HOME is ignored like a missing one; empty when the password database has no entry
// either.
std::string homeFolder()
{
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    const passwd *entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

bool isSafeName(const std::string &name)
{
    // The leading-dot rule also rejects "." and "..", which readdir returns in every folder.
    if (name.empty() || name.front() == '.' || name.size() > 255)
        return false;
    // The explicit length 4 keeps the NUL in the set; built from the plain literal, the string
    // would end before it.
    return name.find_first_of(std::string("/\n\r\0", 4)) == std::string::npos;
}

namespace
{

// Group or other write bits; either one alone is enough to refuse.
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

// The rules run in a fixed order, so the first one broken names the verdict. For a folder, the
// owner's execute bit is permission to enter it.
Verdict checkStat(const struct stat &info, uid_t user, bool wantDirectory)
{
    if (wantDirectory ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))
        return Verdict::NotRegular;
    if (info.st_uid != user)
        return Verdict::NotOwned;
    if (info.st_mode & kWritableByOthers)
        return Verdict::WritableByOthers;
    if (!(info.st_mode & S_IXUSR))
        return Verdict::NotExecutable;
    return Verdict::Ok;
}

// `path` is `folder` or inside it.
bool isWithin(const std::string &path, const std::string &folder)
{
    // The added slash keeps a sibling with a longer name out: "/srv/xy" is not within "/srv/x",
    // while "/srv/x/y" is.
    return folder == "/" || path == folder || path.rfind(folder + "/", 0) == 0;
}

std::string realPath(const std::string &path)
{
    // With a null buffer realpath allocates the result, freed below; it fails, giving empty, when
    // any part of the path is missing.
    char *real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return {};
    std::string result = real;
    std::free(real);
    return result;
}

std::string inQuotes(const std::string &path)
{
    return "\u201c" + path + "\u201d";
}

} // namespace

OpenFolder::OpenFolder(const std::string &folder, const std::string &home, uid_t user)
    : m_user(user)
{
    // Trailing slashes go first, so "/a/b//" names "b" in "/a". A lone "/", a relative path and an
    // empty one are refused as Missing.
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    if (trimmed.empty() || trimmed.front() != '/' || trimmed == "/") {
        refuse(Verdict::Missing, {});
        return;
    }
    const std::string name = trimmed.substr(slash + 1);
    // The folders above, without links: the walk below then opens each one refusing a
    // link, so one put in place meanwhile fails instead of leading elsewhere.
    const std::string parent = realPath(slash == 0 ? "/" : trimmed.substr(0, slash));
    if (parent.empty()) {
        refuse(Verdict::Missing, {});
        return;
    }
    // Home is resolved too, so a linked home folder still matches the resolved parent; an empty or
    // unresolvable home makes every folder count as outside it.
    const std::string homeReal = home.empty() ? std::string() : realPath(home);
    const bool underHome = !homeReal.empty() && isWithin(parent, homeReal);

    int at = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::string path = "/";
    // Under home, the folders above home go unchecked; outside it, "/" itself is checked first,
    // and there a sticky folder may be shared.
    bool usable = at >= 0 && (underHome || checkAbove(at, path, true));
    for (std::size_t start = 1; usable && start < parent.size();) {
        std::size_t end = parent.find('/', start);
        if (end == std::string::npos)
            end = parent.size();
        const std::string part = parent.substr(start, end - start);
        start = end + 1;
        const int next = ::openat(at, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(at);
        at = next;
        path += (path == "/" ? "" : "/") + part;
        if (at < 0) {
            refuse(Verdict::NotRegular,
                "Shortcuts are not run: the folder " + inQuotes(path)
                    + " changed while it was checked.");
            usable = false;
        } else if (!underHome || isWithin(path, homeReal)) {
            usable = checkAbove(at, path, !underHome);
        }
    }
    if (usable) {
        // Only the shortcuts folder is opened for reading, since list reads its entries and
        // runnerMain opens files from it. errno is kept before later calls can change it.
        m_descriptor = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        struct stat info {
        };
        // A folder that is not there is Missing with no sentence, so "list" prints nothing and
        // exits 0 instead of reporting an error.
        if (m_descriptor < 0 && (error == ENOENT)) {
            refuse(Verdict::Missing, {});
        } else if (m_descriptor < 0 || ::fstat(m_descriptor, &info) != 0) {
            refuse(Verdict::NotRegular,
                "Shortcuts are not run: the shortcuts folder " + inQuotes(trimmed)
                    + " is a link or not a folder you can open.");
        } else {
            // checkStat never returns Missing, and O_DIRECTORY above already ensures a folder. So
            // this last branch is reached when the owner may not enter the folder.
            switch (checkStat(info, user, true)) {
            case Verdict::Ok:
                break;
            case Verdict::NotOwned:
                refuse(Verdict::NotOwned,
                    "Shortcuts are not run: the shortcuts folder " + inQuotes(trimmed)
                        + " belongs to another user.");
                break;
            case Verdict::WritableByOthers:
                refuse(Verdict::WritableByOthers,
                    "Shortcuts are not run: other users can write to the shortcuts folder "
                        + inQuotes(trimmed) + " (chmod go-w fixes that).");
                break;
            case Verdict::NotRegular:
            case Verdict::NotExecutable:
            case Verdict::Missing:
                refuse(Verdict::NotExecutable,
                    "Shortcuts are not run: the shortcuts folder " + inQuotes(trimmed)
                        + " can't be opened.");
                break;
            }
        }
    }
    if (at >= 0)
        ::close(at);
}

OpenFolder::~OpenFolder()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

// Clearing the descriptor keeps descriptor() at -1 whenever the verdict is not Ok; a later refusal
// replaces an earlier one.
void OpenFolder::refuse(Verdict verdict, const std::string &sentence)
{
    m_verdict = verdict;
    m_refusal = sentence;
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

// A folder above the shortcuts folder: the user's or the system's, and nobody else may
// write to it. `shareable`: outside the home folder, where the sticky bit (/tmp) keeps
// others from renaming or removing what the user owns in it.
bool OpenFolder::checkAbove(int descriptor, const std::string &path, bool shareable)
{
    struct stat info {
    };
    if (::fstat(descriptor, &info) != 0) {
        refuse(Verdict::Missing,
            "Shortcuts are not run: the folder " + inQuotes(path) + " couldn't be looked at.");
        return false;
    }
    if (info.st_uid != m_user && info.st_uid != 0) {
        refuse(Verdict::NotOwned,
            "Shortcuts are not run: the folder " + inQuotes(path)
                + " above the shortcuts folder belongs to another user.");
        return false;
    }
    // A folder writable by group or others is refused unless it is outside home and sticky: /tmp
    // passes, while a group-writable folder under home never does.
    if ((info.st_mode & kWritableByOthers) && !(shareable && (info.st_mode & S_ISVTX))) {
        refuse(Verdict::WritableByOthers,
            "Shortcuts are not run: other users can write to the folder " + inQuotes(path)
                + " above the shortcuts folder (chmod go-w fixes that).");
        return false;
    }
    return true;
}

Verdict checkEntry(int folder, const std::string &name, uid_t user)
{
    struct stat info {
    };
    // The entry itself is looked at, so a link gives NotRegular, not the verdict on its target; an
    // entry that has gone is Missing.
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Verdict::Missing;
    return checkStat(info, user, false);
}

std::vector<std::string> list(const std::string &folder, const std::string &home, uid_t user)
{
    std::vector<std::string> names;
    const OpenFolder open(folder, home, user);
    if (open.verdict() != Verdict::Ok)
        return names;
    // fdopendir takes over the descriptor it is given and closedir closes it, so it gets a copy
    // and OpenFolder still closes its own.
    const int copy = ::dup(open.descriptor());
    DIR *dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (isSafeName(name) && checkEntry(::dirfd(dir), name, user) == Verdict::Ok)
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

int runnerMain(const std::vector<std::string> &args, const std::string &folder,
    const std::string &home, uid_t user)
{
    // The folder is opened here only for its refusal sentence and again inside list. A missing
    // folder passes this check and lists nothing.
    if (args.size() == 1 && args[0] == "list") {
        const OpenFolder open(folder, home, user);
        if (!open.refusal().empty()) {
            std::fprintf(stderr, "%s\n", open.refusal().c_str());
            return 1;
        }
        for (const std::string &name : list(folder, home, user))
            std::printf("%s\n", name.c_str());
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // run takes exactly NAME, or NAME followed by --input-path and FILE; any other shape prints
    // the usage and returns 2.
    const bool withInput = args.size() == 4 && args[2] == "--input-path";
    if (args.empty() || args[0] != "run" || (args.size() != 2 && !withInput)) {
        std::fprintf(stderr, "usage: kelvo-shortcuts list | run NAME [--input-path FILE]\n");
        return 2;
    }
    const std::string &name = args[1];
    const OpenFolder open(folder, home, user);
    if (!open.refusal().empty()) {
        std::fprintf(stderr, "%s\n", open.refusal().c_str());
        return 1;
    }
    // O_NONBLOCK keeps a FIFO of that name from holding up the open; checkStat then refuses
    // anything but a regular file. A refused name or folder never reaches openat.
    const int file = isSafeName(name) && open.verdict() == Verdict::Ok
        ? ::openat(open.descriptor(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
        : -1;
    struct stat info {
    };
    if (file < 0 || ::fstat(file, &info) != 0 || checkStat(info, user, false) != Verdict::Ok) {
        std::fprintf(stderr, "No usable shortcut named \"%s\".\n", name.c_str());
        return 1;
    }
    // A script's interpreter reads it again as /dev/fd/N: the descriptor has to stay
    // open for it. A program needs nothing of it and does not keep it.
    char start[2] = {};
    if (::pread(file, start, sizeof start, 0) == 2 && start[0] == '#' && start[1] == '!')
        ::fcntl(file, F_SETFD, 0);
    // argv[0] is the path as given, untrimmed, for the shortcut to see; what runs is the checked
    // descriptor, not this path.
    const std::string path = folder + "/" + name;
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(path.c_str()));
    if (withInput)
        argv.push_back(const_cast<char *>(args[3].c_str()));
    argv.push_back(nullptr);
    // Output still buffered by stdio would be lost when the process image is replaced.
    std::fflush(nullptr);
    ::fexecve(file, argv.data(), environ);
    // Reached only when fexecve failed. 126 is the status a shell gives for a command that was
    // found but could not run.
    std::perror("kelvo-shortcuts");
    ::close(file);
    return 126;
}

} // namespace ShortcutFolder
