#pragma once

#include "update/sync_hand_over.h"
#include "update/sync_settings.h"

#include <QString>

#include <functional>

namespace zk {

// What the synchronisation asks of its surroundings. Every hook may be left empty.
struct SyncHooks {
    // The one message box of the published-version path ("下载文件失败"). The
    // synchronisation runs on its own thread: the application shows it on its own.
    std::function<void(const QString& text)> showMessage;
    // Starts the upgrade helper with "-d"; true when it started. Empty: StartUpgradeHelper.
    std::function<bool()> startHelper;
    // A line for the log file. Empty: appended to log_lumo.log in the program folder.
    std::function<void(const QString& line)> log;
    // True once the application is ending: the run stops at its next step.
    std::function<bool()> stopRequested;
};

// Where a run ended (for the log and the tests).
enum class SyncEnd {
    Fresh,         // another run's menu files are younger than 300 s
    NoServer,      // the company database could not be reached
    Stopped,       // the application ended first
    HelperStarted, // a new program is in "update/" and zk_up was started
    PublishedStop, // the published-version check ended the run
    MenuCurrent,   // no new menu version: "update/" removed
    MenuDownloadFailed,
    MenuAbandoned, // the database could not be opened again, or another company answered
    FormDownloadFailed,
    MenuUpdated, // the menu phase ran to its end
};

// One run of the start-up synchronisation: version report to the vendor's service,
// program update (from the service or from a version published in the database) and
// the menu update of the company database. Blocking; runs on a thread of its own with
// its own sessions. Writes what it learns to `handOver`.
SyncEnd RunStartUpSync(const SyncSettings& settings, SyncHandOver& handOver,
                       const SyncHooks& hooks);

// The run as a thread entry: always 0.
int SyncThreadEntry(const SyncSettings& settings, SyncHandOver& handOver, const SyncHooks& hooks);

// Compares the first three parts of two dotted versions (as CompareVersions does all).
int CompareThreeParts(const QString& first, const QString& second);

// A discovery or version answer: longer than 20 characters counts as none; line ends
// and surrounding blanks go.
QString ShortAnswer(const QString& answer);

} // namespace zk
