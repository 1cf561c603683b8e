#pragma once
// An environment variable set (or unset, for null) for as long as the
// object lives, as it was before afterwards.
#include <cstdlib>
#include <string>

namespace klavion::test {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        Set(name, value);
    }
    ~ScopedEnv() { Set(name_, old_.empty() ? nullptr : old_.c_str()); }

private:
    static void Set(const char* name, const char* value)
    {
#ifdef _WIN32
        // Windows' C library: an empty value removes the variable.
        _putenv_s(name, value ? value : "");
#else
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
#endif
    }

    const char* name_;
    std::string old_;
};

}  // namespace klavion::test
