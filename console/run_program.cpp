/*
 * Turns how the main procedure ends into an exit status. Breaks and faults are first shown until a
 * key is pressed; FrontEndEnded matches no handler and passes through.
 */
#include "console/run_program.h"

#include <exception>
#include <string>

#include "console/program_end.h"

namespace eir {
namespace {

void StopWithMessage(Console& console, const std::string& message) {
  console.Silence();
  console.Write(message);
  console.WriteLine();
  console.Write("Hit any key to return to system");
  // Keys typed before the message must not dismiss it unread.
  console.DiscardTypeAhead();
  console.WaitKey();
}

std::string Describe(const Fault& fault) {
  const std::string_view path = fault.where().file;
  // Without a slash, npos + 1 wraps to 0 and the whole path stays.
  const std::string_view file = path.substr(path.find_last_of('/') + 1);
  return std::string("Runtime error: ") + fault.what() + " at " + std::string(file) + ":" +
         std::to_string(fault.where().line);
}

}  // namespace

int RunProgram(Console& console, const std::function<void()>& main_procedure) {
  try {
    main_procedure();
    return 0;
  } catch (const ProgramEnded& end) {
    return end.exit_status;
  } catch (const BreakRequested&) {
    StopWithMessage(console, "*Break*");
    return kExitBreak;
  } catch (const Fault& fault) {
    // Caught ahead of std::exception, its base, or the location would be lost.
    StopWithMessage(console, Describe(fault));
    return kExitFault;
  } catch (const std::exception& error) {
    StopWithMessage(console,
                    std::string("Runtime error: ") + error.what() + " at an unknown place");
    return kExitFault;
  }
}

}  // namespace eir
