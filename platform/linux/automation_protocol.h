// The names both ends of the instance channel speak: the calls a Publisher
// instance answers and the first text of every answer. The program sends
// them (stand_in_automation.cpp, instance_channel.cpp) and the stand-in
// answers them; neither spells them out anywhere else.
#pragma once

namespace zentrope::automation {

// Calls, the first text of a request.
inline constexpr const char* openCall = "Open";
inline constexpr const char* activeDocumentCall = "ActiveDocument";
inline constexpr const char* activePrinterCall = "ActivePrinter";
inline constexpr const char* setActivePrinterCall = "SetActivePrinter";
inline constexpr const char* printOutCall = "PrintOut";
inline constexpr const char* printOutcomeCall = "PrintOutcome";
inline constexpr const char* propertyCall = "Property";
inline constexpr const char* quitCall = "Quit";

// Answers: ["ok", values...] or ["error", description]. An instance greets a
// new connection with ["ok", its ProgID].
inline constexpr const char* okAnswer = "ok";
inline constexpr const char* errorAnswer = "error";

// The exit status of an instance that ended because a document needed more
// memory than its ceiling allows.
inline constexpr int outOfMemoryExitStatus = 97;

} // namespace zentrope::automation
