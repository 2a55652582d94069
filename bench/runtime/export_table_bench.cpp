// export_table's work on 10,000 rows of 10 columns: the template opened, every
// cell written as a text cell, the workbook saved, against libxlsxwriter
// writing the same texts into a new workbook and closing it. Both write to
// /dev/shm where there is one, so that the figure is the programs' work and
// not the disk's.
#include "bench/harness/bench_harness.h"
#include "runtime/workbook/xlsx_workbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 10;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString shm = QStringLiteral("/dev/shm");
    QTemporaryDir folder(QDir(shm).exists() ? shm + QStringLiteral("/zk_exporttable_XXXXXX")
                                            : QDir::tempPath() + QStringLiteral("/zk_XXXXXX"));
    // The grid's texts, as the command reads them, and the same in UTF-8 for
    // the library, which takes nothing else.
    QStringList cells;
    std::vector<std::string> utf8;
    cells.reserve(kRows * kColumns);
    utf8.reserve(kRows * kColumns);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            cells << QStringLiteral("订单%1 第%2列").arg(row).arg(column);
            utf8.push_back(cells.last().toStdString());
        }
    }
    const QString templatePath = folder.filePath(QStringLiteral("template.xlsx"));
    QString error;
    {
        zk::XlsxWorkbook blank;
        blank.NewBlank();
        if (!blank.Save(templatePath, error)) {
            std::fprintf(stderr, "bench_exporttable: %s\n", qPrintable(error));
            return 1;
        }
    }
    const QString ours = folder.filePath(QStringLiteral("export.xlsx"));
    const std::string theirs = folder.filePath(QStringLiteral("xlsxwriter.xlsx")).toStdString();
    const std::string tmpdir = folder.path().toStdString();

    bool failed = false;
    auto exportTable = [&] {
        zk::XlsxWorkbook book;
        QString message;
        if (!book.OpenTemplate(templatePath, message) ||
            !book.SelectSheet(QStringLiteral("sheet1"), message))
            failed = true;
        qsizetype at = 0;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                book.SetCellText(2 + row, 1 + column, cells[at++]);
        if (!book.Save(ours, message))
            failed = true;
    };
    auto xlsxwriter = [&] {
        lxw_workbook_options options{};
        options.tmpdir = const_cast<char*>(tmpdir.c_str());
        lxw_workbook* workbook = workbook_new_opt(theirs.c_str(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
        size_t at = 0;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                worksheet_write_string(sheet, lxw_row_t(1 + row), lxw_col_t(column),
                                       utf8[at++].c_str(), nullptr);
        if (workbook_close(workbook) != LXW_NO_ERROR)
            failed = true;
    };
    const double ratio = zk::bench::PairedRatio(exportTable, xlsxwriter, 21);
    if (failed) {
        std::fprintf(stderr, "bench_exporttable: a workbook was not written\n");
        return 1;
    }
    zk::bench::Report("exporttable_vs_xlsxwriter", ratio, "<=2");
    return 0;
}
