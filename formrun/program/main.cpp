// zk_form: opens a form as the client does and plays a step file against it.
#include "formrun/form_run.h"
#include "util/gui/chinese_translations.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    // Without a display the form runs on Qt's offscreen platform by itself.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    zk::InstallChineseTranslations(application);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = zk::formrun::RunFormRun(QCoreApplication::arguments(), out, err);
    out.flush();
    err.flush();
    return status;
}
