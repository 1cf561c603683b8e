#pragma once
// Libraries that only the synthesizer's thread needs are opened by it, at run
// time, instead of by the dynamic loader before the window can start: each is
// a table of the functions we call, listed once in an X-macro and found by
// name. A list is written LIST(X, arg) and expands to X(arg, function) for
// each of its functions.
#include <dlfcn.h>

#include <mutex>
#include <string>

namespace klavion::ports {

// Finds the functions of one library's table, stopping at the first one
// missing.
template <typename Library>
class FunctionFinder {
public:
    FunctionFinder(Library& library, const char* soname) : library(library), soname_(soname) {}

    // Finds `name` in the global scope, so that a definition in front of the
    // library's (a test's spy) takes precedence, as it would when linked.
    template <typename Function>
    void Find(Function& function, const char* name)
    {
        if (!error_.empty())
            return;
        function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
        if (function == nullptr)
            error_ = std::string(soname_) + " has no " + name;
    }

    // Empty when every function was found.
    const std::string& Error() const { return error_; }

    Library& library;

private:
    const char* soname_;
    std::string error_;
};

// Opens `soname` for good, once per process, and fills the one table of
// `Library` with `findAll(finder)`; `ready` then runs once on the filled
// table. The table, or null with `error` set when the library or one of its
// functions is missing. Any thread; the first call does the loading.
template <typename Library>
const Library* OpenRunTimeLibrary(const char* soname, void (*findAll)(FunctionFinder<Library>&),
                                  void (*ready)(const Library&), std::string* error)
{
    static std::once_flag once;
    static Library library;
    static std::string why;  // empty once loaded
    std::call_once(once, [&] {
        if (dlopen(soname, RTLD_NOW | RTLD_GLOBAL) == nullptr) {
            const char* dlError = dlerror();
            why = dlError ? dlError : std::string("cannot open ") + soname;
            return;
        }
        FunctionFinder<Library> finder(library, soname);
        findAll(finder);
        why = finder.Error();
        if (why.empty() && ready != nullptr)
            ready(library);
    });
    if (!why.empty())
        *error = why;
    return why.empty() ? &library : nullptr;
}

}  // namespace klavion::ports

// One member of a library's table, typed as the function it stands for.
#define KLAVION_FUNCTION_MEMBER(unused, name) decltype(&::name) name = nullptr;
// Finds one function of `finder`'s table.
#define KLAVION_FIND_FUNCTION(finder, name) finder.Find(finder.library.name, #name);
