#pragma once
// Libraries that only the synthesizer's thread needs are opened by it, at run
// time, instead of by the dynamic loader before the window can start: each is
// a table of the functions we call, listed once in an X-macro
// (X(function_name) for each) and found by name.
#include <dlfcn.h>

#include <string>

namespace klavion::outputs {

// Opens `soname` for good; false with `error` set when it cannot be.
inline bool OpenRunTimeLibrary(const char* soname, std::string* error)
{
    if (dlopen(soname, RTLD_NOW | RTLD_GLOBAL) != nullptr)
        return true;
    const char* why = dlerror();
    *error = why ? why : std::string("cannot open ") + soname;
    return false;
}

// Finds `name` in the global scope, so that a definition in front of the
// library's (a test's spy) takes precedence, as it would when linked.
template <typename Function>
bool FindFunction(Function& function, const char* name, const char* soname, std::string* error)
{
    function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
    if (function == nullptr)
        *error = std::string(soname) + " has no " + name;
    return function != nullptr;
}

}  // namespace klavion::outputs

// Declares one member per function of `LIST`, typed as the function is.
#define KLAVION_FUNCTION_MEMBER(name) decltype(&::name) name = nullptr;
// Finds every function of a table `library` for its `soname`, stopping at
// the first one missing.
#define KLAVION_FIND_FUNCTION(name) \
    &&::klavion::outputs::FindFunction(library.name, #name, soname, error)
