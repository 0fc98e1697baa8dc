#pragma once
// Damages a real file's first page by writing its IFD again, changed, at the
// end of the file: entries set, retyped or removed, their values appended
// after the new IFD, the header pointed at it. The image data and every
// other byte stay where the writer put them. Classic TIFF, either byte order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tiff/facts/read/ByteOrder.h"
#include "tiff/facts/read/FieldType.h"
#include "tools/TiffBuilder.h"

namespace brellix::testing {

class IfdRewrite {
public:
    explicit IfdRewrite(std::vector<uint8_t> file) : file_(std::move(file)) {
        EXPECT_TRUE(file_.size() >= 8 && (file_[0] == 'I' || file_[0] == 'M') && Read16(file_.data() + 2, Big()) == 42)
            << "not a classic TIFF file";
        const uint32_t ifd = Read32(file_.data() + 4, Big());
        const uint16_t n = Read16(file_.data() + ifd, Big());
        for (uint16_t k = 0; k < n; ++k) {
            const uint8_t* e = file_.data() + ifd + 2 + 12 * k;
            Field f{Read16(e, Big()), Read16(e + 2, Big()), Read32(e + 4, Big()), {}};
            const uint64_t bytes = uint64_t{FieldTypeSize(f.type)} * f.count;
            const uint8_t* at = bytes <= 4 ? e + 8 : file_.data() + Read32(e + 8, Big());
            f.value.assign(at, at + bytes);
            fields_.push_back(std::move(f));
        }
        next_ = Read32(file_.data() + ifd + 2 + 12 * n, Big());
    }

    bool Big() const { return file_[0] == 'M'; }

    // The entry of `tag` with these values, in the file's byte order.
    IfdRewrite& Set(uint16_t tag, uint16_t type, uint32_t count, std::vector<uint8_t> value) {
        Remove(tag);
        const auto at = std::find_if(fields_.begin(), fields_.end(), [tag](const Field& f) { return f.tag > tag; });
        fields_.insert(at, Field{tag, type, count, std::move(value)});
        return *this;
    }
    IfdRewrite& Shorts(uint16_t tag, std::vector<uint32_t> values, uint16_t type = kTypeShort) {
        return Set(tag, type, static_cast<uint32_t>(values.size()), Numbers(values, 2));
    }
    IfdRewrite& Longs(uint16_t tag, std::vector<uint32_t> values, uint16_t type = kTypeLong) {
        return Set(tag, type, static_cast<uint32_t>(values.size()), Numbers(values, 4));
    }
    IfdRewrite& Rationals(uint16_t tag, std::vector<uint32_t> halves) {
        return Set(tag, kTypeRational, static_cast<uint32_t>(halves.size() / 2), Numbers(halves, 4));
    }
    IfdRewrite& Text(uint16_t tag, const std::string& text) {
        return Set(tag, kTypeAscii, static_cast<uint32_t>(text.size() + 1),
                   std::vector<uint8_t>(text.c_str(), text.c_str() + text.size() + 1));
    }
    // The entry keeps its count and bytes but says another type.
    IfdRewrite& Retype(uint16_t tag, uint16_t type) {
        if (Field* f = Find(tag)) f->type = type;
        else ADD_FAILURE() << "no tag " << tag;
        return *this;
    }
    IfdRewrite& Remove(uint16_t tag) {
        std::erase_if(fields_, [tag](const Field& f) { return f.tag == tag; });
        return *this;
    }
    // One value of a SHORT or LONG entry.
    IfdRewrite& SetValue(uint16_t tag, std::size_t index, uint32_t value) {
        Field* f = Find(tag);
        if (!f) {
            ADD_FAILURE() << "no tag " << tag;
            return *this;
        }
        const std::size_t size = f->type == kTypeShort ? 2 : 4;
        std::vector<uint8_t> one = Numbers({value}, size);
        std::copy(one.begin(), one.end(), f->value.begin() + static_cast<std::ptrdiff_t>(index * size));
        return *this;
    }
    // Values of a SHORT or LONG entry as they now stand.
    std::vector<uint32_t> Values(uint16_t tag) const {
        std::vector<uint32_t> values;
        for (const Field& f : fields_) {
            if (f.tag != tag) continue;
            const std::size_t size = f.type == kTypeShort ? 2 : 4;
            for (std::size_t at = 0; at + size <= f.value.size(); at += size)
                values.push_back(size == 2 ? Read16(f.value.data() + at, Big()) : Read32(f.value.data() + at, Big()));
        }
        return values;
    }

