/*
 * Adapts a form window to the PrintSource interface that print layouts read. Each query looks up a
 * control or grid by element id. When the id finds nothing of the expected type, it gives an empty
 * text, false, a null image or zero rows.
 */
#include "print/job/form_print_source.h"

#include "forms/controls/zk_picture.h"
#include "forms/grid/list_ctrl_ex.h"
#include "runtime/form_window/form_window.h"

#include <QCheckBox>

namespace zk {

FormPrintSource::FormPrintSource(const D_T1& form)
    : form_(form)
{
}

QString FormPrintSource::ControlText(int elementId) const
{
    // Ids of zero or below return empty without consulting the form.
    return elementId > 0 ? form_.ControlText(elementId) : QString();
}

bool FormPrintSource::IsCheckedBox(int elementId) const
{
    const auto* box = qobject_cast<const QCheckBox*>(form_.Control(elementId));
    return box && box->isChecked();
}

QImage FormPrintSource::Picture(int elementId) const
{
    const auto* picture = qobject_cast<const ZkPicture*>(form_.Control(elementId));
    return picture ? picture->Picture() : QImage();
}

int FormPrintSource::GridRowCount(int elementId) const
{
    // Grids are found by the decimal text of the id.
    const CListCtrlEx* grid = form_.FindGrid(QString::number(elementId));
    return grid ? grid->RowCount() : 0;
}

QString FormPrintSource::GridCell(int elementId, int row, int column) const
{
    const CListCtrlEx* grid = form_.FindGrid(QString::number(elementId));
    return grid ? grid->CellText(row, column) : QString();
}

const DefinitionMessages& FormPrintSource::Messages() const
{
    return form_.Definition().messages;
}

} // namespace zk
