// brellix.map: what every byte of a file is, as read-only objects whose
// attributes are the JSON's keys.
#include <pybind11/stl.h>

#include "python/Binding.h"

namespace brellix::python {
namespace {

bool IsBlock(const api::ByteRange& r) { return r.kind() == api::RangeKind::Strip || r.kind() == api::RangeKind::Tile; }

}  // namespace

api::ByteMap MapOf(py::handle file) {
    if (py::isinstance<api::File>(file)) {
        const api::File& opened = file.cast<const api::File&>();
        py::gil_scoped_release unlocked;
        return opened.map();
    }
    const api::Source source = SourceOf(file);
    py::gil_scoped_release unlocked;
    return api::File::open(source).map();
}

void AddMap(py::module_& m) {
    py::class_<api::ByteRange>(m, "ByteRange", py::module_local(), "A range of the file's bytes and what it holds.")
        .def_property_readonly("start", &api::ByteRange::start, "Its first byte.")
        .def_property_readonly("end", &api::ByteRange::end, "One past its last byte.")
        .def_property_readonly("kind", [](const api::ByteRange& r) { return api::name(r.kind()); },
                               "\"header\", \"ifd\", \"value\", \"strip\", \"tile\", \"jpeg\" or \"unused\".")
        .def_property_readonly("ifd", &api::ByteRange::ifd, "The directory that claims it; None for the header and unused bytes.")
        .def_property_readonly("tag", &api::ByteRange::tag, "Its entry's tag; None where no entry claims it.")
        .def_property_readonly(
            "claims",
            [](const api::ByteRange& r) -> py::object {
                return r.kind() == api::RangeKind::Unused ? py::none() : py::object(py::int_(r.claims()));
            },
            "How many claims each byte has (2 or more where the same bytes are claimed again); None for unused bytes.")
        .def_property_readonly(
            "first", [](const api::ByteRange& r) { return IsBlock(r) ? py::object(py::int_(r.first())) : py::none(); },
            "Strips and tiles: the index of its first block; None for other kinds.")
        .def_property_readonly(
            "blocks", [](const api::ByteRange& r) { return IsBlock(r) ? py::object(py::int_(r.blocks())) : py::none(); },
            "Strips and tiles: how many blocks lying end to end it holds; None for other kinds.")
        .def("__repr__", [](const api::ByteRange& r) {
            return "<brellix.ByteRange " + std::string(api::name(r.kind())) + " " + std::to_string(r.start()) + "-" +
                   std::to_string(r.end()) + ">";
        });

    py::class_<api::ByteMap>(m, "ByteMap", py::module_local(), "The ranges of a file's bytes, sorted by start, covering it exactly.")
        .def_property_readonly("file", [](const api::ByteMap& map) { return PathName(map.file()); },
                               "The path of the file; None for bytes.")
        .def_property_readonly("size", &api::ByteMap::size, "The file's size in bytes.")
        .def_property_readonly("complete", &api::ByteMap::complete,
                               "False when the file claims more ranges than the map keeps (a bound against hostile files).")
        .def_property_readonly("ranges", &api::ByteMap::ranges, "Every range, sorted by start (a ByteMap iterates them too).")
        .def("__len__", &api::ByteMap::rangeCount)
        .def("__iter__", [](const api::ByteMap& map) { return py::iter(py::cast(map.ranges())); })
        .def("__repr__", [](const api::ByteMap& map) {
            return "<brellix.ByteMap: " + std::to_string(map.size()) + " bytes, " + std::to_string(map.rangeCount()) +
                   " ranges>";
        });

    m.def("map", &MapOf, py::arg("file"),
          "The map of every byte of a file (a path, bytes or a brellix.File), as brellix-dump --map gives it.\n\n"
          "Raises brellix.Error as open() does.");
}

}  // namespace brellix::python
