/*
 * Turns a step's text or key name into Qt key events and delivers them the way a keyboard would.
 * TypeInto and PressKey both pick the widget that really takes keys with KeyTarget and focus it
 * through the runner's Activate and Settle. They then send each press and release pair with
 * SendKey to whichever widget holds the application focus at that moment. KeyOfName and KeyNames
 * both read the kNamedKeys table plus F1 to F24, so every name KeyNames lists is one KeyOfName
 * accepts. IndexOf turns a one-based number from a step into a zero-based index, or fills in a
 * problem text.
 */
#include "formrun/step_support.h"

#include "formrun/form_runner.h"
#include "formrun/step_vocabulary.h"
#include "forms/controls/zk_edit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace zk::formrun {

namespace {

// One spelling a key step may use, paired with its Qt key code; KeyOfName matches the spelling
// exactly, case included.
struct NamedKey {
    const char* name;
    int key;
};

// The table's order is the order KeyNames lists the names in; if a name appeared twice, only its
// first entry could ever match.
constexpr NamedKey kNamedKeys[] = {
    {"Return", Qt::Key_Return},     {"Enter", Qt::Key_Enter},     {"Escape", Qt::Key_Escape},
    {"Tab", Qt::Key_Tab},           {"Backtab", Qt::Key_Backtab}, {"Up", Qt::Key_Up},
    {"Down", Qt::Key_Down},         {"Left", Qt::Key_Left},       {"Right", Qt::Key_Right},
    {"Home", Qt::Key_Home},         {"End", Qt::Key_End},         {"PageUp", Qt::Key_PageUp},
    {"PageDown", Qt::Key_PageDown}, {"Delete", Qt::Key_Delete},   {"Backspace", Qt::Key_Backspace},
    {"Space", Qt::Key_Space},
};

// The text a key event of this key carries.
QString KeyText(int key)
{
    // Only keys whose press produces a character get text; Return and Enter both give a carriage
    // return, while arrows, Home, End, the page keys and F-keys carry an empty text.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Escape:
        return QString(QChar(0x1b));
    case Qt::Key_Backspace:
        return QString(QChar(0x08));
    case Qt::Key_Delete:
        return QString(QChar(0x7f));
    case Qt::Key_Space:
        return QStringLiteral(" ");
    default:
        return {};
    }
}

// The keys go where the focus is, as the keyboard's do; a window that could
// not be made active has no focus widget, and then the control takes them.
QWidget* Receiver(QWidget* target)
{
    // Called separately for the press and the release, so if the press moved the focus (a Tab,
    // say) the release goes to the newly focused widget.
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused : target;
}

void SendKey(QWidget* target, int key, const QString& text)
{
    // No modifier is ever set, so a capital letter is told apart only by its text: 'A' goes out as
    // Key_A with the text "A".
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(Receiver(target), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(Receiver(target), &release);
}

// Case is ignored for the key code: 'q' and 'Q' both give Key_Q, and '7' gives Key_0 + 7 = Key_7.
// Characters from 0x7f upward get Key_unknown and are carried by their event text alone.
int KeyOfCharacter(char32_t c)
{
    if (c == U'\n' || c == U'\r')
        return Qt::Key_Return;
    if (c == U'\t')
        return Qt::Key_Tab;
    if (c == U' ')
        return Qt::Key_Space;
    if (c >= U'a' && c <= U'z')
        return Qt::Key_A + int(c - U'a');
    if (c >= U'A' && c <= U'Z')
        return Qt::Key_A + int(c - U'A');
    if (c >= U'0' && c <= U'9')
        return Qt::Key_0 + int(c - U'0');
    if (c < 0x7f)
        return int(c); // Qt's keys of the other printable ASCII characters are their codes
    return Qt::Key_unknown;
}

// Selects the whole contents so that the first typed key replaces them; any other kind of widget
// is left as it is.
void SelectAll(QWidget* target)
{
    if (auto* line = qobject_cast<QLineEdit*>(target))
        line->selectAll();
    else if (auto* text = qobject_cast<QTextEdit*>(target))
        text->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(target))
        plain->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(target))
        spin->selectAll();
}

