#include "console/web/run_in_browser.h"

#include <memory>
#include <optional>

#include "console/process/run_front_end.h"
#include "console/program_end.h"
#include "console/web/js_page.h"
#include "console/web/web_io.h"
#include "console/web/web_speaker.h"
#include "console/window/embedded_font.h"
#include "console/window/font.h"

namespace eir {
namespace {

// The page's display: the font and the console shown on the canvas. On
// the heap, as every front end's Io is: its picture is too large for a
// small stack, and the browser's stack is small.
class PageDisplay final : public Io {
 public:
  PageDisplay(JsPage& page, Clock& clock) : io_(page, font_, clock) {}

  void Present(const Screen& screen) override { io_.Present(screen); }
  void WaitForInput(std::optional<Nanoseconds> deadline, std::vector<InputEvent>& events) override {
    io_.WaitForInput(deadline, events);
  }

 private:
  Font font_ = BuiltInFont();
  WebIo io_;
};

}  // namespace

int RunInBrowser(const std::function<void(Console&)>& main_procedure) {
  JsPage page;
  const FrontEnd browser{"eight-in-a-row-web",
                         [&page](Clock& clock) -> std::unique_ptr<Io> {
                           return std::make_unique<PageDisplay>(page, clock);
                         },
                         [&page](Clock& clock) -> std::unique_ptr<Speaker> {
                           return std::make_unique<WebSpeaker>(page, clock);
                         }};
  const int exit_status = RunFrontEnd(browser, main_procedure);
  TellPageTheGameEnded(exit_status);
  return exit_status;
}

}  // namespace eir
