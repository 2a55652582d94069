#pragma once

#include <QString>

class QTextStream;

// What zk_form writes on standard output: one line a step ("ok 3: click 5",
// "FAIL 4: expect text 2 \"甲\": \"乙\""), one line for every box, question,
// file dialog, shell open and print job the form asked for, and the summary.
// Each line is flushed at once, so that a form that hangs shows how far it
// came.

namespace zk::formrun {

struct Step;

class Transcript {
public:
    explicit Transcript(QTextStream& out);

    void Line(const QString& text);
    void Passed(const Step& step);
    void Failed(const Step& step, const QString& found);
    void Summary(int passed, int failed);

    // A text on one line: backslash, tabs and line breaks escaped.
    static QString OneLine(const QString& text);

private:
    QTextStream& out_;
};

} // namespace zk::formrun
