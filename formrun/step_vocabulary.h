#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The step vocabulary: one entry per kind of step, with the arguments it
// takes and the function that performs it. The parser checks a line against
// its entry; the runner calls the entry's function. A new kind of step is one
// entry in the table of its family (steps_*.cpp) and one function.

namespace zk::formrun {

class FormRunner;
struct Step;

enum class ArgKind {
    Reference, // a control reference: n, x:n or t:p:n
    Number,    // a whole number (an element id, a row, a column, milliseconds)
    Numbers,   // one or more whole numbers, to the end of the line
    Text,      // a text (in double quotes; a single bare word is taken too)
    Choice,    // one of the entry's choices (an answer, a key, an event name)
};

// The outcome of one step: `ok`, or what was found instead.
struct StepResult {
    bool ok = true;
    QString found;

    static StepResult Ok() { return {}; }
    static StepResult Fail(const QString& found) { return {false, found}; }
};

using StepFunction = StepResult (*)(FormRunner& runner, const Step& step);

struct StepEntry {
    QString name; // "type", "expect text"
    std::vector<ArgKind> args;
    QStringList choices; // the words an ArgKind::Choice accepts
    StepFunction run = nullptr;
    // How the step is counted and run:
    //   Expect  a check: counted in "N passed, M failed";
    //   Drive   acts on the form (needs it open); what it shows is what the
    //           next expect steps look at;
    //   Other   answers, waits and output.
    enum class Role { Expect, Drive, Other } role = Role::Other;
    QString usage; // the line as the help and the errors show it
};

// Every step kind, in the order of the help text.
const std::vector<StepEntry>& StepVocabulary();
// The entry of a name ("type", "expect text"), or null.
const StepEntry* FindStep(const QString& name);

// The families' tables (steps_*.cpp).
std::vector<StepEntry> InputSteps();
std::vector<StepEntry> GridSteps();
std::vector<StepEntry> FlowSteps();
std::vector<StepEntry> ExpectSteps();

// The key names `key` accepts.
QStringList KeyNames();

} // namespace zk::formrun
