#pragma once
// What the parts of the Python module share: how a file is named from
// Python, and how the library's texts and values become Python objects.

#include <pybind11/pybind11.h>

#include <string_view>

#include "brellix/brellix.h"

namespace brellix::python {

namespace py = pybind11;

// The module's parts, each adding its classes and functions.
void AddErrors(py::module_& module);
void AddFacts(py::module_& module);
void AddCheck(py::module_& module);
void AddMap(py::module_& module);

// The structure check and the byte map of a file (a path, bytes or a brellix.File), for brellix.check,
// brellix.map and the File's methods of the same names.
api::CheckResult CheckOf(py::handle file, py::handle profile, py::handle policy, py::handle severity, bool data);
api::ByteMap MapOf(py::handle file);

// A path as the system names it: str (os.fsencode's bytes) or bytes, or an os.PathLike of either.
std::string PathOf(py::handle path);
// The file a function is given as bytes-like data or a path (check() and map() also take a brellix.File).
api::Source SourceOf(py::handle file);

// Text as the JSON gives it: UTF-8, or single-byte text each byte its Latin-1 character.
py::str Utf8(std::string_view text);
py::str Latin1(std::string_view text);
// A name the system gave (a path), as os.fsdecode gives it back.
py::object PathName(const std::string& name);

// The values of an entry: None when they could not be decoded, a tuple of
// Python numbers or strings, or beyond kTupleValues numbers a NumPy array
// of the field type's own dtype when NumPy is there.
inline constexpr std::size_t kTupleValues = 16;
py::object ValuesOf(const api::Entry& entry, const api::ValueList& values);

}  // namespace brellix::python
