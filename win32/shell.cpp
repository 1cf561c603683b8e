/*
 * Passes the program's requests to open a file and to show a message on to the system, with empty
 * parameters and an empty directory handed over as null.
 */
#include "win32/shell.h"

#include <shellapi.h>

namespace klavion::win32 {

app::ShellOutcome WindowsShell::ShellExecuteA(const std::string& operation, const std::string& file,
                                             const std::string& parameters, const std::string& directory,
                                             int showCommand)
{
    // The file is a link of the program's own: opening it is the job.
    const HINSTANCE result =
        ::ShellExecuteA(nullptr, operation.c_str(), file.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
                        directory.empty() ? nullptr : directory.c_str(), showCommand);
    // A value above 32 means success; the handle is only a number here, not something to free.
    return {std::nullopt, static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(result))};
}

void WindowsMessageBoxes::MsgBox(const std::string& text, int style, const std::string& title)
{
    UINT flags = MB_OK;
    if (style == app::StopIcon)
        flags |= MB_ICONSTOP;
    MessageBoxA(owner_, text.c_str(), title.c_str(), flags);
}

}  // namespace klavion::win32
