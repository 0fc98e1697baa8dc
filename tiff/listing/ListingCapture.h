#pragma once
// A ListingView that keeps everything shown on it: the rows, the status
// panels, the page buttons and the messages. The command-line lister reads
// pages off it; the tests check what the document showed.

#include <array>
#include <string>
#include <vector>

#include "tiff/listing/ListingView.h"

namespace brellix {

struct ButtonState {
    bool enabled = false;
    int imageIndex = 0;
    bool operator==(const ButtonState&) const = default;
};

class ListingCapture : public ListingView {
public:
    // Starts as the window starts: the panels' first texts, both page buttons greyed.
    ListingCapture();

    bool HexMode() const override { return hexMode; }
    void BeginRows(const ListingFacts& listingFacts) override {
        pending.clear();
        facts = listingFacts;
    }
    void AddRow(const ListingRow& row) override { pending.push_back(row); }
    void EndRows() override {
        rows = std::move(pending);
        pending.clear();
        ++listings;
    }
    void SetStatusText(int panel, const std::string& text) override { status.at(static_cast<std::size_t>(panel)) = text; }
    void SetPageButton(PageButton button, bool enabled, int imageIndex) override {
        (button == PageButton::Next ? next : previous) = ButtonState{enabled, imageIndex};
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    char DecimalSeparator() const override { return decimalSeparator; }

    bool hexMode = false;
    char decimalSeparator = '.';
    std::vector<ListingRow> rows;
    ListingFacts facts;  // of the last listing
    int listings = 0;  // how many times the rows were replaced
    std::array<std::string, 3> status;
    ButtonState previous;
    ButtonState next;
    std::vector<std::string> messages;

private:
    std::vector<ListingRow> pending;
};

}  // namespace brellix
