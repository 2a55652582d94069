#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Typing and key presses as a person's keyboard makes them: key events sent
// to the widget that has the focus, through the application's event filters
// (the form's Enter, Escape and F-key rules see them as they see real ones).

namespace zk::formrun {

class FormRunner;

// The widget inside a control that takes the keys: an edit box's editor, an
// editable drop list's line edit, else the control itself.
QWidget* KeyTarget(QWidget* control);

// Focuses the control and types `text` over what it holds (everything
// selected first, as a person would); an empty text deletes it. Line breaks
// are Return and tabs Tab, so they act as those keys do.
void TypeInto(FormRunner& runner, QWidget* control, const QString& text);

// Focuses the control and presses and releases the key of that name.
void PressKey(FormRunner& runner, QWidget* control, const QString& keyName);

// Qt's key of a name of KeyNames(); nullopt for another name.
std::optional<int> KeyOfName(const QString& name);

// A row or column number from 1, checked against the count: the index from 0,
// or nullopt with the problem.
std::optional<int> IndexOf(const QString& number, int count, const QString& what, QString& problem);

} // namespace zk::formrun
