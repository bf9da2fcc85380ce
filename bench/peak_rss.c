/*
 * peak_rss: runs a command and reports its peak resident memory.
 *
 *   peak_rss REPORT COMMAND [ARGUMENT ...]
 *
 * Writes "STATUS KIB" to REPORT: the command's exit status and the peak
 * resident memory of the largest process it consisted of, in KiB. A new
 * process starts out sharing its parent's pages, and its peak counts them,
 * so a command started straight from a large program (a Python script)
 * would be charged that program's memory; this one is small.
 */
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    pid_t child;
    int status;
    struct rusage usage;
    FILE *report;

    if (argc < 3) {
        fprintf(stderr, "usage: peak_rss REPORT COMMAND [ARGUMENT ...]\n");
        return 2;
    }
    child = fork();
    if (child < 0) {
        perror("peak_rss: fork");
        return 2;
    }
    if (child == 0) {
        execvp(argv[2], argv + 2);
        perror("peak_rss: exec");
        _exit(127);
    }
    if (wait4(child, &status, 0, &usage) != child) {
        perror("peak_rss: wait4");
        return 2;
    }
    report = fopen(argv[1], "w");
    if (!report) {
        perror("peak_rss: report");
        return 2;
    }
    fprintf(report, "%d %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128,
            usage.ru_maxrss);
    fclose(report);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
