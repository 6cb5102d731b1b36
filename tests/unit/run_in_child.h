#pragma once
// Runs a scenario script against a fresh window in a child process, as `veldran --headless`
// would: a crash or a hang ends only the child, and the test sees how it ended.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runner/runner.h"
#include "shell/form1.h"
#include "shell/modules.h"

struct ChildRun {
    bool exited = false;  // false: a signal ended it
    int code = 0;         // its exit code, or the signal
    std::string stderr_text;
};

inline ChildRun Run_In_Child(const std::string& script, unsigned hang_seconds = 20) {
    ChildRun out;
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return out;
    pid_t pid = fork();
    if (pid == 0) {
        close(pipe_fds[0]);
        dup2(pipe_fds[1], STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        alarm(hang_seconds);  // a hang ends in SIGALRM
        Reset_All();
        Build_Form1();
        std::vector<ScriptLine> lines;
        std::string error;
        if (!Parse_Script(script, lines, error)) {
            fputs(error.c_str(), stderr);
            _exit(kScriptMalformed);
        }
        _exit(Run_Script(lines, Form_Load, Form_Unload));
    }
    close(pipe_fds[1]);
    char buf[512];
    for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;) out.stderr_text.append(buf, size_t(n));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    out.exited = WIFEXITED(status);
    out.code = out.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return out;
}
