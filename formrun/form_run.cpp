/*
 * Runs the zk_form command line from start to end and gives its exit status. The order is fixed:
 * parse options, answer help or a bad command line, make paths absolute, read the step file,
 * prepare the home folder and an optional trace, and connect a ScriptInteraction to the
 * application context. The FormRunner then opens the form and plays the steps. It lives in its own
 * scope, so it and its window are gone before FormRunApp::Finish runs.
 */
#include "formrun/form_run.h"

#include "formrun/form_runner.h"
#include "formrun/run_options.h"
#include "formrun/runner_app.h"
#include "formrun/script_interaction.h"
#include "formrun/step_file.h"
#include "formrun/transcript.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace zk::formrun {

namespace {

// Paths of the command line are the caller's: made absolute before the
// program folder becomes the current folder.
void MakePathsAbsolute(FormRunOptions& options)
{
    for (QString* path :
         {&options.formFile, &options.steps, &options.trace, &options.printTo, &options.home}) {
        if (!path->isEmpty())
            *path = QDir::current().absoluteFilePath(*path);
    }
}

bool ReadSteps(const QString& path, StepFile& file, QString& error)
{
    // Without a step file the step list stays empty, and the form is still opened.
    if (path.isEmpty())
        return true;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("不能读取步骤文件 %1: %2").arg(path, in.errorString());
        return false;
    }
    file = ParseStepFile(QString::fromUtf8(in.readAll()));
    // An errorLine of 0 means the file parsed.
    if (file.errorLine == 0)
        return true;
    error = QStringLiteral("%1:%2: %3").arg(path).arg(file.errorLine).arg(file.error);
    return false;
}

} // namespace

int RunFormRun(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    FormRunOptions options = ParseFormRunOptions(arguments);
    if (options.help) {
        // Help is answered before the parse error is checked, so --help wins over other mistakes.
        out << UsageText();
        return kAllHeld;
    }
    if (!options.error.isEmpty()) {
        err << "zk_form: " << options.error << "\n\n" << UsageText();
        return kBadInput;
    }
    MakePathsAbsolute(options);
    StepFile steps;
    QString error;
    if (!ReadSteps(options.steps, steps, error)) {
        err << "zk_form: " << error << '\n';
        return kBadInput;
    }

    FormRunApp app;
    Transcript transcript(out);
    // A trace is started only when --trace was given.
    if (!app.PrepareHome(options.home, error) ||
        (!options.trace.isEmpty() && !app.StartTrace(options.trace, error))) {
        err << "zk_form: " << error << '\n';
        return kBadInput;
    }
    // Print jobs go to --print-to, else into the program folder.
    const QString printFolder = options.printTo.isEmpty()
                                    ? QDir(app.Home()).filePath(QStringLiteral("print"))
                                    : options.printTo;
    ScriptInteraction interaction(transcript, printFolder);
    app.Context().interaction = &interaction;
    // This status remains when connecting or opening the form fails.
    int status = kNotOpened;
    {
        FormRunner runner(app, interaction, transcript);
        if (app.Connect(options, error) && runner.OpenForm(options, error))
            status = runner.Play(steps.steps);
        else
            err << "zk_form: " << error << '\n';
    }
    app.Finish();
    return status;
}

} // namespace zk::formrun
