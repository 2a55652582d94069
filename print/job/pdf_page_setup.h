#pragma once

class QPrinter;
class QWidget;

namespace zk {

class FormInteraction;

// The print setup where no printer is installed: the jobs go to PDF files,
// so only the paper size and the orientation are chosen. `interaction` runs
// the dialog. True when the user confirmed; `printer` then has them.
bool ChoosePdfPage(QPrinter& printer, QWidget* parent, FormInteraction& interaction);

} // namespace zk
