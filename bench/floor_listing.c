/* The least a program must do to print brellix-dump's table of a file's
 * pages: map the file, walk its chain of IFDs, measure each page's columns,
 * and write every row into one buffer that goes out in one write.
 *
 *   floor-listing [--all | --page N] FILE
 *
 * It shares no code with the lister; its tag and type names come from a
 * table generated from the lister's (floor_tables.h). It knows what the
 * benchmark's pages need: decimal positions, ASCII, RATIONAL and number
 * values, classic TIFF and BigTIFF in either byte order. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "floor_tables.h"

enum { COLUMNS = 8, MAX_ALIGNED = 48, MAX_CELL = 64 * 1024, MAX_PAGES = 10000000 };

static const char *const captions[COLUMNS] = {"Nr", "Tag Pos", "Tag nr", "Taginfo", "Value", "Type", "Length", "Value Pos"};
static const int right_aligned[COLUMNS] = {0, 1, 1, 0, 0, 0, 1, 1};

static const uint8_t *file;
static uint64_t file_size;
static int big_endian, big_tiff;
static uint8_t label_index[65536];  /* place in floor_labels plus one, or 0 */
static const char *label_texts[256];
static int label_lengths[256];

static char *out, *out_end, *out_cap;

static void reserve(size_t n) {
    if ((size_t)(out_cap - out_end) >= n) return;
    size_t used = (size_t)(out_end - out), cap = (size_t)(out_cap - out) * 2 + n + (1 << 20);
    out = realloc(out, cap);
    if (!out) exit(3);
    out_end = out + used;
    out_cap = out + cap;
}

static uint64_t get(uint64_t at, int bytes) {
    const uint8_t *p = file + at;
    uint64_t v;
    if (bytes == 2) {
        uint16_t x;
        memcpy(&x, p, 2);
        v = big_endian ? __builtin_bswap16(x) : x;
    } else if (bytes == 4) {
        uint32_t x;
        memcpy(&x, p, 4);
        v = big_endian ? __builtin_bswap32(x) : x;
    } else {
        memcpy(&v, p, 8);
        if (big_endian) v = __builtin_bswap64(v);
    }
    return v;
}

static int decimal_width(uint64_t v) {
    int n = 1;
    while (v >= 10000) v /= 10000, n += 4;
    return n + (v >= 10) + (v >= 100) + (v >= 1000);
}

static const char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

