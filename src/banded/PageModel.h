#pragma once

#include "banded/DesignModel.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace kb::banded {

// One thing drawn on a prepared page, in pixels (96 per inch) from the
// paper's top left corner.
struct PageItem {
    enum class Kind { Text, Line, Rectangle, Image };
    Kind kind = Kind::Text;
    QRectF rect;  // a line runs from the top left to the bottom right corner
    QString text;
    FontSpec font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    Frame frame;
    QColor fill;  // invalid: none
    QImage image;
    std::optional<double> number;  // a memo showing one number, for spreadsheets
};

struct Page {
    QSizeF size;  // pixels
    bool landscape = false;
    QList<PageItem> items;
};

// Receives the pages of a report one at a time, as they are finished.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void addPage(const Page& page) = 0;
};

// Keeps every page (for a preview).
class PageList : public PageSink {
public:
    void addPage(const Page& page) override { pages.append(page); }
    QList<Page> pages;
};

} // namespace kb::banded
