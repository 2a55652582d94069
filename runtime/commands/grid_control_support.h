#pragma once

#include "runtime/commands/query_support.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

// What the grid and control commands share: grids and trees by their bare
// numeric ids, colour attributes, the value list of the commands that read
// their parameters as `able` does, and the family's texts.

namespace zk {

class CListCtrlEx;
class CXmlNode;
class CZkTreeCtrl;
class D_T1;

// This form's grid or tree with a bare numeric id (ids below 1 name none).
CListCtrlEx* GridById(const D_T1& form, const QString& id);
CZkTreeCtrl* TreeById(const D_T1& form, const QString& id);

// The row becomes the grid's only selected row and is scrolled into view.
void SelectOnlyRow(CListCtrlEx& grid, int row);

// A colour attribute: an empty text gives `fallback`; a text that is no colour
// shows "RGB颜色格式错误(x,y,z)" and gives red.
QColor ColourOf(const D_T1& form, const QString& text, const QColor& fallback);

// The values of the commands that read their parameters as `able` does
// (show, set_btn_state, lock_col): the statement `values` of `parameters`,
// with the row uid of its `table_id` when `rowContext` is set, the conditions
// of `conditions` by `rule`, the form's templates; split at `type` when
// `literal` is set and `type` is not empty, else queried on the session `txt`
// chooses. nullopt when the row context is missing (no grid, no selection).
std::optional<QStringList> AbleLikeValues(D_T1& form, const CXmlNode& parameters,
                                          const CXmlNode& conditions, ConditionRule rule,
                                          bool rowContext, bool literal);

// The form's text of a column number list (1-based), as the fixed- and
// hidden-column lists write it, holds `column`: ",n," inside it.
bool ColumnListHolds(const QString& list, int column1);

// The texts of the family.
namespace grid_texts {
inline const QString kNewRowPrompt = QStringLiteral("请输入...");
inline const QString kNumIdMissing =
    QStringLiteral("请选择记录或者录入关联索引的指定控件编号num_id！");
inline const QString kResultIdMissing = QStringLiteral("请指定控件编号result_id！");
inline const QString kValuesMissing = QStringLiteral("请指定控件编号values");
inline const QString kTargetIdsMissing = QStringLiteral("请指定控件编号target_ids");
} // namespace grid_texts

} // namespace zk
