// Old binary workbooks (.xls) become .xlsx through LibreOffice, once per
// content: the converted workbook is kept in a folder "converted" beside the
// .xls under a name that carries the digest of its bytes, so the same
// template downloaded again is not converted again.
#include "runtime/workbook/xlsx_workbook.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace zk {

namespace {

constexpr int kConversionMilliseconds = 120000;

QString OfficeProgram()
{
    for (const QString& name : {QStringLiteral("soffice"), QStringLiteral("libreoffice")}) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

} // namespace

bool ConvertLegacyWorkbook(const QString& xlsPath, QString& xlsxPath, QString& errorText)
{
    const QFileInfo source(xlsPath);
    if (!source.isFile()) {
        errorText = QStringLiteral("模板文件不存在: ") + xlsPath;
        return false;
    }
    QFile file(xlsPath);
    if (!file.open(QIODevice::ReadOnly)) {
        errorText = QStringLiteral("模板文件无法读取: ") + xlsPath;
        return false;
    }
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(&file);
    const QString folder = source.absolutePath() + QStringLiteral("/converted");
    const QString target = folder + u'/' + source.completeBaseName() + u'-' +
                           QString::fromLatin1(digest.result().toHex().left(16)) +
                           QStringLiteral(".xlsx");
    if (QFileInfo(target).isFile()) {
        xlsxPath = target;
        return true;
    }
    const QString program = OfficeProgram();
    if (program.isEmpty()) {
        errorText =
            QStringLiteral("模板是旧的.xls格式，需要安装LibreOffice(soffice)转换后才能使用；"
                           "也可以把模板另存为.xlsx格式。");
        return false;
    }
    QDir().mkpath(folder);
    // A profile of its own, so that a LibreOffice the user has open neither
    // takes the job over nor is disturbed by it.
    QTemporaryDir profile;
    QTemporaryDir output(folder + QStringLiteral("/convert-XXXXXX"));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(
        program,
        {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
         QStringLiteral("--outdir"), output.path(), source.absoluteFilePath()});
    const bool finished = process.waitForFinished(kConversionMilliseconds);
    if (!finished)
        process.kill();
    const QString made = output.path() + u'/' + source.completeBaseName() + QStringLiteral(".xlsx");
    if (!finished || process.exitCode() != 0 || !QFile::rename(made, target)) {
        errorText = QStringLiteral("用LibreOffice转换.xls模板失败: ") + xlsPath + u'\n' +
                    QString::fromLocal8Bit(process.readAll()).trimmed();
        return false;
    }
    xlsxPath = target;
    return true;
}

} // namespace zk