// Activation comes first so the window can hold the focus setFocus gives. Settle lets the focus
// change be processed before any key is sent, so Receiver then finds the target as the focus
// widget.
void Focus(FormRunner& runner, QWidget* target)
{
    runner.Activate();
    target->setFocus(Qt::OtherFocusReason);
    runner.Settle();
}

} // namespace

QWidget* KeyTarget(QWidget* control)
{
    if (auto* box = qobject_cast<ZkEdit*>(control))
        return box->Editor();
    // A combo box that is not editable has no lineEdit, so it falls through and takes the keys
    // itself.
    if (auto* list = qobject_cast<QComboBox*>(control); list && list->lineEdit())
        return list->lineEdit();
    return control;
}

void TypeInto(FormRunner& runner, QWidget* control, const QString& text)
{
    QWidget* target = KeyTarget(control);
    Focus(runner, target);
    // Selected after focusing, so the selection is in place when the first key arrives.
    SelectAll(target);
    // A drop list without an edit field searches its items as keys come; a
    // person's pause before typing starts the search afresh.
    if (auto* list = qobject_cast<QComboBox*>(target))
        list->view()->keyboardSearch(QString());
    // With nothing to type, a single Delete removes the selection made above and leaves the
    // control empty.
    if (text.isEmpty()) {
        SendKey(target, Qt::Key_Delete, KeyText(Qt::Key_Delete));
        return;
    }
    // Iterates over UCS-4 code points, so a character outside the BMP is one key, not two
    // surrogate halves. Only Return and Tab send their own control text; every other key sends the
    // character itself, which keeps its case.
    for (const char32_t c : text.toUcs4()) {
        const int key = KeyOfCharacter(c);
        const QString keyText =
            key == Qt::Key_Return || key == Qt::Key_Tab ? KeyText(key) : QString::fromUcs4(&c, 1);
        SendKey(target, key, keyText);
    }
}

void PressKey(FormRunner& runner, QWidget* control, const QString& keyName)
{
    const std::optional<int> key = KeyOfName(keyName);
    // An unknown name sends nothing and does not even focus the control.
    if (!key)
        return;
    QWidget* target = KeyTarget(control);
    Focus(runner, target);
    SendKey(target, *key, KeyText(*key));
}

std::optional<int> KeyOfName(const QString& name)
{
    for (const NamedKey& named : kNamedKeys)
        if (name == QLatin1String(named.name))
            return named.key;
    // F-keys are parsed instead of listed: "F5" gives Key_F1 + 4. The round trip through
    // QString::number rejects spellings toInt would accept, such as "F05" or "F+5".
    if (name.size() >= 2 && name.startsWith(u'F')) {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 24 && QString::number(n) == name.mid(1))
            return Qt::Key_F1 + n - 1;
    }
    return std::nullopt;
}

QStringList KeyNames()
{
    QStringList names;
    for (const NamedKey& named : kNamedKeys)
        names.append(QLatin1String(named.name));
    // The F-keys follow the table's names, F1 through F24 in order.
    for (int n = 1; n <= 24; ++n)
        names.append(QStringLiteral("F%1").arg(n));
    return names;
}

std::optional<int> IndexOf(const QString& number, int count, const QString& what, QString& problem)
{
    // Non-numeric text gives toInt's 0 and so fails the range check just as "0" does. With count
    // 3, "3" gives index 2, while "4" fails with a problem naming 4 and the count 3.
    const int n = number.toInt();
    if (n >= 1 && n <= count)
        return n - 1;
    problem = QStringLiteral("%1 %2 不存在（共 %3 %1）").arg(what, number).arg(count);
    return std::nullopt;
}

} // namespace zk::formrun
