/*
 * Passes the program's UTF-8 texts to the Windows shell and to message boxes as UTF-16.
 */
#include "frontends/win32/shell.h"

#include <shellapi.h>

#include "frontends/win32/wide_text.h"

namespace klavion::win32 {

app::ShellOutcome WindowsShell::ShellExecuteA(const std::string& operation, const std::string& file,
                                             const std::string& parameters, const std::string& directory,
                                             int showCommand)
{
    // The file is a link of the program's own: opening it is the job.
    const std::wstring wideParameters = Wide(parameters), wideDirectory = Wide(directory);
    // Empty parameters or directory go in as null, meaning none given.
    const HINSTANCE result = ::ShellExecuteW(nullptr, Wide(operation).c_str(), Wide(file).c_str(),
                                             parameters.empty() ? nullptr : wideParameters.c_str(),
                                             directory.empty() ? nullptr : wideDirectory.c_str(), showCommand);
    // The handle is really a number, above 32 on success and an error code otherwise, so it is
    // narrowed by way of INT_PTR.
    return {std::nullopt, static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(result))};
}

void WindowsMessageBoxes::MsgBox(const std::string& text, int style, const std::string& title)
{
    UINT flags = MB_OK;
    // Any other style gives a plain box with an OK button.
    if (style == app::StopIcon)
        flags |= MB_ICONSTOP;
    MessageBoxW(owner_, Wide(text).c_str(), Wide(title).c_str(), flags);
}

}  // namespace klavion::win32
