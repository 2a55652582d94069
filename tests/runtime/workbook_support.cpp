/*
 * Builds the workbooks the export tests start from, and reads results back through LibreOffice run
 * as a separate process. ZipFolder turns a folder of parts into an archive, and OrderTemplate
 * applies it to the order template fixture. ConvertWithLibreOffice runs soffice headless and
 * reports which files in the output folder are new. PictureOfWorkbook and SheetsAsCsv are built on
 * it, so both need soffice on PATH, which HaveLibreOffice checks. Calls share no state beyond the
 * folders the caller passes in.
 */
#include "tests/runtime/workbook_support.h"

#include "tests/common/test_env.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <zip.h>

#include <vector>

namespace zk::test {

bool ZipFolder(const QString& folder, const QString& path)
{
    int code = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    // zip_source_buffer with a last argument of 0 neither copies nor frees the bytes, and libzip
    // reads them only when zip_close writes the archive, so each part's data is kept here until
    // then.
    std::vector<QByteArray> buffers; // alive until the archive is closed
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files.append(it.next());
    // Sorting fixes the order of entries in the archive, whatever order the directory iteration
    // gave.
    files.sort();
    buffers.reserve(size_t(files.size()));
    for (const QString& file : files) {
        QString name = QDir(folder).relativeFilePath(file);
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            zip_discard(archive);
            return false;
        }
        QByteArray data = in.readAll();
        // A part named xl/media/image1.png.base64 loses its seven-character suffix and goes in as
        // xl/media/image1.png; trimmed drops a trailing newline before decoding.
        if (name.endsWith(QLatin1String(".base64"))) {
            name.chop(7);
            data = QByteArray::fromBase64(data.trimmed());
        }
        buffers.push_back(data);
        zip_source_t* source =
            zip_source_buffer(archive, buffers.back().constData(), zip_uint64_t(data.size()), 0);
        if (!source ||
            zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

QString OrderTemplate(const QString& folder, const QString& name)
{
    const QString path = folder + u'/' + name;
    return ZipFolder(SourceDir() + QStringLiteral("/runtime/fixtures/order_template"), path)
               ? path
               : QString();
}

bool HaveLibreOffice()
{
    return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
}

QStringList ConvertWithLibreOffice(const QString& workbook, const QString& filter,
                                   const QString& outFolder)
{
    QTemporaryDir profile;
    QDir().mkpath(outFolder);
    // Only names absent before the run are reported: if outFolder already holds a.csv and soffice
    // writes a.csv again, it is not in the result.
    const QStringList before = QDir(outFolder).entryList(QDir::Files);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter,
         QStringLiteral("--outdir"), outFolder, workbook});
    // Three minutes at most; a time-out or a non-zero exit gives an empty list even when some
    // files were written.
    if (!process.waitForFinished(180000) || process.exitCode() != 0)
        return {};
    QStringList made;
    for (const QString& file : QDir(outFolder).entryList(QDir::Files)) {
        if (!before.contains(file))
            made.append(outFolder + u'/' + file);
    }
    return made;
}

bool PictureOfWorkbook(const QString& workbook, const QString& base)
{
    QTemporaryDir out;
    const QStringList pdf = ConvertWithLibreOffice(workbook, QStringLiteral("pdf"), out.path());
    if (pdf.size() != 1)
        return false;
    QDir().mkpath(QFileInfo(base).path());
    // QFile::copy does not overwrite, so an earlier PDF with the same base is removed first.
    QFile::remove(base + QStringLiteral(".pdf"));
    if (!QFile::copy(pdf.first(), base + QStringLiteral(".pdf")))
        return false;
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        return true;
    return QProcess::execute(QStringLiteral("pdftoppm"),
                             {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                              QStringLiteral("-singlefile"), pdf.first(), base}) == 0;
}

std::map<QString, QStringList> SheetsAsCsv(const QString& workbook, const QString& outFolder)
{
    // Comma, double quote, UTF-8, from line 1, every sheet into its own file
    // "<name>-<sheet>.csv".
    const QStringList files = ConvertWithLibreOffice(
        workbook,
        QStringLiteral(
            "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"),
        outFolder);
    std::map<QString, QStringList> sheets;
    // For a workbook filled.xlsx, the file filled-Sheet1.csv gives the key Sheet1; a name without
    // this prefix keeps its whole base name.
    const QString base = QFileInfo(workbook).completeBaseName() + u'-';
    for (const QString& file : files) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        QString sheet = QFileInfo(file).completeBaseName();
        if (sheet.startsWith(base))
            sheet = sheet.mid(base.size());
        // Empty lines are dropped, and a quoted cell holding a newline is split across two
        // entries.
        sheets[sheet] = QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    return sheets;
}

} // namespace zk::test
