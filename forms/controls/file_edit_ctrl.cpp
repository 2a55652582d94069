/*
 * A single-line edit box with a trailing button whose action depends on its mode: a text dialog, a
 * colour picker, or a signal asking the form for a pop-up form. Each result is written into the
 * box. When the control is attached to a grid cell as an in-place editor, the result is also
 * passed to that cell through cell_. In colour mode the button shows a swatch of the box's "r,g,b"
 * text and updates on each text change; the other modes show three dots in the palette's text
 * colour.
 */
#include "forms/controls/file_edit_ctrl.h"

#include "forms/controls/control_kind.h"
#include "forms/definition/style_bits.h"
#include "forms/dialogs/form_interaction.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPixmapCache>
#include <QStringList>

namespace zk {

namespace {

QIcon DotsIcon(const QColor& colour)
{
    // Every box of a form has the same picture: drawn once per colour.
    const QString key = QStringLiteral("zk_dots_") + colour.name(QColor::HexArgb);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (int x : {3, 8, 13})
            p.drawEllipse(QPointF(x, 11), 1.4, 1.4);
        p.end();
        QPixmapCache::insert(key, pixmap);
    }
    return QIcon(pixmap);
}

QIcon SwatchIcon(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(110, 110, 110), 1));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(2.5, 3.5, 11, 9), 2, 2);
    return QIcon(pixmap);
}

} // namespace

// "0" hides the button, empty text means the text dialog, "-1" the colour picker, and any other
// popup text is taken as a pop-up form.
CFileEditCtrl::Mode CFileEditCtrl::ModeForPopup(const QString& popup)
{
    if (popup == QLatin1String("0"))
        return Mode::NoButton;
    if (popup.isEmpty())
        return Mode::Text;
    if (popup == QLatin1String("-1"))
        return Mode::Colour;
    return Mode::Popup;
}

CFileEditCtrl::CFileEditCtrl(int style, QWidget* parent)
    : ZkEdit(style & ~style::kEditMultiLine, parent)
{
    SetTaggedKind(ControlKind::EditButton);
    button_ = LineEdit()->addAction(DotsIcon(palette().color(QPalette::Text)),
                                    QLineEdit::TrailingPosition);
    button_->setToolTip(QStringLiteral("…"));
    connect(button_, &QAction::triggered, this, &CFileEditCtrl::ClickButton);
    connect(this, &ZkEdit::textChanged, this, [this] {
        if (mode_ == Mode::Colour)
            UpdateButtonIcon();
    });
    UpdateButtonIcon();
}

CFileEditCtrl::~CFileEditCtrl() = default;

void CFileEditCtrl::SetMode(Mode mode)
{
    mode_ = mode;
    SetButtonVisible(mode != Mode::NoButton);
    UpdateButtonIcon();
}

void CFileEditCtrl::SetButtonVisible(bool visible)
{
    // The mode is checked again here, so in NoButton mode the button stays hidden whatever the
    // caller asks.
    button_->setVisible(visible && mode_ != Mode::NoButton);
}

bool CFileEditCtrl::IsButtonVisible() const
{
    return button_->isVisible();
}

void CFileEditCtrl::SetPopup(const QString& popupText, const QString& definitionXml)
{
    popupText_ = popupText;
    popupDefinition_ = definitionXml;
}

void CFileEditCtrl::UpdateButtonIcon()
{
    if (mode_ == Mode::Colour) {
        // Text that is not a valid "r,g,b" shows a white swatch, the same fallback the colour
        // dialog starts from.
        button_->setIcon(SwatchIcon(ColourFromText(Text()).value_or(Qt::white)));
        return;
    }
    button_->setIcon(DotsIcon(palette().color(QPalette::Text)));
}

// This needs exactly three comma-separated parts, each trimmed and a valid integer, or it gives no
// colour. Each part is cut to 8 bits, so "300,0,0" gives red 44.
std::optional<QColor> CFileEditCtrl::ColourFromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return std::nullopt;
    int rgb[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts[i].trimmed().toInt(&ok) & 0xFF;
        if (!ok)
            return std::nullopt;
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

void CFileEditCtrl::ClickButton()
{
    switch (mode_) {
    case Mode::Text:
        RunTextDialog();
        break;
    case Mode::Colour:
        RunColourDialog();
        break;
    case Mode::Popup:
        emit popupRequested();
        break;
    case Mode::NoButton:
        break;
    }
}

void CFileEditCtrl::RunTextDialog()
{
    const std::optional<QString> edited = InteractionFor(this).EditText(this, Text());
    // A dismissed dialog returns no value and leaves both the box and the cell unchanged.
    if (!edited)
        return;
    const QString result = *edited;
    SetText(result);
    cell_.Deliver(this, result, CellTextSource::TextDialog);
}

void CFileEditCtrl::RunColourDialog()
{
    const QColor initial = ColourFromText(Text()).value_or(Qt::white);
    const std::optional<QColor> chosen = InteractionFor(this).PickColour(this, initial);
    if (!chosen)
        return;
    // The chosen colour is written as decimal "r,g,b", the shape ColourFromText reads back; any
    // alpha is dropped.
    const QString text =
        QStringLiteral("%1,%2,%3").arg(chosen->red()).arg(chosen->green()).arg(chosen->blue());
    // Outside a grid the chosen colour goes into the box, where the form's
    // scripts can read it.
    SetText(text);
    cell_.Deliver(this, text, CellTextSource::ColourDialog);
}

void CFileEditCtrl::AcceptPopupResult(const QString& text)
{
    SetText(text);
    // When Deliver returns false, focusLost is emitted after the text is set.
    if (!cell_.Deliver(this, text, CellTextSource::PopupForm))
        emit focusLost();
}

void CFileEditCtrl::AttachToCell(InPlaceEditorOwner* owner, int row, int column)
{
    cell_.Attach(owner, row, column);
}

void CFileEditCtrl::DetachFromCell()
{
    cell_.Detach();
}

bool CFileEditCtrl::IsInPlaceEditor() const
{
    return cell_.IsAttached();
}

} // namespace zk
