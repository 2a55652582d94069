#pragma once

// The corpus of legacy statements (tests/data/legacy_sql_corpus.txt): one case a line,
//   STATEMENT → EXPECTED
// EXPECTED is "ok" (the statement runs), "!" or "!TEXT" (it fails, the message holding TEXT),
// "∅" (a query without rows), or the rows: cells joined by " | ", rows by " // ", NULL for a
// NULL cell, <> for an empty text and ␣ for a blank at either end of a text. Blank lines and lines
// starting with '#' are comments.

#include <QFile>
#include <QString>
#include <QStringList>

#include <vector>

namespace zk::test {

struct CorpusCase {
    int line = 0;
    QString statement;
    QString expected;
};

inline std::vector<CorpusCase> ReadSqlCorpus(const QString& path, QString* error = nullptr)
{
    std::vector<CorpusCase> cases;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read ") + path;
        return cases;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    static const QString kArrow = QStringLiteral(" → ");
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype arrow = line.lastIndexOf(kArrow);
        if (arrow < 0) {
            if (error)
                *error = QStringLiteral("line %1 has no →").arg(i + 1);
            return {};
        }
        cases.push_back(
            {i + 1, line.left(arrow).trimmed(), line.mid(arrow + kArrow.size()).trimmed()});
    }
    return cases;
}

} // namespace zk::test
