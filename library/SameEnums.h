#pragma once
// The public enums hold the core's values in the core's order, so that each
// turns into the other as it is; the asserts keep them so.

#include <type_traits>

#include "brellix/ByteMap.h"
#include "brellix/Check.h"
#include "brellix/File.h"
#include "brellix/Values.h"
#include "tiff/facts/check/Finding.h"
#include "tiff/facts/model/ByteRanges.h"
#include "tiff/facts/model/DirectoryKind.h"
#include "tiff/facts/read/EntryValues.h"
#include "tiff/facts/read/PageChain.h"

namespace brellix::api::detail {

template <typename A, typename B>
constexpr bool Same(A a, B b) {
    return static_cast<int>(a) == static_cast<int>(b);
}

static_assert(Same(RangeKind::Header, brellix::RangeKind::Header) && Same(RangeKind::Ifd, brellix::RangeKind::Ifd) &&
              Same(RangeKind::Value, brellix::RangeKind::Value) && Same(RangeKind::Strip, brellix::RangeKind::Strip) &&
              Same(RangeKind::Tile, brellix::RangeKind::Tile) && Same(RangeKind::Unused, brellix::RangeKind::Unused) &&
              Same(RangeKind::Jpeg, brellix::RangeKind::Jpeg));
static_assert(Same(DirectoryKind::Page, brellix::DirectoryKind::Page) &&
              Same(DirectoryKind::SubIfd, brellix::DirectoryKind::SubIfd) &&
              Same(DirectoryKind::Exif, brellix::DirectoryKind::Exif) &&
              Same(DirectoryKind::Gps, brellix::DirectoryKind::Gps) &&
              Same(DirectoryKind::Interop, brellix::DirectoryKind::Interop) &&
              Same(DirectoryKind::Other, brellix::DirectoryKind::Other));
static_assert(Same(Format::Tiff, brellix::TiffFormat::Classic) && Same(Format::BigTiff, brellix::TiffFormat::Big));
static_assert(Same(ChainEnd::End, brellix::ChainEnd::End) && Same(ChainEnd::Loop, brellix::ChainEnd::Loop) &&
              Same(ChainEnd::Limit, brellix::ChainEnd::Limit) && Same(ChainEnd::Outside, brellix::ChainEnd::Outside) &&
              Same(ChainEnd::Unreadable, brellix::ChainEnd::Unreadable));
static_assert(Same(Severity::Error, brellix::Severity::Error) && Same(Severity::Warning, brellix::Severity::Warning) &&
              Same(Severity::Info, brellix::Severity::Info));
static_assert(Same(ValueKind::Unsigned, brellix::ValueKind::Unsigned) &&
              Same(ValueKind::Signed, brellix::ValueKind::Signed) &&
              Same(ValueKind::Rational, brellix::ValueKind::Rational) &&
              Same(ValueKind::SignedRational, brellix::ValueKind::SignedRational) &&
              Same(ValueKind::Real, brellix::ValueKind::Real) && Same(ValueKind::Text, brellix::ValueKind::Text) &&
              Same(ValueKind::None, brellix::ValueKind::None));

// The same value as the other enum.
template <typename To, typename From>
constexpr To As(From value) {
    static_assert(std::is_enum_v<To> && std::is_enum_v<From>);
    return static_cast<To>(value);
}

}  // namespace brellix::api::detail
