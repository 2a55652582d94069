#pragma once

// The handlers of the file and picture family and of the export family, one
// declaration per command; the binding tables in file_commands.cpp and
// export_commands.cpp attach them.

namespace zk {

class CXmlNode;
class D_T1;

// file_select.cpp
bool SelectFile(const CXmlNode& command, D_T1& form);
bool GetInfo(const CXmlNode& command, D_T1& form);
// file_transfer.cpp
bool Upload(const CXmlNode& command, D_T1& form);
bool Download(const CXmlNode& command, D_T1& form);
bool DsPic(const CXmlNode& command, D_T1& form);
bool DeleteFile(const CXmlNode& command, D_T1& form);
bool DeleteFiles(const CXmlNode& command, D_T1& form);
// file_pictures.cpp
bool UploadPic(const CXmlNode& command, D_T1& form);
bool DownloadPic(const CXmlNode& command, D_T1& form);
bool ShowPic(const CXmlNode& command, D_T1& form);
bool OpenFile(const CXmlNode& command, D_T1& form);

// export_excel.cpp
bool DownloadExcel(const CXmlNode& command, D_T1& form);
bool OpenExcel(const CXmlNode& command, D_T1& form);
bool ExportWnd(const CXmlNode& command, D_T1& form);
bool ExportTable(const CXmlNode& command, D_T1& form);
bool ExportPic(const CXmlNode& command, D_T1& form);
bool ShowExcel(const CXmlNode& command, D_T1& form);
// export_clipboard.cpp
bool CopyTable(const CXmlNode& command, D_T1& form);
// export_views.cpp
bool ShowReport(const CXmlNode& command, D_T1& form);
bool ShowTable(const CXmlNode& command, D_T1& form);

} // namespace zk
