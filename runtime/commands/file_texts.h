/*
 * Holds the message and caption texts the file, picture and export commands show. Callers combine
 * them with other texts, so some carry their own spacing or placeholders.
 */
#pragma once

#include <QString>

// The messages of the file, picture and export commands.

namespace zk::file_texts {

inline const QString kOpenFileCaption = QStringLiteral("打开文件");
inline const QString kHint = QStringLiteral("提示");
inline const QString kTargetEmpty = QStringLiteral("目标控件为空,上传失败.");
// Used by Upload; UploadPic uses kPictureTooLarge, which differs only in spacing around %1, and
// ReadUploadFile fills %1 with the megabyte limit.
inline const QString kTooLarge = QStringLiteral("文件太大，只能上传小于 %1M 的文件");
inline const QString kPictureTooLarge = QStringLiteral("文件太大，只能上传小于%1M的文件");
// In UploadNew the numbers mark the failed step: 1 the insert, 2 reading the new uid, 3 the
// transfer. In UploadReplacement, 1 is the update and 2 the transfer.
inline const QString kUploadFailed1 = QStringLiteral("上传失败1");
inline const QString kUploadFailed2 = QStringLiteral("上传失败2");
inline const QString kUploadFailed3 = QStringLiteral("上传失败3");
inline const QString kUploadFailed = QStringLiteral("上传失败");
inline const QString kUploaded = QStringLiteral("上传成功");
inline const QString kUploadedAgain = QStringLiteral("重新上传成功");
// Starts with a space because it is appended directly to StoredFile::FileName().
inline const QString kNoSuchFile = QStringLiteral(" 文件不存在");
inline const QString kMissingParameters = QStringLiteral("参数不足.");
// Starts with a line break; Download appends the local path after the colon.
inline const QString kOpenFailed = QStringLiteral("\n打开文件异常:");
inline const QString kDeleted = QStringLiteral("删除成功");
inline const QString kPictureDownloadFailed = QStringLiteral("下载图片失败");
inline const QString kSelectRecord = QStringLiteral("请选择记录！");
inline const QString kSelectRecordOrUrl =
    QStringLiteral("请选择记录或者录入关联索引的指定控件编号url_id！");
inline const QString kEmptyFileName = QStringLiteral("文件名为空，不能打开! ");
// %1 is the path as named, before ProgramPath resolves it.
inline const QString kOpenFileError = QStringLiteral("打开文件(%1)出错！\n文件是否存在？ ");
inline const QString kUnreadableFile = QStringLiteral("文件无法读取: %1");

inline const QString kExcelFailed = QStringLiteral("创建Excel服务失败!");
inline const QString kNoExcelSession = QStringLiteral("没有打开的Excel工作簿，请先运行open_excel");
inline const QString kPictureExportFailed = QStringLiteral("导出图片出错,请联系管理员！");
inline const QString kBadCell = QStringLiteral("Excel单元格位置不正确: %1");
inline const QString kExcelSaveFailed = QStringLiteral("保存Excel工作簿失败: %1");
inline const QString kExcelNotOpened =
    QStringLiteral("工作簿已保存为 %1，但没有找到可以打开它的程序。");
inline const QString kNoRecords = QStringLiteral("没有记录!");
inline const QString kChartSaveFailed = QStringLiteral("保存图表失败: %1");

} // namespace zk::file_texts
