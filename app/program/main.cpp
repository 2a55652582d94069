// Zk_ERP: the desktop client.
#include "app/app_startup.h"
#include "app/main_app.h"
#include "util/gui/chinese_translations.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // The QApplication must exist before QCoreApplication::arguments is read and before any widget
    // is made.
    QApplication application(argc, argv);
    zk::InstallChineseTranslations(application);
    const zk::StartOptions options = zk::ParseStartOptions(QCoreApplication::arguments());
    // Bad options print the reason and the usage on stderr and end with 2, before the application
    // object is made.
    if (!options.ok) {
        std::fprintf(stderr, "%s\nZk_ERP [--home DIR] [--tour DIR --password PW]\n",
                     options.error.toLocal8Bit().constData());
        return 2;
    }
    zk::CMainApp app;
    return zk::RunProgram(app, options);
}
