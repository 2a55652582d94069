/*
 * Runs outside tools and reads back what they print: RunTool starts a program, waits for it and
 * returns its standard output, and every other function here is built on it. PdfPageCount, PdfText
 * and RasterPage call pdfinfo, pdftotext and pdftoppm, and DecodeBarcodes calls zbarimg. PdfText
 * and FindText both pass their strings through ReadableText, so page text and the searched needle
 * are compared in the same form. The QImage overload of DecodeBarcodes writes the picture to a PNG
 * file first and then uses the file overload.
 */
#include "tests/print/pdf_tools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace zk::test {

namespace {

// Radicals that the PDF writer may name in place of the simplified
// characters sharing their glyphs: the CJK Radicals Supplement, and the
// Kangxi radicals whose compatibility mapping is a traditional character.
// The other Kangxi radicals go through NFKC.
const QList<QPair<char16_t, char16_t>> kRadicals = {
    {u'\u2F3E', u'户'}, {u'\u2EA0', u'民'}, {u'\u2EBB', u'聿'}, {u'\u2EC4', u'西'},
    {u'\u2EC5', u'见'}, {u'\u2EC6', u'角'}, {u'\u2EC8', u'讠'}, {u'\u2EC9', u'贝'},
    {u'\u2ECB', u'车'}, {u'\u2ED3', u'长'}, {u'\u2ED4', u'门'}, {u'\u2ED8', u'青'},
    {u'\u2EDA', u'页'}, {u'\u2EDB', u'风'}, {u'\u2EDC', u'飞'}, {u'\u2EDD', u'食'},
    {u'\u2EE0', u'饣'}, {u'\u2EE2', u'马'}, {u'\u2EE5', u'鱼'}, {u'\u2EE6', u'鸟'},
    {u'\u2EE7', u'卤'}, {u'\u2EE8', u'麦'}, {u'\u2EE9', u'黄'}, {u'\u2EEC', u'齐'},
    {u'\u2EEE', u'齿'}, {u'\u2EF0', u'龙'}, {u'\u2EF3', u'龟'},
};

} // namespace

QString RunTool(const QString& program, const QStringList& arguments, bool* ok)
{
    QProcess process;
    process.start(program, arguments);
    // A process that never starts is not waited on. The output is read even when the run failed or
    // timed out, so a partial output can come back with *ok false.
    const bool finished = process.waitForStarted(10000) && process.waitForFinished(60000);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPageCount(const QString& pdf)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // Gives -1 when the output has no "Pages:" line, as when the tool is missing or the file
    // cannot be read.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString ReadableText(const QString& text)
{
    QString readable = text;
    // The table is applied before NFKC. NFKC would turn these Kangxi radicals into their
    // traditional characters, and the table could then no longer find them.
    for (const auto& [radical, character] : kRadicals)
        readable.replace(QChar(radical), QChar(character));
    return readable.normalized(QString::NormalizationForm_KC);
}

QString PdfText(const QString& pdf, int page)
{
    QStringList arguments{QStringLiteral("-layout")};
    // A page of 0 or below passes no -f/-l, so pdftotext extracts every page.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    // The "-" output name makes pdftotext write to standard output, which RunTool captures.
    arguments << pdf << QStringLiteral("-");
    return ReadableText(RunTool(QStringLiteral("pdftotext"), arguments));
}

QString RasterPage(const QString& pdf, int page, const QString& folder, int dpi)
{
    // For example "order.pdf" and page 2 give folder/order-p2. With -singlefile, pdftoppm writes
    // order-p2.png, so the suffix is added on return.
    const QString base = QDir(folder).filePath(
        QStringLiteral("%1-p%2").arg(QFileInfo(pdf).completeBaseName()).arg(page));
    bool ok = false;
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
             QString::number(page), QStringLiteral("-l"), QString::number(page),
             QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base},
            &ok);
    return ok ? base + QStringLiteral(".png") : QString();
}

QStringList DecodeBarcodes(const QString& png)
{
    // zbarimg prints one line per symbol it finds. Sorting makes the result independent of the
    // order it finds them in.
    QStringList codes = RunTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png})
                            .split(u'\n', Qt::SkipEmptyParts);
    codes.sort();
    return codes;
}

QStringList DecodeBarcodes(const QImage& picture, const QString& folder)
{
    // The counter gives each picture saved during the run its own file name, so a later picture
    // does not replace an earlier one in the same folder.
    static int serial = 0;
    const QString path = QDir(folder).filePath(QStringLiteral("code-%1.png").arg(++serial));
    // A picture that cannot be saved gives an empty list, the same result as a picture with no
    // barcode.
    if (!picture.save(path, "PNG"))
        return {};
    return DecodeBarcodes(path);
}

TextPlace FindText(const QString& text, const QString& needle)
{
    const QStringList lines = text.split(u'\n');
    const QString wanted = ReadableText(needle);
    // The first line containing the needle wins; the column counts QChar units from the start of
    // that line.
    for (int i = 0; i < lines.size(); ++i) {
        const qsizetype column = lines[i].indexOf(wanted);
        if (column >= 0)
            return TextPlace{i, int(column)};
    }
    return {};
}

void KeepScreenshot(const QString& png, const QString& name)
{
    const QString folder =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(name);
    // QFile::copy does not overwrite an existing file, so any older screenshot is removed first.
    QFile::remove(target);
    QFile::copy(png, target);
}

} // namespace zk::test
