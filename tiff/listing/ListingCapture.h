#pragma once
// A ListingView that keeps everything shown on it: the rows, the status
// texts and the page buttons. The command-line lister reads pages off it;
// the tests check what the document showed.

#include <array>
#include <string>
#include <vector>

#include "tiff/listing/ListingView.h"

namespace brellix {


class ListingCapture : public ListingView {
public:
    // Starts as the window starts: the first status texts, both page buttons disabled.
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
    void SetStatusText(StatusText which, const std::string& text) override {
        status.at(static_cast<std::size_t>(which)) = text;
    }
    void SetPageButton(PageButton button, bool enabled) override { (button == PageButton::Next ? next : previous) = enabled; }
    char DecimalSeparator() const override { return decimalSeparator; }

    bool hexMode = false;
    char decimalSeparator = '.';
    std::vector<ListingRow> rows;
    ListingFacts facts;  // of the last listing
    int listings = 0;  // how many times the rows were replaced
    std::array<std::string, kStatusTextCount> status;
    bool previous = false;  // the page buttons are enabled
    bool next = false;

private:
    std::vector<ListingRow> pending;
};

}  // namespace brellix
