// without-huge-pages PROGRAM [ARGS...]: runs the program as on a machine without transparent
// huge pages (the kernel gives this process and what it runs none), to measure what they bring.
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: without-huge-pages PROGRAM [ARGS...]\n");
        return 2;
    }
    if (prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) {
        std::perror("without-huge-pages: prctl");
        return 1;
    }
    execvp(argv[1], argv + 1);
    std::perror("without-huge-pages: exec");
    return 1;
}
