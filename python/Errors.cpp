#include "python/Binding.h"

namespace brellix::python {
namespace {

struct ErrorClass {
    api::ErrorCode code;
    const char* name;
    PyObject* also;  // a built-in exception the class is besides brellix.Error, or null
    const char* doc;
};

// The exception classes, by the error codes they stand for; brellix.Error first.
PyObject* gClasses[7] = {};
PyObject* gError = nullptr;
PyObject* gPolicyError = nullptr;

PyObject* NewClass(const char* name, PyObject* bases, const char* doc, const char* code) {
    PyObject* type = PyErr_NewExceptionWithDoc(name, doc, bases, nullptr);
    if (!type) throw py::error_already_set();
    py::handle(type).attr("code") = code ? py::object(py::str(code)) : py::object(py::none());
    return type;
}

}  // namespace

void AddErrors(py::module_& module) {
    gError = NewClass("brellix.Error",
                      PyExc_Exception,
                      "A file gives no facts, findings or map. `code` is the error code of brellix-dump's JSON error\n"
                      "objects; str() is brellix-dump's message.",
                      nullptr);
    module.attr("Error") = py::handle(gError);
    const ErrorClass classes[] = {
        {api::ErrorCode::NotTiff, "NotTiffError", nullptr, "The bytes are no TIFF or BigTIFF file (code \"not-tiff\")."},
        {api::ErrorCode::CutShort, "CutShortError", nullptr,
         "A sound TIFF header whose first IFD lies beyond the end of the file (code \"cut-short\")."},
        {api::ErrorCode::Unreadable, "UnreadableError", PyExc_OSError,
         "The system refuses to read the file: no permission, a read error (code \"unreadable\")."},
        {api::ErrorCode::Folder, "FolderError", PyExc_IsADirectoryError, "The path names a folder (code \"folder\")."},
        {api::ErrorCode::NotRegular, "NotRegularError", PyExc_OSError,
         "The path names a FIFO, a device or a socket, which is never opened for reading (code \"not-regular\")."},
        {api::ErrorCode::NotFound, "NotFoundError", PyExc_FileNotFoundError, "No file has that name (code \"not-found\")."},
        {api::ErrorCode::Changed, "ChangedError", nullptr, "The file shrank while it was read (code \"changed\")."},
    };
    for (const ErrorClass& c : classes) {
        py::tuple bases = c.also ? py::make_tuple(py::handle(gError), py::handle(c.also)) : py::make_tuple(py::handle(gError));
        const std::string qualified = std::string("brellix.") + c.name;
        PyObject* type = NewClass(qualified.c_str(), bases.ptr(), c.doc, api::name(c.code));
        gClasses[static_cast<std::size_t>(c.code)] = type;
        module.attr(c.name) = py::handle(type);
    }
    gPolicyError = NewClass("brellix.PolicyError", PyExc_ValueError,
                            "A mistake in a policy file: str() names the file, line and column; so do `file`, `line`\n"
                            "and `column` (line 0 for a file that cannot be read).",
                            nullptr);
    module.attr("PolicyError") = py::handle(gPolicyError);
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) std::rethrow_exception(thrown);
        } catch (const api::Error& e) {
            PyErr_SetString(gClasses[static_cast<std::size_t>(e.code())], e.what());
        } catch (const api::PolicyError& e) {
            py::object error = py::handle(gPolicyError)(e.what());
            error.attr("file") = PathName(e.file());
            error.attr("line") = e.line();
            error.attr("column") = e.column();
            PyErr_SetObject(gPolicyError, error.ptr());
        }
    });
}

}  // namespace brellix::python
