#pragma once

#include <QString>

// The handlers of the web, dialog and navigation family, one declaration per
// command, and what they share; the binding table in web_dialog_commands.cpp
// attaches them.

namespace zk {

class CXmlNode;
class D_T1;

bool OpenUrl(const CXmlNode& command, D_T1& form);
// get_html and post_html: the element's name chooses the verb.
bool GetOrPostHtml(const CXmlNode& command, D_T1& form);
bool Post2Html(const CXmlNode& command, D_T1& form);
bool RunShellCommand(const CXmlNode& command, D_T1& form);
bool ShowDialog(const CXmlNode& command, D_T1& form);

// The time a `cmd` command line may run before it is ended: cfg.ini [CMD]
// TIMEOUT in seconds (1 to 3600), 30 seconds when it is missing or out of range.
int ShellCommandTimeoutSeconds();

namespace web_texts {
inline const QString kSelectRecord = QStringLiteral("请选择记录！");
inline const QString kSelectRecordOrUrlId =
    QStringLiteral("请选择记录或者录入关联索引的指定控件编号url_id！");
inline const QString kNoResultId = QStringLiteral("请指定控件编号result_id！");
// open_url: "打开链接(" + address + ")出错！\n链接格式是否正确？ 网络是否正常？"
QString OpenUrlFailed(const QString& address);
// cmd
QString CommandTimedOut(int seconds);
inline const QString kCommandNotStarted = QStringLiteral("命令无法启动：找不到 /bin/sh");
} // namespace web_texts

} // namespace zk
