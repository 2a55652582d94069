#pragma once

// The interaction of the benchmarks' form windows: nothing waits for a person. A box
// gets its first button, every dialog is cancelled, and a failed run's text is kept.

#include "forms/dialogs/form_interaction.h"

namespace zk::bench {

class SilentInteraction : public FormInteraction {
public:
    int ShowBox(QWidget*, const BoxRequest&) override { return 1; }
    QString ChooseFile(QWidget*, const FileRequest&) override { return {}; }
    bool OpenExternal(const QString&) override { return false; }
    std::optional<QString> EditText(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<QColor> PickColour(QWidget*, const QColor&) override { return std::nullopt; }
    bool RunDialog(QDialog&) override { return false; }
    int ChooseMenuItem(QWidget*, const MenuRequest&) override { return -1; }
    bool RedirectPrintJob(QPrinter&, const QString&, bool) override { return false; }
    void RunFailed(QWidget*, const QString& errorText, const QString&) override
    {
        failure = errorText;
    }

    QString failure; // of the last failed run
};

} // namespace zk::bench
