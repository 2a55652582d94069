#pragma once

#include "print/layout/print_source.h"

namespace zk {

class D_T1;

// A form window as the source of its print layouts.
class FormPrintSource : public PrintSource {
public:
    explicit FormPrintSource(const D_T1& form);

    QString ControlText(int elementId) const override;
    bool IsCheckedBox(int elementId) const override;
    QImage Picture(int elementId) const override;
    int GridRowCount(int elementId) const override;
    QString GridCell(int elementId, int row, int column) const override;
    const DefinitionMessages& Messages() const override;

private:
    const D_T1& form_;
};

} // namespace zk
