#pragma once

// Workbooks for the tests of the export commands: a template zipped from a
// folder of parts (fixtures/order_template), and a workbook read back by
// LibreOffice, from outside the program, as every sheet's CSV text.

#include <QString>
#include <QStringList>

#include <map>

namespace zk::test {

// Zips the parts under `folder` into `path` (a part "x.base64" goes in as
// "x", decoded). False when something could not be written.
bool ZipFolder(const QString& folder, const QString& path);

// The order template of the fixtures, zipped into `folder`; its path.
QString OrderTemplate(const QString& folder, const QString& name = QStringLiteral("订单模板.xlsx"));

// True when LibreOffice's soffice is installed.
bool HaveLibreOffice();

// Converts a workbook with LibreOffice (headless, a profile of its own) to
// `filter` in `outFolder` (the soffice --convert-to argument); the output
// files made. Empty when the conversion failed.
QStringList ConvertWithLibreOffice(const QString& workbook, const QString& filter,
                                   const QString& outFolder);

// The workbook as LibreOffice prints it: `base` + ".pdf" and, where
// pdftoppm is installed, `base` + ".png" of its first page.
bool PictureOfWorkbook(const QString& workbook, const QString& base);

// Every sheet of a workbook as LibreOffice reads it, by sheet name: its
// lines of comma-separated cells (UTF-8).
std::map<QString, QStringList> SheetsAsCsv(const QString& workbook, const QString& outFolder);

} // namespace zk::test
