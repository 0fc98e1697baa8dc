#pragma once
// What the report draws on: a printer job with its canvas. Coordinates are
// device pixels from the printable area's top-left corner, y downwards.

#include <string>

namespace brellix::report {

// Right and bottom are exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

class ReportCanvas {
public:
    virtual ~ReportCanvas() = default;

    // The current font; size in points at the device's resolution.
    virtual void SetFont(const std::string& name, int pointSize, bool bold) = 0;
    // Width of a text in the current font; height is the font's full cell height.
    virtual int TextWidth(const std::string& text) = 0;
    virtual int TextHeight(const std::string& text) = 0;
    // How far right of its start a text's marks reach when drawn: its width
    // less the blank its last character leaves. The width, where the device
    // cannot tell.
    virtual int InkWidth(const std::string& text) { return TextWidth(text); }
    // Draws a text with the top-left corner of its cell at (x, y).
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    // Fills rect with white, then draws the text as TextOut does, clipped to rect.
    virtual void TextRect(const Rect& rect, int x, int y, const std::string& text) = 0;
    // A one-pixel black line from the pen to (x, y), which becomes the pen; the end point is not drawn.
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
};

class ReportDevice : public ReportCanvas {
public:
    // The job's document name in the print queue, copies and orientation.
    virtual void SetJob(const std::string& title, int copies, bool portrait) = 0;
    // Printable area and its offset within the paper, in device pixels.
    virtual int PageWidth() = 0;
    virtual int PageHeight() = 0;
    virtual int PhysicalOffsetX() = 0;
    virtual int PhysicalOffsetY() = 0;
    // Starts the document and its first page (page number 1).
    virtual void BeginDoc() = 0;
    // Ends the page and starts the next.
    virtual void NewPage() = 0;
    virtual int PageNumber() = 0;
    // Ends the last page and hands the document to the printer.
    virtual void EndDoc() = 0;
    // Drops a begun document: nothing of it is printed.
    virtual void Abort() = 0;
};

}  // namespace brellix::report
