// brellix.check: the findings of the structure check, under profiles and
// severities, as read-only objects whose attributes are the JSON's keys.
#include <pybind11/stl.h>

#include "python/Binding.h"

namespace brellix::python {
namespace {

api::Severity SeverityNamed(const std::string& name) {
    for (api::Severity s : {api::Severity::Error, api::Severity::Warning, api::Severity::Info})
        if (name == api::name(s)) return s;
    throw py::value_error("no severity is named \"" + name + "\": the severities are error, warning and info");
}

// The options as the keywords give them: profile a name or names, severity a mapping of codes to names or None.
api::CheckOptions OptionsOf(py::handle profile, py::handle policy, py::handle severity, bool data) {
    api::CheckOptions options;
    if (!policy.is_none()) options.policy(PathOf(policy));
    if (py::isinstance<py::str>(profile)) options.profile(profile.cast<std::string>());
    else if (!profile.is_none())
        for (py::handle name : profile) options.profile(name.cast<std::string>());
    if (!severity.is_none()) {
        for (auto [code, level] : severity.cast<py::dict>()) {
            if (level.is_none()) options.leaveOut(code.cast<std::string>());
            else options.severity(code.cast<std::string>(), SeverityNamed(level.cast<std::string>()));
        }
    }
    return options.decodeData(data);
}

}  // namespace

api::CheckResult CheckOf(py::handle file, py::handle profile, py::handle policy, py::handle severity, bool data) {
    const api::CheckOptions options = OptionsOf(profile, policy, severity, data);
    if (py::isinstance<api::File>(file)) {
        const api::File& opened = file.cast<const api::File&>();
        py::gil_scoped_release unlocked;
        return opened.check(options);
    }
    const api::Source source = SourceOf(file);
    py::gil_scoped_release unlocked;
    return api::check(source, options);
}

const char* const kCheckDoc =
    "Checks the structure of a file (a path, bytes or a brellix.File; one that is not TIFF gives one error\n"
    "finding, header-bad or the like) and gives its findings, as brellix-dump --check lists them.\n\n"
    "profile: a profile's name or a list of them, applied besides readers (\"baseline\", \"tiff-ep\", \"dng\",\n"
    "\"geotiff\", \"cog\", \"exif\"); policy: the path of an archive's policy file (TOML), whose profiles,\n"
    "severities and rules apply (a broken rule is a finding of the code \"policy\"; a mistake in the file raises\n"
    "brellix.PolicyError); severity: {code: \"error\" | \"warning\" | \"info\" | None}, None leaving the code\n"
    "out, over the policy's; data: also decode every strip and tile with libtiff's codecs.";

namespace {

std::string FindingRepr(const api::Finding& f) {
    return "<brellix.Finding " + std::string(api::name(f.severity())) + " " + std::string(f.code()) + " at " +
           std::to_string(f.position()) + ">";
}

}  // namespace

void AddCheck(py::module_& m) {
    py::class_<api::Finding>(m, "Finding", py::module_local(), "One finding of the structure check.")
        .def_property_readonly("code", [](const api::Finding& f) { return std::string(f.code()); },
                               "One of the codes of docs/check-findings.md.")
        .def_property_readonly("severity", [](const api::Finding& f) { return api::name(f.severity()); },
                               "\"error\", \"warning\" or \"info\".")
        .def_property_readonly("message", [](const api::Finding& f) { return Utf8(f.message()); },
                               "In words, naming entries and bytes.")
        .def_property_readonly("rule", [](const api::Finding& f) { return Utf8(f.rule()); },
                               "Where the rule is written (\"TIFF 6.0, p. 15\").")
        .def_property_readonly("pos", &api::Finding::position, "The byte at fault.")
        .def_property_readonly("position", &api::Finding::position, "The byte at fault (as pos).")
        .def_property_readonly("ifd", &api::Finding::ifd, "The offset of the directory concerned, or None.")
        .def_property_readonly("tag", &api::Finding::tag, "The tag concerned, or None.")
        .def_property_readonly("hint", [](const api::Finding& f) { return Utf8(f.hint()); }, "What would mend it.")
        .def_property_readonly("profile", [](const api::Finding& f) { return std::string(f.profile()); },
                               "The profile the rule belongs to.")
        .def("__repr__", &FindingRepr);

    py::class_<api::CheckResult>(m, "CheckResult", py::module_local(),
                                 "The findings of one file, in the order of its structure: a sequence of Finding.")
        .def_property_readonly("file", [](const api::CheckResult& r) { return PathName(r.file()); },
                               "The path of the file; None for bytes.")
        .def_property_readonly("findings", &api::CheckResult::findings, "The findings as listed, in a list.")
        .def_property_readonly("errors", &api::CheckResult::errors, "Every error found, listed or summed up.")
        .def_property_readonly("warnings", &api::CheckResult::warnings, "Every warning found, listed or summed up.")
        .def_property_readonly("infos", &api::CheckResult::infos, "Every info found, listed or summed up.")
        .def_property_readonly(
            "meets",
            &api::CheckResult::meets,
            "The profiles none of whose rules (nor the readers') the file breaks with an error or a warning.")
        .def("__len__", &api::CheckResult::size)
        .def("__getitem__",
             [](const api::CheckResult& r, py::ssize_t i) {
                 const auto n = static_cast<py::ssize_t>(r.size());
                 if (i < 0) i += n;
                 if (i < 0 || i >= n) throw py::index_error("finding index out of range");
                 return r[static_cast<std::size_t>(i)];
             })
        .def("__iter__", [](const api::CheckResult& r) { return py::iter(py::cast(r.findings())); })
        .def("__repr__", [](const api::CheckResult& r) {
            return "<brellix.CheckResult: " + std::to_string(r.size()) + " findings, " + std::to_string(r.errors()) +
                   " errors, " + std::to_string(r.warnings()) + " warnings>";
        });

    m.def("check", &CheckOf, py::arg("file"), py::kw_only(), py::arg("profile") = py::none(),
          py::arg("policy") = py::none(), py::arg("severity") = py::none(), py::arg("data") = false, kCheckDoc);
}

}  // namespace brellix::python
