#pragma once

#include <QImage>
#include <QString>

// What a print layout reads of its form: control texts, check boxes, the
// picture control's picture and grid rows, all by element id. The form window
// provides one (print/job/form_print_source.h); tests may provide their own.

namespace zk {

struct DefinitionMessages;

class PrintSource {
public:
    virtual ~PrintSource() = default;

    // The window text of the control; empty when there is none.
    virtual QString ControlText(int elementId) const = 0;
    // True when the control is a check box and checked.
    virtual bool IsCheckedBox(int elementId) const = 0;
    // The picture a picture control shows; null when it shows none.
    virtual QImage Picture(int elementId) const = 0;
    // The rows of a grid; 0 when the id names no grid.
    virtual int GridRowCount(int elementId) const = 0;
    // A cell's text (column from 0); empty beyond the grid.
    virtual QString GridCell(int elementId, int row, int column) const = 0;
    // Where a broken rectangle text is reported.
    virtual const DefinitionMessages& Messages() const = 0;
};

} // namespace zk
