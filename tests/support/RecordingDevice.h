#pragma once
// A report device that records every call, with text widths the test chooses
// (by default half the font size for each UTF-8 character).

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "report/ReportCanvas.h"

namespace brellix::testing {

class RecordingDevice : public report::ReportDevice {
public:
    struct Font {
        std::string name;
        int size = 0;
        bool bold = false;
    };

    void SetJob(const std::string& title, int copies, bool portrait) override {
        Log("job " + title + " " + std::to_string(copies) + (portrait ? " portrait" : " landscape"));
    }
    int PageWidth() override { return pageWidth; }
    int PageHeight() override { return pageHeight; }
    int PhysicalOffsetX() override { return offsetX; }
    int PhysicalOffsetY() override { return offsetY; }
    void BeginDoc() override {
        page = 1;
        Log("begin");
    }
    void NewPage() override {
        if (failOnNewPage) throw std::runtime_error("the printer went away");
        ++page;
        Log("newpage");
    }
    int PageNumber() override { return page; }
    void EndDoc() override { Log("end"); }
    void Abort() override { Log("abort"); }

    void SetFont(const std::string& name, int size, bool bold) override {
        font = {name, size, bold};
        Log("font " + name + " " + std::to_string(size) + (bold ? " bold" : ""));
    }
    int TextWidth(const std::string& text) override { return widthOf(font, text); }
    int TextHeight(const std::string&) override { return textHeight; }
    void TextOut(int x, int y, const std::string& text) override {
        Log("text " + std::to_string(x) + "," + std::to_string(y) + " " + text);
    }
    void TextRect(const report::Rect& r, int x, int y, const std::string& text) override {
        Log("rect " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
            std::to_string(r.bottom) + " at " + std::to_string(x) + "," + std::to_string(y) + " " + text);
    }
    void MoveTo(int x, int y) override { Log("move " + std::to_string(x) + "," + std::to_string(y)); }
    void LineTo(int x, int y) override { Log("line " + std::to_string(x) + "," + std::to_string(y)); }

    // The calls of one kind ("rect", "line", ...), in order.
    std::vector<std::string> Calls(const std::string& kind) const {
        std::vector<std::string> found;
        for (const std::string& c : calls)
            if (c.rfind(kind + " ", 0) == 0 || c == kind) found.push_back(c);
        return found;
    }

    int pageWidth = 476, pageHeight = 681, offsetX = 10, offsetY = 10;
    int textHeight = 9;
    bool failOnNewPage = false;
    std::function<int(const Font&, const std::string&)> widthOf = [](const Font& f, const std::string& text) {
        return Characters(text) * f.size / 2;
    };
    std::vector<std::string> calls;
    int page = 0;
    Font font;

    static int Characters(const std::string& text) {
        return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    }

private:
    void Log(std::string call) { calls.push_back(std::move(call)); }
};

}  // namespace brellix::testing