    // The file with the first page's IFD written anew at its end.
    std::vector<uint8_t> Build() {
        std::vector<uint8_t> out = file_;
        if (out.size() % 2) out.push_back(0);
        ifd_ = static_cast<uint32_t>(out.size());
        valueAt_.clear();
        const uint32_t values = ifd_ + 2 + 12 * static_cast<uint32_t>(fields_.size()) + 4;
        std::vector<uint8_t> table, data;
        build::Store16(table, 0, static_cast<uint32_t>(fields_.size()), Big());
        for (const Field& f : fields_) {
            const std::size_t at = table.size();
            table.resize(at + 12);
            build::Store16(table, at, f.tag, Big());
            build::Store16(table, at + 2, f.type, Big());
            build::Store32(table, at + 4, f.count, Big());
            if (f.value.size() <= 4) {
                std::copy(f.value.begin(), f.value.end(), table.begin() + static_cast<std::ptrdiff_t>(at + 8));
                valueAt_.push_back(ifd_ + static_cast<uint32_t>(at) + 8);
            } else {
                valueAt_.push_back(values + static_cast<uint32_t>(data.size()));
                build::Store32(table, at + 8, values + static_cast<uint32_t>(data.size()), Big());
                data.insert(data.end(), f.value.begin(), f.value.end());
                if (data.size() % 2) data.push_back(0);
            }
        }
        const std::size_t nextAt = table.size();
        table.resize(nextAt + 4);
        build::Store32(table, nextAt, next_, Big());
        out.insert(out.end(), table.begin(), table.end());
        out.insert(out.end(), data.begin(), data.end());
        build::Store32(out, 4, ifd_, Big());
        return out;
    }
    // After Build: where the new IFD begins, and where the entry of `tag` does.
    uint32_t Ifd() const { return ifd_; }
    uint32_t EntryOf(uint16_t tag) const {
        for (std::size_t k = 0; k < fields_.size(); ++k)
            if (fields_[k].tag == tag) return ifd_ + 2 + 12 * static_cast<uint32_t>(k);
        ADD_FAILURE() << "no tag " << tag;
        return 0;
    }
    // After Build: where value `index` of the entry of `tag` lies.
    uint32_t ValueOf(uint16_t tag, std::size_t index) const {
        for (std::size_t k = 0; k < fields_.size(); ++k)
            if (fields_[k].tag == tag)
                return valueAt_[k] + static_cast<uint32_t>(index * FieldTypeSize(fields_[k].type));
        ADD_FAILURE() << "no tag " << tag;
        return 0;
    }

private:
    struct Field {
        uint16_t tag, type;
        uint32_t count;
        std::vector<uint8_t> value;
    };
    Field* Find(uint16_t tag) {
        for (Field& f : fields_)
            if (f.tag == tag) return &f;
        return nullptr;
    }
    std::vector<uint8_t> Numbers(const std::vector<uint32_t>& values, std::size_t size) const {
        std::vector<uint8_t> bytes(values.size() * size);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (size == 2) build::Store16(bytes, i * 2, values[i], Big());
            else build::Store32(bytes, i * 4, values[i], Big());
        }
        return bytes;
    }

    std::vector<uint8_t> file_;
    std::vector<Field> fields_;
    uint32_t next_ = 0;
    uint32_t ifd_ = 0;
    std::vector<uint32_t> valueAt_;  // after Build: each field's first value
};

}  // namespace brellix::testing
