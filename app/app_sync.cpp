#include "app/app_sync.h"

#include "app/main_app.h"
#include "forms/dialogs/zk_message_box.h"

#include <QApplication>
#include <QWidget>

namespace zk {

namespace {

// How long the exit waits for a run that is asked to stop.
constexpr int kExitWaitMs = 3000;

} // namespace

void StartSynchronisation(CMainApp& app)
{
    QObject* receiver = &app.ui_receiver;
    app.sync->Connect(
        [receiver](SyncHandOver::Task task) {
            QMetaObject::invokeMethod(receiver, std::move(task), Qt::QueuedConnection);
        },
        [&app](const SyncFindings& found) {
            // The login and the main window read the same values themselves; these only
            // fill what they have not read yet (the company on the login background).
            if (app.db_kind.isEmpty())
                app.db_kind = found.db_kind;
            if (app.cpy.isEmpty() && !found.cpy.isEmpty()) {
                app.cpy = found.cpy;
                for (QWidget* window : QApplication::topLevelWidgets())
                    window->update();
            }
        });
    SyncHooks hooks;
    hooks.showMessage = [handOver = app.sync](const QString& text) {
        handOver->Post([text] { ShowBox(nullptr, text, QString(), 0); });
    };
    app.sync_thread.Start([folder = app.program_folder] { return ReadSyncSettings(folder); },
                          app.sync, std::move(hooks));
}

void FinishSynchronisation(CMainApp& app)
{
    app.sync->Disconnect();
    app.sync_thread.Finish(kExitWaitMs);
}

} // namespace zk
