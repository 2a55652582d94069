#pragma once

namespace zk {

class CMainApp;

// Starts the start-up synchronisation on its own thread (cfg.ini gives the server, the
// discovery addresses and the vendor's key). What it learns reaches the application
// through app.sync; db_kind and cpy are handed to the session members on the
// user-interface thread, and its one message box is shown there too.
void StartSynchronisation(CMainApp& app);

// At exit: nothing more is handed over, and a run still going is asked to stop and
// given a moment to do so.
void FinishSynchronisation(CMainApp& app);

} // namespace zk
