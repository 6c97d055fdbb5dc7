// SPDX-License-Identifier: GPL-3.0-or-later
// The other end of Kelvo's single-instance socket, run as another user by the tests.
//   local_socket_peer listen SOCKET HEARD: takes the socket's name, prints "ready",
//     then appends whatever each connection sends to the file HEARD and answers
//     "shown\n", as a running Kelvo would, until it is killed.
//   local_socket_peer ask SOCKET: connects, sends "show\n" and prints the answer.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

sockaddr_un address(const char *path)
{
    sockaddr_un where {};
    where.sun_family = AF_UNIX;
    std::strncpy(where.sun_path, path, sizeof where.sun_path - 1);
    return where;
}

int listenOn(const char *path, const char *heard)
{
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un where = address(path);
    if (::bind(server, reinterpret_cast<const sockaddr *>(&where), sizeof where) != 0
        || ::listen(server, 8) != 0) {
        std::perror("local_socket_peer");
        return 1;
    }
    ::chmod(path, 0777);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        const int client = ::accept(server, nullptr, nullptr);
        if (client < 0)
            continue;
        char bytes[64];
        const ssize_t got = ::read(client, bytes, sizeof bytes);
        // A connection that says nothing (a peer checking who listens) leaves no file.
        if (got > 0) {
            if (FILE *log = std::fopen(heard, "a")) {
                std::fwrite(bytes, 1, size_t(got), log);
                std::fclose(log);
            }
        }
        (void)!::write(client, "shown\n", 6);
        ::close(client);
    }
}

int ask(const char *path)
{
    const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un where = address(path);
    if (::connect(client, reinterpret_cast<const sockaddr *>(&where), sizeof where) != 0) {
        std::perror("local_socket_peer");
        return 1;
    }
    (void)!::write(client, "show\n", 5);
    std::string answer;
    char bytes[64];
    ssize_t got = 0;
    while ((got = ::read(client, bytes, sizeof bytes)) > 0)
        answer.append(bytes, size_t(got));
    std::printf("%s", answer.c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "listen") == 0)
        return listenOn(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "ask") == 0)
        return ask(argv[2]);
    std::fprintf(stderr, "usage: local_socket_peer listen SOCKET HEARD | ask SOCKET\n");
    return 2;
}
