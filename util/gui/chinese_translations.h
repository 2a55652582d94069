#pragma once

class QCoreApplication;

namespace zk {

// Qt's own texts in Chinese: the buttons of standard boxes ("是", "否", "取消"), the file,
// colour, print and preview dialogs. Loads qtbase_zh_CN from Qt's translations folder
// (Debian package qt6-translations-l10n); false when it is not installed, and the
// standard texts stay English.
bool InstallChineseTranslations(QCoreApplication& application);

} // namespace zk
