#pragma once

#include <QFont>
#include <QHash>
#include <QString>

// Print fonts. A font text is "size[,face[,width]]": with two parts or fewer
// the size is in points; with three the font has a cell height of `size` and
// a character width of `width`, both in 0.1 mm. An empty text or a size of 0
// takes the layout's default font, a missing face the default's face and
// "宋体" when that is empty too. The Chinese faces reach the installed CJK
// fonts through the substitutions the form controls install.

namespace zk {

struct PrintDevice;

struct PrintFontSetting {
    int size = 0;
    QString face;
    int width = 0;          // character width in 0.1 mm (cell fonts)
    bool cellUnits = false; // three-part text: size and width in 0.1 mm

    bool operator==(const PrintFontSetting&) const = default;
};

inline const QString kDefaultPrintFace = QStringLiteral("宋体");

// The font every page starts with: "36" and "宋体".
PrintFontSetting InitialPrintFont();

// A font text as written; size 0 when the text is empty or has no number.
PrintFontSetting ParsePrintFont(const QString& text);

// The font an item draws with: `font` itself when it has a size, else
// `defaultFont`; a missing face is the default's face, then "宋体".
PrintFontSetting ResolvePrintFont(const PrintFontSetting& font,
                                  const PrintFontSetting& defaultFont);

// One step smaller (a point, or 0.1 mm of cell height with the width in
// proportion); size 0 when nothing smaller is left.
PrintFontSetting SmallerPrintFont(const PrintFontSetting& font);

// The fonts of one print job at one device's resolution, made once each: a
// page of a table draws the same few fonts hundreds of times.
class PrintFontCache {
public:
    const QFont& Get(const PrintFontSetting& setting, const PrintDevice& device);

private:
    QHash<QString, QFont> fonts_;
};

// The font in device pixels: a point size at the device's resolution, or a
// cell height taken as the font's em height (the layouts were drawn with
// faces whose cell height is their em) and the character width through the
// font's stretch.
QFont MakePrintFont(const PrintFontSetting& setting, const PrintDevice& device);

} // namespace zk
