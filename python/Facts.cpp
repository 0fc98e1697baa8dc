// File, Directory, DirectoryPointer, Reach and Entry: read-only objects whose
// attributes are the JSON's keys.
#include <pybind11/operators.h>
#include <pybind11/stl.h>

#include "python/Binding.h"

namespace brellix::python {
namespace {

// The JSON's subIfds of a directory: each directory it lists, or the pointer that does not list one.
py::list SubIfds(const api::Directory& d) {
    py::list out;
    for (const api::DirectoryPointer& p : d.pointers()) {
        const std::optional<api::Directory> target = p.target();
        if (p.error().empty() && target) out.append(py::cast(*target));  // listed here
        else out.append(py::cast(p));
    }
    return out;
}

// A field of the last step here, or None for a page.
template <typename Field>
py::object StepOf(const api::Directory& d, Field api::Step::*field) {
    const std::optional<api::Step> step = d.step();
    return step ? py::object(py::int_((*step).*field)) : py::none();
}

py::dict StepDict(const api::Step& s) {
    py::dict step;
    step["entryPosition"] = s.entryPosition;
    step["tag"] = s.tag;
    step["index"] = s.index;
    step["offset"] = s.offset;
    step["kind"] = api::name(s.kind);
    step["chain"] = s.chain;
    return step;
}

std::string FileRepr(const api::File& f) {
    return "<brellix.File " + py::repr(PathName(f.file())).cast<std::string>() + ": " + api::name(f.format()) + ", " +
           std::to_string(f.pageCount()) + (f.pageCount() == 1 ? " page>" : " pages>");
}

std::string DirectoryRepr(const api::Directory& d) {
    return std::string("<brellix.Directory ") + api::name(d.kind()) + " at " + std::to_string(d.offset()) + " of page " +
           std::to_string(d.page()) + ", " + std::to_string(d.entryCount()) + " entries>";
}

std::string EntryRepr(const api::Entry& e) {
    return "<brellix.Entry " + std::to_string(e.number()) + " at " + std::to_string(e.position()) + ": tag " +
           std::to_string(e.tag()) + " " + std::string(e.name().value_or("(unnamed)")) + ">";
}

constexpr const char* kEntryDoc =
    "One entry of a directory, read-only. Its fields, read with its directory: number (from 1), position (where\n"
    "its 12 bytes, 20 in BigTIFF, begin), tag, name (in its directory's kind; None for a number no table holds),\n"
    "type (the field type code), typeName (\"SHORT\"; None for a code no standard names), count and\n"
    "valuePosition (inside the entry when the values fit, otherwise the offset it holds). Read from the file\n"
    "when asked for: values, text, error, truncated and bytes.";

[[noreturn]] void ReadOnly(py::handle name) {
    throw py::attribute_error("brellix.Entry is read-only: " + py::str(name).cast<std::string>() + " cannot be set");
}

// An entry's fields, kept with its Python object, where attribute reads find them at once.
py::object EntryObject(const api::Entry& e) {
    static PyObject* const keys[] = {PyUnicode_InternFromString("number"),  PyUnicode_InternFromString("position"),
                                     PyUnicode_InternFromString("tag"),     PyUnicode_InternFromString("name"),
                                     PyUnicode_InternFromString("type"),    PyUnicode_InternFromString("typeName"),
                                     PyUnicode_InternFromString("count"),   PyUnicode_InternFromString("valuePosition")};
    const auto text = [](const std::optional<std::string_view>& t) { return t ? py::object(py::str(*t)) : py::none(); };
    const py::object fields[] = {py::int_(e.number()), py::int_(e.position()), py::int_(e.tag()), text(e.name()),
                                 py::int_(e.type()),   text(e.typeName()),    py::int_(e.count()),
                                 py::int_(e.valuePosition())};
    py::object entry = py::cast(e);
    const py::object dict = py::reinterpret_steal<py::object>(PyObject_GenericGetDict(entry.ptr(), nullptr));
    if (!dict) throw py::error_already_set();
    for (std::size_t k = 0; k < std::size(keys); ++k)
        if (PyDict_SetItem(dict.ptr(), keys[k], fields[k].ptr()) != 0) throw py::error_already_set();
    return entry;
}

py::list EntriesOf(const api::Directory& d) {
    const std::vector<api::Entry> entries = d.entries();
    py::list out(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) out[i] = EntryObject(entries[i]);
    return out;
}

}  // namespace

void AddFacts(py::module_& m) {
    py::class_<api::Reach>(m, "Reach", py::module_local(), "Another pointer that reaches a directory listed elsewhere.")
        .def_property_readonly("ifd", [](const api::Reach& r) { return r.ifd; }, "The offset of the directory holding it.")
        .def_property_readonly("position", [](const api::Reach& r) { return r.position; },
                               "Where its entry, or next-IFD field, begins.")
        .def_property_readonly("by", [](const api::Reach& r) { return api::name(r.by); }, "\"pointer\" or \"next\".")
        .def("__repr__", [](const api::Reach& r) {
            return "<brellix.Reach " + std::string(api::name(r.by)) + " at " + std::to_string(r.position) + " in the IFD at " +
                   std::to_string(r.ifd) + ">";
        });

    py::class_<api::Entry>(m, "Entry", py::module_local(), py::dynamic_attr(), kEntryDoc)
        .def("__setattr__", [](py::handle, py::handle name, py::handle) { ReadOnly(name); })
        .def("__delattr__", [](py::handle, py::handle name) { ReadOnly(name); })
        .def_property_readonly(
            "values", [](const api::Entry& e) { return ValuesOf(e, e.values()); },
            "Every value: a tuple of ints, floats, (numerator, denominator) pairs or the strings of an ASCII value (each\n"
            "byte its Latin-1 character); more than 16 numbers as a read-only NumPy array when NumPy is installed; None\n"
            "when they cannot be decoded (see error).")
        .def_property_readonly(
            "text",
            [](const api::Entry& e) -> py::object {
                const std::optional<std::string> text = e.text();
                return text ? py::object(Utf8(*text)) : py::none();
            },
            "What the values mean where they mean more than their numbers (\"LZW\", \"1/250 = 0.004\"); None otherwise.")
        .def_property_readonly(
            "error",
            [](const api::Entry& e) -> py::object {
                const api::ValueList v = e.values();
                return v.error().empty() ? py::none() : py::object(Utf8(v.error()));
            },
            "Why there are no values (\"outside the file\", \"unknown type\"); None when there are.")
        .def_property_readonly("truncated", [](const api::Entry& e) { return e.values().truncated(); },
                               "More values than the 64 KiB that are decoded.")
        .def_property_readonly(
            "bytes",
            [](const api::Entry& e) {
                const api::ValueList v = e.values();
                return py::bytes(reinterpret_cast<const char*>(v.bytes().data()), v.bytes().size());
            },
            "The values' bytes as the file stores them (at most 64 KiB).")
        .def_property_readonly("directory", &api::Entry::parent, "The directory that holds it.")
        .def(py::self == py::self)
        .def("__hash__", [](const api::Entry& e) { return std::hash<uint64_t>()(e.position()); })
        .def("__repr__", &EntryRepr);

    py::class_<api::DirectoryPointer>(m, "DirectoryPointer", py::module_local(),
                                      "A pointer to a directory that is not listed where it is, and why.")
        .def_property_readonly("tag", [](const api::DirectoryPointer& p) { return p.step().tag; },
                               "The tag of the entry that points there.")
        .def_property_readonly("index", [](const api::DirectoryPointer& p) { return p.step().index; },
                               "Which of its entry's offsets.")
        .def_property_readonly("offset", [](const api::DirectoryPointer& p) { return p.step().offset; },
                               "The offset it points to.")
        .def_property_readonly("kind", [](const api::DirectoryPointer& p) { return api::name(p.step().kind); },
                               "The kind of directory it would list.")
        .def_property_readonly("chain", [](const api::DirectoryPointer& p) { return p.step().chain; },
                               "Next-IFD offsets followed after the one its entry holds.")
        .def_property_readonly("error", [](const api::DirectoryPointer& p) { return std::string(p.error()); },
                               "\"outside the file\", \"loop\", \"limit\" or \"shared\".")
        .def_property_readonly(
            "listedOnPage",
            [](const api::DirectoryPointer& p) -> py::object {
                return p.listedOnPage() ? py::object(py::int_(p.listedOnPage())) : py::none();
            },
            "For a shared directory, the page it is listed under.")
        .def_property_readonly("target", &api::DirectoryPointer::target,
                               "The directory it reaches, listed elsewhere; None beyond the file or past the bound.")
        .def("__repr__", [](const api::DirectoryPointer& p) {
            return "<brellix.DirectoryPointer tag " + std::to_string(p.step().tag) + " to " +
                   std::to_string(p.step().offset) + ": " + std::string(p.error()) + ">";
        });

    py::class_<api::Directory>(m, "Directory", py::module_local(), "A page, or a directory reached from one.")
        .def_property_readonly("page", &api::Directory::page, "The page it is listed under, from 1.")
        .def_property_readonly("offset", &api::Directory::offset, "Where its IFD begins.")
        .def_property_readonly("kind", [](const api::Directory& d) { return api::name(d.kind()); },
                               "\"Page\", \"SubIFD\", \"Exif\", \"GPS\", \"Interop\" or \"IFD\".")
        .def_property_readonly("complete", &api::Directory::complete, "Every entry its count claims lies in the file.")
        .def_property_readonly("entries", &EntriesOf, "Its entries that lie in the file, in file order.")
        .def_property_readonly("subIfds", &SubIfds,
                               "The directories it lists (Directory), and the pointers that list none (DirectoryPointer).")
        .def_property_readonly(
            "tag", [](const api::Directory& d) { return StepOf(d, &api::Step::tag); },
            "The tag of the entry that leads here; None for a page.")
        .def_property_readonly(
            "index", [](const api::Directory& d) { return StepOf(d, &api::Step::index); },
            "Which of that entry's offsets; None for a page.")
        .def_property_readonly(
            "chain", [](const api::Directory& d) { return StepOf(d, &api::Step::chain); },
            "Next-IFD offsets followed after the one the entry holds (0 for the directory it names); None for a page.")
        .def_property_readonly("alsoReached", &api::Directory::alsoReached, "The other pointers that reach it.")
        .def_property_readonly("latitude", [](const api::Directory& d) { return d.gps().latitude; },
                               "A GPS directory's latitude in decimal degrees (south negative); None otherwise.")
        .def_property_readonly("longitude", [](const api::Directory& d) { return d.gps().longitude; },
                               "A GPS directory's longitude in decimal degrees (west negative); None otherwise.")
        .def_property_readonly("altitude", [](const api::Directory& d) { return d.gps().altitude; },
                               "A GPS directory's altitude in metres (below sea level negative); None otherwise.")
        .def_property_readonly("parent", &api::Directory::parent, "The directory whose entry lists it; None for a page.")
        .def_property_readonly(
            "path",
            [](const api::Directory& d) {
                py::list steps;
                for (const api::Step& s : d.path()) steps.append(StepDict(s));
                return steps;
            },
            "The steps from its page: dicts of entryPosition, tag, index, offset, kind and chain.")
        .def_property_readonly("declaredCount", &api::Directory::declaredCount,
                               "What its entry count says; None when the count lies beyond the file.")
        .def_property_readonly("nextOffset", &api::Directory::nextOffset,
                               "Its next-IFD offset; None when that field lies beyond the file.")
        .def(py::self == py::self)
        .def("__hash__", [](const api::Directory& d) { return std::hash<uint64_t>()(d.offset()); })
        .def("__repr__", &DirectoryRepr);

    py::class_<api::File>(m, "File", py::module_local(), "A TIFF or BigTIFF file, read once when it was opened.")
        .def_property_readonly("file", [](const api::File& f) { return PathName(f.file()); },
                               "The path it was opened by; None for bytes.")
        .def_property_readonly("size", &api::File::size, "Its size in bytes, when it was opened.")
        .def_property_readonly("format", [](const api::File& f) { return api::name(f.format()); }, "\"TIFF\" or \"BigTIFF\".")
        .def_property_readonly("byteOrder", [](const api::File& f) { return std::string(f.byteOrder()); },
                               "\"Intel / Little-endian (IBM)\" or \"Motorola / Big-endian (Mac)\".")
        .def_property_readonly("pageCount", &api::File::pageCount, "The pages of its chain of IFDs.")
        .def_property_readonly(
            "pageOffsets",
            [](const api::File& f) {
                py::tuple offsets(f.pageOffsets().size());
                for (std::size_t i = 0; i < f.pageOffsets().size(); ++i) offsets[i] = py::int_(f.pageOffsets()[i]);
                return offsets;
            },
            "The offset of each page's IFD, page 1 first.")
        .def_property_readonly("chainEnd", [](const api::File& f) { return api::name(f.chainEnd()); },
                               "Why the chain of pages ended: \"end\", \"loop\", \"limit\", \"outside\" or \"unreadable\".")
        .def_property_readonly("pages", &api::File::pages, "Its pages, page 1 first.")
        .def_property_readonly("directories", &api::File::directories,
                               "Every directory once: each page, then the directories first reached under it, depth first.")
        .def(
            "check",
            [](py::handle self, py::handle profile, py::handle policy, py::handle severity, bool data) {
                return CheckOf(self, profile, policy, severity, data);
            },
            py::kw_only(), py::arg("profile") = py::none(), py::arg("policy") = py::none(),
            py::arg("severity") = py::none(), py::arg("data") = false, "The structure check of this file: see brellix.check.")
        .def("map", [](py::handle self) { return MapOf(self); }, "The map of this file's bytes.")
        .def("__repr__", &FileRepr);
}

}  // namespace brellix::python
