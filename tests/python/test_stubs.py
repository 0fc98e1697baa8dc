"""The type stubs name what the module holds, no more and no less, and
everything public in it has a docstring."""
import ast
import inspect
import os

import brellix

STUBS = os.path.join(os.path.dirname(brellix.__file__), "__init__.pyi")
# Fields an Entry is given when its directory's entries are read, documented by the class.
ENTRY_FIELDS = {"number", "position", "tag", "name", "type", "typeName", "count", "valuePosition"}


def stub_tree():
    tree = ast.parse(open(STUBS).read())
    classes = {n.name: n for n in tree.body if isinstance(n, ast.ClassDef)}
    functions = {n.name for n in tree.body if isinstance(n, ast.FunctionDef)}
    return classes, functions


def public(names):
    return {n for n in names if not n.startswith("_")}


def test_the_stubs_name_every_class_function_and_attribute():
    classes, functions = stub_tree()
    assert set(classes) | functions == set(brellix.__all__)
    for name, node in classes.items():
        runtime = getattr(brellix, name)
        stubbed = public(n.name for n in node.body if isinstance(n, (ast.FunctionDef, ast.AnnAssign)) and hasattr(n, "name"))
        stubbed |= public(n.target.id for n in node.body if isinstance(n, ast.AnnAssign))
        present = public(dir(runtime)) - public(dir(Exception))
        if name == "Entry":
            present |= ENTRY_FIELDS
        if issubclass(runtime, brellix.Error):
            assert stubbed <= {"code"}
            continue
        if issubclass(runtime, BaseException):  # PolicyError: its attributes are the instance's
            assert stubbed == {"file", "line", "column"}
            continue
        assert stubbed == present, f"{name}: stubs {sorted(stubbed - present)}, module {sorted(present - stubbed)}"


def test_everything_public_has_a_docstring():
    missing = []
    for name in brellix.__all__:
        obj = getattr(brellix, name)
        if not (obj.__doc__ or "").strip():
            missing.append(name)
        if inspect.isclass(obj) and not issubclass(obj, BaseException):
            for attr, member in vars(obj).items():
                if attr.startswith("_"):
                    continue
                if not (member.__doc__ or "").strip():
                    missing.append(f"{name}.{attr}")
    assert brellix.__doc__.strip()
    assert not missing, missing
