#pragma once
// The services all engine code uses to talk to the user and make folders. They sit below the
// engine objects so that project, compiler and preview code can use them without the COM layer.
#include <cstdint>
#include <string>

namespace somnex {

// The caption of every engine message box: the host's product title, empty until it is given
// (SetMessageCaption, or SOMNEX_MESSAGE_CAPTION from the environment, read at the first use).
const std::string& MessageCaption();
void SetMessageCaption(const std::string& caption);

int EngineMessageBox(const std::string& Caption, const std::string& Text, uint32_t Flags);
void ShowInfo(const std::string& Text, uint32_t Flags);
void ShowError(const std::string& Text, uint32_t Flags);
// Adds Yes/No with No as the default button (260) to Flags.
int AskYesNo(const std::string& Text, uint32_t Flags);

bool FolderExists(const std::string& Path);
// Creates Path and every missing folder above it; raises "Unable to create directory" for an
// empty path.
bool CreateFolderPath(const std::string& Path);

// What an operation that a class declares but does not implement raises.
[[noreturn]] void AbstractError();

} // namespace somnex
