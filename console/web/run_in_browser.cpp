#include "console/web/run_in_browser.h"

#include <memory>

#include "console/process/run_front_end.h"
#include "console/web/js_page.h"
#include "console/web/web_io.h"
#include "console/web/web_speaker.h"

namespace eir {

int RunInBrowser(const std::function<void(Console&)>& main_procedure) {
  JsPage page;
  const FrontEnd browser{"eight-in-a-row-web",
                         [&page](Clock& clock) -> std::unique_ptr<Io> {
                           // On the heap, as every front end's Io is: its
                           // picture is too large for the browser's small
                           // stack.
                           return std::make_unique<WebIo>(page, clock);
                         },
                         [&page](Clock& clock) -> std::unique_ptr<Speaker> {
                           return std::make_unique<WebSpeaker>(page, clock);
                         },
                         /*native_process=*/false};
  const int exit_status = RunFrontEnd(browser, main_procedure);
  TellPageTheGameEnded(exit_status);
  return exit_status;
}

}  // namespace eir
