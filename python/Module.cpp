// The Python module brellix (its compiled part, brellix._brellix): the
// facts of TIFF and BigTIFF files, the structure check and the byte map,
// over the library's public API.
#include <pybind11/stl.h>

#include "python/Binding.h"

namespace brellix::python {

std::string PathOf(py::handle path) {
    // str as os.fsencode gives it to the system (undecodable bytes kept by surrogateescape), bytes as they are.
    return py::module_::import("os").attr("fsencode")(path).cast<std::string>();
}

namespace {

// True for an object of the buffer protocol: bytes, bytearray, memoryview, a NumPy array.
bool IsBytesLike(py::handle object) { return PyObject_CheckBuffer(object.ptr()) && !PyUnicode_Check(object.ptr()); }

std::vector<uint8_t> BytesOf(py::handle object) {
    Py_buffer view;
    if (PyObject_GetBuffer(object.ptr(), &view, PyBUF_SIMPLE) != 0) throw py::error_already_set();
    const auto* bytes = static_cast<const uint8_t*>(view.buf);
    std::vector<uint8_t> copy(bytes, bytes + view.len);
    PyBuffer_Release(&view);
    return copy;
}

}  // namespace

api::Source SourceOf(py::handle file) {
    if (IsBytesLike(file)) return api::Source::fromBytes(BytesOf(file));
    return api::Source::fromPath(PathOf(file));
}

py::str Utf8(std::string_view text) {
    PyObject* s = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
    if (!s) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(s);
}

py::str Latin1(std::string_view text) {
    PyObject* s = PyUnicode_DecodeLatin1(text.data(), static_cast<Py_ssize_t>(text.size()), nullptr);
    if (!s) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(s);
}

py::object PathName(const std::string& name) {
    if (name.empty()) return py::none();
    return py::module_::import("os").attr("fsdecode")(py::bytes(name));
}

namespace {

api::File OpenPath(py::handle path) {
    const std::string name = PathOf(path);
    py::gil_scoped_release unlocked;
    return api::File::open(name);
}

api::File OpenBytes(py::handle data) {
    if (!IsBytesLike(data)) throw py::type_error("open_bytes() takes bytes, bytearray, memoryview or another buffer");
    std::vector<uint8_t> bytes = BytesOf(data);
    py::gil_scoped_release unlocked;
    return api::File::openBytes(std::move(bytes));
}

}  // namespace

PYBIND11_MODULE(_brellix, m) {
    m.doc() =
        "The facts of TIFF and BigTIFF files as Brellix reader reads them: pages, every directory reached from "
        "them, each entry with its byte position, tag, name, type, count, value position, values and meaning; the "
        "structure check's findings; and the map of every byte. Attribute names are brellix-dump's JSON keys.";
    AddErrors(m);
    AddFacts(m);
    AddCheck(m);
    AddMap(m);
    m.def("open", &OpenPath, py::arg("path"),
          "Opens the file at `path` (str, bytes or os.PathLike) and reads its structure.\n\n"
          "Raises brellix.Error (NotTiffError, CutShortError, NotFoundError, UnreadableError, ChangedError) with\n"
          "the JSON's error code when the file gives no facts.");
    m.def("open_bytes", &OpenBytes, py::arg("data"),
          "Reads a TIFF file held in memory (bytes, bytearray, memoryview or another buffer, copied).\n\n"
          "Raises brellix.Error as open() does.");
    m.def("version", &api::version, "The version of the library the module runs with.");
    m.attr("__version__") = api::version();
}

}  // namespace brellix::python
