#pragma once

#include <QString>

#include <functional>

namespace zk {

// Runs a command line with "/bin/sh -c" and returns what it wrote to its
// standard output and standard error, merged in the order written. The
// bytes are read as UTF-8 when they are valid UTF-8, else as GB18030. The
// command gets an empty standard input. The empty text when the shell cannot
// be started. With a timeout (milliseconds, -1 waits for as long as it
// runs) an overdue command is killed and what it wrote so far returned.
QString RunCommandCapture(const QString& command, int timeoutMs = -1);

// How a command line run by RunCommandWithin ended.
struct CommandRun {
    bool started = false;  // false: the shell could not be started
    bool timedOut = false; // killed (with what it started) when its time was up
    int exitCode = -1;     // the shell's exit status when it ended by itself
    QString output;        // standard output and error as RunCommandCapture reads them
};

// RunCommandCapture that reports how the command ended, and calls `whileWaiting`
// (when given) about every `intervalMs` milliseconds while the command runs, so that a
// window can go on painting meanwhile.
CommandRun RunCommandWithin(const QString& command, int timeoutMs,
                            const std::function<void()>& whileWaiting = {}, int intervalMs = 20);

// Starts the upgrade helper "zk_up" with the single argument "-" + argument,
// detached, at the lowest scheduling priority, in the program folder. The
// helper is looked for in ProgramFolder() first, then beside the executable.
// Also makes this program's own file writable so that the helper can
// replace it. 1 when the helper started, -1 otherwise.
int StartUpgradeHelper(const QString& argument);

} // namespace zk
