#include "platform/shortcut_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace ShortcutFolder
{

std::string defaultFolder()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char *home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.config";
    }
    return base + "/Quorvel/shortcuts";
}

bool isSafeName(const std::string &name)
{
    if (name.empty() || name.front() == '.' || name.size() > 255)
        return false;
    return name.find_first_of(std::string("/\n\r\0", 4)) == std::string::npos;
}

namespace
{

Verdict checkStat(const struct stat &info, uid_t user, bool wantDirectory)
{
    if (wantDirectory ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))
        return Verdict::NotRegular;
    if (info.st_uid != user)
        return Verdict::NotOwned;
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return Verdict::WritableByOthers;
    if (!(info.st_mode & S_IXUSR))
        return Verdict::NotExecutable;
    return Verdict::Ok;
}

} // namespace

Verdict checkFolder(const std::string &folder, uid_t user)
{
    struct stat info {
    };
    if (::lstat(folder.c_str(), &info) != 0)
        return Verdict::Missing;
    return checkStat(info, user, true);
}

Verdict checkFile(const std::string &path, uid_t user)
{
    struct stat info {
    };
    if (::lstat(path.c_str(), &info) != 0)
        return Verdict::Missing;
    return checkStat(info, user, false);
}

std::vector<std::string> list(const std::string &folder, uid_t user)
{
    std::vector<std::string> names;
    if (checkFolder(folder, user) != Verdict::Ok)
        return names;
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (isSafeName(name) && checkFile(folder + "/" + name, user) == Verdict::Ok)
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

int runnerMain(const std::vector<std::string> &args, const std::string &folder, uid_t user)
{
    if (args.size() == 1 && args[0] == "list") {
        if (checkFolder(folder, user) == Verdict::WritableByOthers
            || checkFolder(folder, user) == Verdict::NotOwned) {
            std::fprintf(
                stderr, "The shortcuts folder must belong to you alone: %s\n", folder.c_str());
            return 1;
        }
        for (const std::string &name : list(folder, user))
            std::printf("%s\n", name.c_str());
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const bool withInput = args.size() == 4 && args[2] == "--input-path";
    if (args.empty() || args[0] != "run" || (args.size() != 2 && !withInput)) {
        std::fprintf(stderr, "usage: kelvo-shortcuts list | run NAME [--input-path FILE]\n");
        return 2;
    }
    const std::string &name = args[1];
    if (!isSafeName(name) || checkFolder(folder, user) != Verdict::Ok) {
        std::fprintf(stderr, "No usable shortcut named \"%s\".\n", name.c_str());
        return 1;
    }
    const std::string path = folder + "/" + name;
    if (checkFile(path, user) != Verdict::Ok) {
        std::fprintf(stderr, "No usable shortcut named \"%s\".\n", name.c_str());
        return 1;
    }
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(path.c_str()));
    if (withInput)
        argv.push_back(const_cast<char *>(args[3].c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    ::execv(path.c_str(), argv.data());
    std::perror("kelvo-shortcuts");
    return 126;
}

} // namespace ShortcutFolder
