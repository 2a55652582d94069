#pragma once

#include <QStringList>

class QTextStream;

namespace zk::formrun {

// The exit statuses of zk_form.
enum ExitStatus {
    kAllHeld = 0,
    kStepFailed = 1,
    kBadInput = 2,  // the command line or the step file
    kNotOpened = 3, // the form could not be opened
};

// zk_form as a whole, for the program's main and for tests: the command line
// (`arguments` with the program name first), the transcript on `out`,
// problems on `err`. Needs a QApplication.
int RunFormRun(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace zk::formrun
