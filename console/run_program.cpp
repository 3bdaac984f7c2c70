/*
 * Turns the way the main procedure finishes, by returning or by throwing, into an exit status,
 * first showing a message and waiting for a key when a break or fault stopped it.
 */
#include "console/run_program.h"

#include <exception>
#include <string>

#include "console/ending.h"

namespace eir {
namespace {

void StopWithMessage(Console& console, const std::string& message) {
  console.Silence();
  console.Write(message);
  console.WriteLine();
  console.Write(kAskForAKey);
  // Keys typed before the message appeared would otherwise end the wait at once.
  console.DiscardTypeAhead();
  console.WaitKey();
}

std::string Describe(const ProgramEnd& fault) {
  const std::string_view path = fault.where().file;
  // With no slash, npos + 1 wraps to 0 and the whole path stays; "console/ending.h" gives
  // "ending.h".
  const std::string_view file = path.substr(path.find_last_of('/') + 1);
  return std::string(kFaultMessageStart) + fault.message() + " at " + std::string(file) + ":" +
         std::to_string(fault.where().line);
}

}  // namespace

int RunProgram(Console& console, const std::function<void()>& main_procedure) {
  try {
    main_procedure();
    return kExitEnded;
  } catch (const ProgramEnd& end) {
    switch (end.cause()) {
      case ProgramEnd::Cause::kBreak:
        StopWithMessage(console, std::string(kBreakMessage));
        return kExitBreak;
      case ProgramEnd::Cause::kFault:
        StopWithMessage(console, Describe(end));
        return kExitFault;
      case ProgramEnd::Cause::kEnded:
        return kExitEnded;
      case ProgramEnd::Cause::kDisplayGone:
      case ProgramEnd::Cause::kCannotStart:
        break;
    }
    // Leaves the function with the same exception: the handler below does not catch what this one
    // throws.
    throw;
  } catch (const std::exception& error) {
    StopWithMessage(console,
                    std::string(kFaultMessageStart) + error.what() + " at an unknown place");
    return kExitFault;
  }
}

}  // namespace eir
