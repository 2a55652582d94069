#pragma once

#include <QString>

// The messages and failure texts of the record save commands, with their
// placeholders in Qt's %1 form (rows and columns are written from 1).

namespace zk::record_texts {

inline const QString kRequiredField = QStringLiteral("请正确填写（或者选择）必填项");
inline const QString kInsertHeadIncomplete = QStringLiteral("insert_head内容不完整!\n");
inline const QString kUpdateHeadIncomplete = QStringLiteral("update_head内容不完整!\n");
inline const QString kInsertFollowUpFailed = QStringLiteral("出错:\n");
inline const QString kUpdateFollowUpFailed = QStringLiteral("Sql命令出错:\n");
inline const QString kNoUid = QStringLiteral("无UID");
inline const QString kInserted = QStringLiteral("新增成功");
inline const QString kUpdated = QStringLiteral("更新成功");
inline const QString kDone = QStringLiteral("操作成功");
inline const QString kBeforeDeleteFailed = QStringLiteral("删除行前异常!");
inline const QString kDeleteFailed = QStringLiteral("删除行时异常!");
inline const QString kNothingToSave = QStringLiteral("表格无需要保存新数据");
// Row and the session's text (a failed before_insert / before_update).
inline const QString kRowBeforeFailed = QStringLiteral("表格第 %1 行,数据异常!\n%2");
// Row and the prepared insert_sql (an insert without auto_index_field).
inline const QString kRowInsertFailed = QStringLiteral("表格第%1行,数据异常:\n%2");
// Row and the prepared update_sql, or the session's text (follow-up statements).
inline const QString kRowFailed = QStringLiteral("表格第%1行,数据异常!\n%2");
inline const QString kKeyedInsertFailed = QStringLiteral("操作异常:\n");
// Row, column, column title.
inline const QString kCellEmpty = QStringLiteral("表格第%1行,第%2列（%3）内容不能为空");
// Row, column, column title, the cell's text.
inline const QString kLookupFailed = QStringLiteral("表格第%1行,第%2列（%3）,%4对应基础数据异常");
// The grid a command names is not on the form.
inline const QString kNoGrid = QStringLiteral("表格%1不存在");

} // namespace zk::record_texts
