// cmd: a command line built from the form's values, run through the shell, its
// output shown in a control.

#include "data/wait_pump.h"
#include "data/xml/xml_node.h"
#include "forms/controls/control_values.h"
#include "runtime/commands/query_support.h"
#include "runtime/commands/web_dialog_handlers.h"
#include "runtime/form_window/form_window.h"
#include "util/ini.h"
#include "util/numbers.h"
#include "util/process.h"

namespace zk {

namespace {

constexpr int kDefaultTimeoutSeconds = 30;
constexpr int kLongestTimeoutSeconds = 3600;

} // namespace

QString web_texts::CommandTimedOut(int seconds)
{
    return QStringLiteral("命令运行超过%1秒，已被终止！").arg(seconds);
}

int ShellCommandTimeoutSeconds()
{
    const QString text =
        ReadIni(QStringLiteral("cfg.ini"), QStringLiteral("CMD"), QStringLiteral("TIMEOUT"));
    bool ok = false;
    const int seconds = text.toInt(&ok);
    return ok && seconds >= 1 && seconds <= kLongestTimeoutSeconds ? seconds
                                                                   : kDefaultTimeoutSeconds;
}

// The command line: "{{id?uid}}" from the selected row of grid `table_id`, the
// conditions of para_info_where (variant A, escaped), the form's templates. It runs
// under "/bin/sh -c" while the window goes on painting; a command that has not ended
// within the time-out is ended (with what it started) and the script stops.
bool RunShellCommand(const CXmlNode& command, D_T1& form)
{
    QString line = Attr(command, "values");
    const QString tableId = Attr(command, "table_id");
    // Without a selected row the placeholder would go to the shell as it stands.
    if (!tableId.isEmpty() && line.contains(QStringLiteral("{{id?uid}}")) &&
        !ApplyRowContext(form, tableId, RowPlaceholders::UidOnly, false, line)) {
        form.error_text = web_texts::kSelectRecord;
        return false;
    }
    ApplyConditions(form, *command.GetChild(QStringLiteral("para_info_where")),
                    ConditionRule::EscapedFragmentOfValue, line);
    line = Expand(form, line);

    const int seconds = ShellCommandTimeoutSeconds();
    const CommandRun run = RunCommandWithin(line, seconds * 1000, &RunWaitPump);
    if (!run.started) {
        form.error_text = web_texts::kCommandNotStarted;
        return false;
    }
    SetControlValue(form.FindControl(Attr(command, "target_ids")), run.output);
    if (run.timedOut) {
        form.error_text = web_texts::CommandTimedOut(seconds);
        return false;
    }
    return true;
}

} // namespace zk
