#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Step files: one step a line, words separated by blanks, texts in double
// quotes with the escapes \" \\ \n \r \t, and "#" starting a comment outside
// a text. A line is checked against the step vocabulary as it is read, so a
// file with a mistake is refused before anything runs.

namespace zk::formrun {

struct StepEntry;

// One word of a line. `quoted` tells a text in quotes from a bare word (a
// reference or a number is never quoted).
struct Token {
    QString text;
    bool quoted = false;
};

// One step of a file: where it stands, what it looks like (for the
// transcript), what it is and its arguments (texts unescaped).
struct Step {
    int line = 0;
    QString source;
    const StepEntry* entry = nullptr;
    QStringList args;
};

// The words of one line; nullopt with `error` when a text is not closed or
// holds an unknown escape.
std::optional<QList<Token>> TokenizeLine(const QString& line, QString& error);

struct StepFile {
    QList<Step> steps;
    // The first mistake: its line (from 1) and what is wrong; line 0 when the
    // file is good.
    int errorLine = 0;
    QString error;
};

StepFile ParseStepFile(const QString& text);

// A text written as a step file writes it: in double quotes, with escapes.
QString QuoteText(const QString& text);

} // namespace zk::formrun
