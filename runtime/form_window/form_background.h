#pragma once

#include "runtime/definition/form_head.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class QObject;
class QPainter;

// The drawn background of a form (the head's `bg` elements): pictures, lines,
// arrows, rectangles, ellipses and texts, drawn in order with anti-aliasing.

namespace zk {

class FormBackground {
public:
    // A picture given as a URL is fetched on a thread of its own, never while painting;
    // once it is in, `arrived` runs on the thread of `owner` (the form), which then
    // draws again. Until then the picture is left out.
    FormBackground(QObject* owner, std::function<void()> arrived);
    ~FormBackground();
    FormBackground(const FormBackground&) = delete;
    FormBackground& operator=(const FormBackground&) = delete;

    void Draw(QPainter& painter, const QList<BackgroundDrawing>& drawings,
              const QString& defaultFace);

private:
    struct Delivery;

    // A picture by its `text`: a path below the program folder, or a URL
    // (starting with "http") fetched once.
    QImage LoadPicture(const QString& text);
    void Fetch(const QString& url);

    QHash<QString, QImage> pictures_;
    QSet<QString> fetching_;
    std::shared_ptr<Delivery> delivery_;
    std::function<void()> arrived_;
};

} // namespace zk
