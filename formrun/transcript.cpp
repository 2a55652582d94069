#include "formrun/transcript.h"

#include "formrun/step_file.h"
#include "util/tsv.h"

#include <QTextStream>

namespace zk::formrun {

Transcript::Transcript(QTextStream& out)
    : out_(out)
{
}

void Transcript::Line(const QString& text)
{
    out_ << text << '\n';
    out_.flush();
}

void Transcript::Passed(const Step& step)
{
    Line(QStringLiteral("ok %1: %2").arg(step.line).arg(step.source));
}

void Transcript::Failed(const Step& step, const QString& found)
{
    // Found texts come quoted as a step file writes them; a message of the
    // session may still hold line breaks.
    QString flat = found;
    flat.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    flat.replace(u'\t', QStringLiteral("\\t"));
    Line(QStringLiteral("FAIL %1: %2: %3").arg(step.line).arg(step.source, flat));
}

void Transcript::Summary(int passed, int failed)
{
    Line(QStringLiteral("%1 passed, %2 failed").arg(passed).arg(failed));
}

QString Transcript::OneLine(const QString& text)
{
    return TsvField(text);
}

} // namespace zk::formrun
