#pragma once

#include <QString>
#include <QtGlobal>

namespace zk {

// The text that marks a colour text of the wrong shape.
inline const QString kArgbColourFormatError = QStringLiteral("Color颜色格式错误(a,x,y,z)");

// An ARGB colour text of decimal parts separated by ",":
// "a,r,g,b" gives alpha a, red r, green g, blue b; only b is cut to 8 bits,
// so a red or green above 255 spills into the channel above it, as stored
// colours rely on; "a,r,g" gives blue 0, each part cut to 8 bits; any other
// count gives opaque black 0xFF000000. A part that is no number counts as 0.
// `wellFormed` (optional) is false for a text of any other count that is not
// empty: the callers show kArgbColourFormatError for it.
quint32 ParseArgbColour(const QString& text, bool* wellFormed = nullptr);

// The colour of a tree-list row whose colour text is empty.
inline const QString kDefaultRowColourText = QStringLiteral("100,255,0,0");

} // namespace zk