/* The digits of v, two at a time from the right. */
static char *put_decimal_of_width(char *p, uint64_t v, int width) {
    char *end = p + width, *q = end;
    while (v >= 100) {
        q -= 2;
        memcpy(q, digit_pairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (v >= 10) memcpy(q - 2, digit_pairs + 2 * v, 2);
    else q[-1] = (char)('0' + v);
    return end;
}

static char *put_decimal(char *p, uint64_t v) { return put_decimal_of_width(p, v, decimal_width(v)); }

static int signed_width(uint32_t bits) { return (int32_t)bits < 0 ? 1 + decimal_width(0u - bits) : decimal_width(bits); }
static char *put_signed(char *p, uint32_t bits) {
    if ((int32_t)bits < 0) {
        *p++ = '-';
        bits = 0u - bits;
    }
    return put_decimal(p, bits);
}

/* The text of a cell as shown: control codes as \xNN, Latin-1 in UTF-8. */
static int text_width(const uint8_t *s, size_t n) {
    int w = (int)n;
    for (size_t i = 0; i < n; ++i)
        if (s[i] < 0x20 || (s[i] >= 0x7F && s[i] <= 0x9F)) w += 3;
    return w;
}
static char *put_text(char *p, const uint8_t *s, size_t n) {
    static const char hex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < n; ++i) {
        const uint8_t c = s[i];
        if (c >= 0x20 && c < 0x7F) *p++ = (char)c;
        else if (c < 0x20 || c <= 0x9F) *p++ = '\\', *p++ = 'x', *p++ = hex[c >> 4], *p++ = hex[c & 15];
        else *p++ = (char)(0xC0 | (c >> 6)), *p++ = (char)(0x80 | (c & 0x3F));
    }
    return p;
}

static const char *type_name(uint16_t type) {
    if (type < FLOOR_TYPE_NAMES) return big_tiff ? floor_big_type_names[type] : floor_type_names[type];
    return floor_other_type_name;
}

static uint32_t value_size(uint16_t type) {
    switch (type) {
        case 1: case 2: case 6: case 7: return 1;
        case 3: case 8: return 2;
        case 5: case 10: case 12: return 8;
        case 16: case 17: case 18: return big_tiff ? 8 : 4;
        default: return 4;
    }
}

/* One entry's cells. */
struct row {
    uint64_t number, position, count, value_position, number_value;
    uint16_t tag, type;
    uint64_t field_number;   /* the number the value field stands for */
    uint64_t field_at;
    const uint8_t *text;     /* an ASCII value, or NULL */
    size_t text_length;
    int fits, cut, empty_value, narrow, ends_after_value;
};

static void read_row(uint64_t position, uint64_t number, struct row *r) {
    const int field_size = big_tiff ? 8 : 4;
    const uint64_t field_at = position + 4 + (uint64_t)field_size;
    memset(r, 0, sizeof *r);
    r->number = number;
    r->position = position;
    r->tag = (uint16_t)get(position, 2);
    r->type = (uint16_t)get(position + 2, 2);
    r->count = get(position + 4, field_size);
    const uint64_t offset = get(field_at, field_size);
    const uint32_t size = value_size(r->type);
    const int fits = r->count <= (uint64_t)field_size / size;
    r->fits = fits;
    r->field_at = field_at;
    r->value_position = fits ? field_at : offset;
    /* Inside the entry, each value read in the file's order and composed as
     * a little-endian reading of the field would compose it. */
    r->field_number = offset;
    if (fits && r->count > 0 && big_endian) {
        uint8_t f[8];
        memcpy(f, file + field_at, (size_t)field_size);
        const uint64_t values = r->count;
        for (uint64_t v = 0; size > 1 && v < values; ++v)
            for (uint32_t i = 0; i < size / 2; ++i) {
                const uint8_t t = f[v * size + i];
                f[v * size + i] = f[v * size + size - 1 - i];
                f[v * size + size - 1 - i] = t;
            }
        r->field_number = 0;
        for (int k = 0; k < field_size; ++k) r->field_number |= (uint64_t)f[k] << (8 * k);
    }
    if (r->type == 2) {
        const uint64_t length = r->count ? r->count - 1 : 0;
        if (fits) {
            r->text = file + field_at;
            r->text_length = (size_t)length;
        } else if (length && offset <= file_size && length <= file_size - offset) {
            r->text = file + offset;
            r->text_length = (size_t)(length < MAX_CELL ? length : MAX_CELL);
            r->cut = r->text_length < length;
        } else {
            r->empty_value = 1;
        }
    } else if (r->type == 5) {
        const int inside = fits && r->count > 0;
        if (!inside) r->value_position = offset;
        const uint64_t at = inside ? field_at : offset;
        if (!inside && (offset > file_size || file_size - offset < 8)) {
            r->empty_value = 1;
        } else {
            const uint64_t n = get(at, 4), d = get(at + 4, 4);
            uint64_t q = d ? n / d : 0;
            if (d) {
                const uint64_t rest = n % d;
                if (2 * rest > d || (2 * rest == d && q % 2)) ++q;
            }
            r->number_value = q;
        }
        if ((r->tag == 282 || r->tag == 283) && (r->empty_value || r->number_value > INT32_MAX)) r->ends_after_value = 1;
    } else {
        r->number_value = r->field_number;
        r->narrow = !big_tiff || (fits && r->count > 0 && r->count * size <= 4);
    }
}

static int value_width(const struct row *r) {
    if (r->text) return text_width(r->text, r->text_length) + r->cut;
    if (r->empty_value || r->type == 2) return 0;
    if (r->type == 5 || !r->narrow) return decimal_width(r->number_value);
    return signed_width((uint32_t)r->number_value);
}

static void widen(int *widths, int c, int w) {
    if (w <= MAX_ALIGNED && w > widths[c]) widths[c] = w;
}

static void measure_row(const struct row *r, int *widths) {
    widen(widths, 0, decimal_width(r->number));
    widen(widths, 1, decimal_width(r->position));
    widen(widths, 2, decimal_width(r->tag));
    widen(widths, 3, label_lengths[label_index[r->tag]]);
    widen(widths, 4, value_width(r));
    if (r->ends_after_value) return;
    widen(widths, 5, (int)strlen(type_name(r->type)));
    widen(widths, 6, big_tiff ? decimal_width(r->count) : signed_width((uint32_t)r->count));
    widen(widths, 7, decimal_width(r->value_position));
}

/* A line of text cells, padded to the widths and without trailing spaces. */
static void put_cells(const char *const *cells, int n, const int *widths) {
    size_t room = 0;
    for (int c = 0; c < COLUMNS; ++c) room += (size_t)widths[c] + 2 + (c < n ? strlen(cells[c]) : 0);
    reserve(room + 1);
    char *p = out_end;
    for (int c = 0; c < COLUMNS; ++c) {
        const char *text = c < n ? cells[c] : "";
        const int len = (int)strlen(text), pad = widths[c] > len ? widths[c] - len : 0;
        if (c) *p++ = ' ', *p++ = ' ';
        if (right_aligned[c]) memset(p, ' ', (size_t)pad), p += pad;
        memcpy(p, text, (size_t)len), p += len;
        if (!right_aligned[c]) memset(p, ' ', (size_t)pad), p += pad;
    }
    while (p > out_end && p[-1] == ' ') --p;
    *p++ = '\n';
    out_end = p;
}

static char *pad_to(char *p, char *start, int width) {
    const int pad = width - (int)(p - start);
    if (pad > 0) memset(p, ' ', (size_t)pad), p += pad;
    return p;
}

static char *put_right(char *p, uint64_t v, int w, int width) {
    if (width > w) memset(p, ' ', (size_t)(width - w)), p += width - w;
    return put_decimal_of_width(p, v, w);
}

static char *put_signed_right(char *p, uint32_t bits, int width) {
    const int w = signed_width(bits);
    if (width > w) memset(p, ' ', (size_t)(width - w)), p += width - w;
    return put_signed(p, bits);
}

static void put_row(const struct row *r, const int *widths) {
    reserve(4 * r->text_length + 256 + 2 * COLUMNS + (size_t)(widths[0] + widths[1] + widths[2] + widths[3] + widths[4] +
                                                             widths[5] + widths[6] + widths[7]));
    char *p = out_end, *start = p;
    p = pad_to(put_decimal(p, r->number), start, widths[0]);
    *p++ = ' ', *p++ = ' ';
    p = put_right(p, r->position, decimal_width(r->position), widths[1]);
    *p++ = ' ', *p++ = ' ';
    p = put_right(p, r->tag, decimal_width(r->tag), widths[2]);
    *p++ = ' ', *p++ = ' ';
    const int label = label_index[r->tag];
    start = p;
    memcpy(p, label_texts[label], (size_t)label_lengths[label]);
    p = pad_to(p + label_lengths[label], start, widths[3]);
    *p++ = ' ', *p++ = ' ';
    start = p;
    if (r->text) {
        p = put_text(p, r->text, r->text_length);
        if (r->cut) memcpy(p, "\xE2\x80\xA6", 3), p += 3;
        p = pad_to(p, start, widths[4] + (int)(p - start) - value_width(r));
    } else if (!r->empty_value && r->type != 2) {
        p = (r->type == 5 || !r->narrow) ? put_decimal(p, r->number_value) : put_signed(p, (uint32_t)r->number_value);
        p = pad_to(p, start, widths[4]);
    } else {
        p = pad_to(p, start, widths[4]);
    }
    if (!r->ends_after_value) {
        *p++ = ' ', *p++ = ' ';
        start = p;
        p = pad_to(stpcpy(p, type_name(r->type)), start, widths[5]);
        *p++ = ' ', *p++ = ' ';
        if (big_tiff) p = put_right(p, r->count, decimal_width(r->count), widths[6]);
        else p = put_signed_right(p, (uint32_t)r->count, widths[6]);
        *p++ = ' ', *p++ = ' ';
        p = put_right(p, r->value_position, decimal_width(r->value_position), widths[7]);
    } else {
        /* The columns after the value are empty and padded, then trimmed with the line. */
        for (int c = 5; c < COLUMNS; ++c) {
            *p++ = ' ', *p++ = ' ';
            memset(p, ' ', (size_t)widths[c]), p += widths[c];
        }
    }
    while (p > out_end && p[-1] == ' ') --p;
    *p++ = '\n';
    out_end = p;
}

/* The status figure of a size: size / resolution in millimetres, "%8.2f". */
static void put_millimetres(char *buf, size_t n, int32_t size, int32_t resolution, int unit) {
    const long double mm = (long double)size / (long double)resolution * (unit == 3 ? 10.0L : 25.4L);
    snprintf(buf, n, "%8.2Lf mm", mm);
}

static const char *short_path(const char *path) {
    size_t chars = 0;
    for (const char *p = path; *p; ++p) chars += ((unsigned char)*p & 0xC0) != 0x80;
    if (chars <= 30) return path;
    static char cut[4096];
    const char *p = path + strlen(path);
    for (size_t seen = 0; seen < 31; ) {
        --p;
        seen += ((unsigned char)*p & 0xC0) != 0x80;
    }
    snprintf(cut, sizeof cut, "...%s", p);
    return cut;
}

static void list_page(const char *path, uint64_t ifd, int page, int pages, const char *chain_suffix, int first) {
    const int count_size = big_tiff ? 8 : 2, entry_size = big_tiff ? 20 : 12;
    uint64_t declared = 0, available = 0;
    const int count_read = ifd + (uint64_t)count_size <= file_size;
    if (count_read) {
        declared = get(ifd, count_size);
        const uint64_t first_entry = ifd + (uint64_t)count_size;
        const uint64_t in_file = first_entry <= file_size ? (file_size - first_entry) / (uint64_t)entry_size : 0;
        available = declared < in_file ? declared : in_file;
        if (available > (1u << 20)) available = 1u << 20;
    }
    const int complete = count_read && available == declared;

    char pages_text[24], page_text[24], status1[64], status2[160];
    snprintf(pages_text, sizeof pages_text, "%d", pages);
    snprintf(page_text, sizeof page_text, "%d", page);
    snprintf(status1, sizeof status1, "Page %d of %d%s", page, pages, chain_suffix);
    const char *order = big_endian ? floor_big_endian_text : floor_little_endian_text;
    char order_text[96];
    snprintf(order_text, sizeof order_text, "%s%s", order, big_tiff ? ", BigTIFF" : "");
    const char *summary[4][2] = {{"Filename", path}, {"Total Pages", pages_text}, {"Current Page", page_text},
                                 {"Byte order Header", order_text}};
    const char *trailer[2] = {floor_version_text, floor_credit_text};

    int widths[COLUMNS];
    for (int c = 0; c < COLUMNS; ++c) widths[c] = (int)strlen(captions[c]);
    for (int k = 0; k < 4; ++k) {
        widen(widths, 3, (int)strlen(summary[k][0]));
        widen(widths, 4, (int)strlen(summary[k][1]));
    }
    if (complete) widen(widths, 3, (int)strlen(trailer[0])), widen(widths, 4, (int)strlen(trailer[1]));

    struct row r;
    int32_t width = 0, length = 0, xres = 0, yres = 0, unit = 0;
    for (uint64_t k = 0; k < available; ++k) {
        const uint64_t at = ifd + (uint64_t)count_size + k * (uint64_t)entry_size;
        read_row(at, k + 1, &r);
        measure_row(&r, widths);
        /* The status figures: the last entry of each tag wins. */
        if (r.tag == 256) width = (int32_t)r.field_number;
        else if (r.tag == 257) length = (int32_t)r.field_number;
        else if ((r.tag == 282 || r.tag == 283) && r.type == 5 && !r.empty_value && r.number_value <= INT32_MAX)
            *(r.tag == 282 ? &xres : &yres) = (int32_t)r.number_value;
        else if (r.tag == 296)
            unit = r.fits && r.count > 0 ? (int32_t)get(r.field_at, (int)value_size(r.type)) : 0;
    }
    if (complete) {
        char w[48] = "", l[48] = "";
        if (xres) put_millimetres(w, sizeof w - 1, width, xres, unit), strcat(w, ";");
        if (yres) put_millimetres(l, sizeof l, length, yres, unit);
        snprintf(status2, sizeof status2, "Image width: %s  Image length: %s", w, l);
    } else {
        snprintf(status2, sizeof status2, "Page cut short: %llu of %llu entries in the file", (unsigned long long)available,
                 (unsigned long long)declared);
    }

    if (!first) reserve(1), *out_end++ = '\n';
    put_cells(captions, COLUMNS, widths);
    char rules[COLUMNS][MAX_ALIGNED + 16];
    const char *rule_cells[COLUMNS];
    for (int c = 0; c < COLUMNS; ++c) {
        memset(rules[c], '-', (size_t)widths[c]);
        rules[c][widths[c]] = 0;
        rule_cells[c] = rules[c];
    }
    put_cells(rule_cells, COLUMNS, widths);
    for (int k = 0; k < 4; ++k) {
        const char *cells[5] = {"", "", "", summary[k][0], summary[k][1]};
        put_cells(cells, 5, widths);
    }
    put_cells(NULL, 0, widths);
    for (uint64_t k = 0; k < available; ++k) {
        read_row(ifd + (uint64_t)count_size + k * (uint64_t)entry_size, k + 1, &r);
        put_row(&r, widths);
    }
    if (complete) {
        const char *cells[5] = {"", "", "", trailer[0], trailer[1]};
        put_cells(NULL, 0, widths);
        put_cells(cells, 5, widths);
    }
    reserve(strlen(path) + strlen(status1) + strlen(status2) + 64);
    out_end += sprintf(out_end, "\n%s\n%s\n%s\n", short_path(path), status1, status2);
}

int main(int argc, char **argv) {
    int all = 0, page = 1;
    const char *path = NULL;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--all")) all = 1;
        else if (!strcmp(argv[i], "--page") && i + 1 < argc) page = atoi(argv[++i]);
        else path = argv[i];
    }
    if (!path) {
        fprintf(stderr, "usage: floor-listing [--all | --page N] FILE\n");
        return 2;
    }
    const int fd = open(path, O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size < 8) return 1;
    file_size = (uint64_t)st.st_size;
    file = mmap(NULL, file_size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (file == MAP_FAILED) return 1;
    label_texts[0] = floor_unknown_label;
    label_lengths[0] = (int)strlen(floor_unknown_label);
    for (size_t i = 0; i < sizeof floor_labels / sizeof floor_labels[0]; ++i) {
        label_index[floor_labels[i].tag] = (uint8_t)(i + 1);
        label_texts[i + 1] = floor_labels[i].text;
        label_lengths[i + 1] = (int)strlen(floor_labels[i].text);
    }

    if (file[0] != file[1] || (file[0] != 'I' && file[0] != 'M')) return 1;
    big_endian = file[0] == 'M';
    big_tiff = get(2, 2) == 43;
    const int offset_size = big_tiff ? 8 : 4, count_size = big_tiff ? 8 : 2, entry_size = big_tiff ? 20 : 12;
    uint64_t ifd = get(big_tiff ? 8 : 4, offset_size);
    if (ifd == 0 || ifd > file_size) return 1;

    /* The chain: every IFD a page, until a next offset of 0, a loop, the
     * end of the file or the bound. */
    size_t pages = 0, cap = 1024;
    uint64_t *offsets = malloc(cap * sizeof *offsets);
    const char *suffix = "";
    int ascending = 1;
    for (;;) {
        if (pages == MAX_PAGES) {
            suffix = " or more";
            break;
        }
        if (pages == cap) offsets = realloc(offsets, (cap *= 2) * sizeof *offsets);
        offsets[pages++] = ifd;
        if (ifd + (uint64_t)count_size > file_size) break;
        const uint64_t next_field = ifd + (uint64_t)count_size + get(ifd, count_size) * (uint64_t)entry_size;
        if (next_field + (uint64_t)offset_size > file_size) break;
        const uint64_t next = get(next_field, offset_size);
        if (next == 0 || next == next_field || next > file_size) break;
        if (!ascending || next <= ifd) {
            ascending = 0;
            size_t k = 0;
            while (k < pages && offsets[k] != next) ++k;
            if (k < pages) break;
        }
        ifd = next;
    }

    const int first = all ? 1 : page, last = all ? (int)pages : page;
    if (first < 1 || (size_t)last > pages) return 1;
    for (int p = first; p <= last; ++p) list_page(path, offsets[p - 1], p, (int)pages, suffix, p == first);

    for (const char *p = out; p < out_end;) {
        const ssize_t n = write(1, p, (size_t)(out_end - p));
        if (n <= 0) return 1;
        p += n;
    }
    return 0;
}
