// The program as the web playground runs it, in a worker of the page: one script per start of
// the module, drawn on the page's canvas, with no key wait at the end. The page puts the
// script and its objects into the module's file system and supplies standard input, and,
// where it can, the keys pressed during the run (see PageKeys).
//
//   main SCRIPT FPS [record] [debug]
//
// With "record" every completed frame also goes to the page, which makes the animated GIF.
// With "debug" the run stops at the page's breakpoints and steps (see page_debugger.h).
// The lines drawn are followed as vectors all along, and the page is given the picture's SVG
// (the same text as --snapshot FILE.svg) at the end, and at shown frames while the run goes
// on, so that Save SVG has the picture after a Stop too.
#include <emscripten.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "anim3d/interpreter3d.h"
#include "anim3d/projection.h"
#include "app/check_mode.h"
#include "base/console_keys.h"
#include "base/exit.h"
#include "base/keyboard.h"
#include "base/stack_room.h"
#include "base/textfile.h"
#include "compile/engine.h"
#include "screen/canvas_device.h"
#include "screen/framebuffer.h"
#include "screen/graphics.h"
#include "screen/screen_vectors.h"
#include "screen/svg_file.h"
#include "web/page_debugger.h"

// Defined by the worker (web/src/worker.js): each receives a view of the picture's palette
// indices that is only valid during the call.
EM_JS(void, vortan_post_recorded_frame, (const uint8_t* pixels, int width, int height), {
  Module.recordFrame(HEAPU8.subarray(pixels, pixels + width * height), width, height);
});
EM_JS(void, vortan_post_final_picture, (const uint8_t* pixels, int width, int height), {
  Module.finalPicture(HEAPU8.subarray(pixels, pixels + width * height), width, height);
});

// The worker keeps the run's vectors (an address in the module's memory) to ask for their SVG
// when it shows a frame; the text is only valid during the call.
EM_JS(void, vortan_offer_vectors, (const void* vectors), { Module.offerVectors(vectors); });
EM_JS(void, vortan_post_picture_svg, (const char* text, int length), {
  Module.pictureSvg(UTF8ToString(text, length));
});

namespace vortan {
namespace {

enum Argument { kProgramName, kScript, kFps, kFirstOption, kMostArguments = kFirstOption + 2 };

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// The keyboard of a run in the page. What the standard-input field holds comes first, as
// keys typed ahead of the run (natively, piped keys come the same way through standard
// input); then the keys pressed in the page while the script runs, which reach the canvas as
// a window's keys do. Where the page cannot hand keys over during a run, the field is all
// there is, and readKey after its end gives chr(0) at once, as at the end of piped input.
class PageKeys : public KeySource {
 public:
  bool KeyWaiting() override { return typedAhead_.KeyWaiting() || WindowKeyWaiting(); }
  char ReadKey() override {
    const bool live = WindowIsOpen() && PageKeysLive();
    return typedAhead_.KeyWaiting() || !live ? typedAhead_.ReadKey() : WindowReadKey();
  }
  bool TakeHeldKey() override { return typedAhead_.TakeHeldKey(); }

 private:
  ConsoleKeys typedAhead_;
};

void PostScreen(void (*post)(const uint8_t*, int, int)) {
  const uint8_t* pixels = ScreenPixels();
  if (pixels != nullptr) post(pixels, ScreenMaxX + 1, ScreenMaxY + 1);
}

// Installed first, so it runs last, after graphics is closed: the script's files and the
// console are settled, the frame in progress is complete, and the page gets the last picture.
void InstallEndHook() {
  AddExitHook([] {
    TextFile::CloseAll();
    std::fflush(stdout);
    CompleteLastFrame();
    PostScreen(vortan_post_final_picture);
  });
}

void PostSvgOf(const ScreenVectors& vectors) {
  const std::string text = SvgText(vectors.Picture());
  vortan_post_picture_svg(text.c_str(), static_cast<int>(text.size()));
}

// After the start-up of graphics, so that the vectors have the screen's size; its exit hook
// runs before the end hook, and the page has the SVG before the last picture.
void FollowVectors() {
  auto vectors = std::make_shared<ScreenVectors>();
  AddExitHook([vectors] { PostSvgOf(*vectors); });
  vortan_offer_vectors(vectors.get());
}

struct RunOptions {
  bool record = false;
  bool debug = false;
};

void RunScript(const std::string& fileName, int fps, RunOptions options) {
  InitProjection();
  InstallEndHook();
  GraphicsStartup({DeviceChoice::kWindow, kScreenWidth, kScreenHeight, 0, fps});
  FollowVectors();
  SetScriptTitle(fileName);
  if (options.record) SetFrameObserver([] { PostScreen(vortan_post_recorded_frame); });
  InstallKeySource(std::make_unique<PageKeys>());
  WarnAboutScript(fileName);
  // Made before the interpreter, which follows it to its end.
  const auto debugger = options.debug ? std::make_unique<PageDebugger>() : nullptr;
  auto interpreter = std::make_unique<Interpreter3D>();
  interpreter->objectLookup = {"", true, fileName};
  // The token walker alone: the compiled path's nodes take more of the browser's small call
  // stack a level (a script function nesting blocks reached 350 levels with them, 600
  // without), and it buys about a seventh of the time at most.
  UseEngine(*interpreter, EngineMode::kWalker);
  interpreter->LoadFile(fileName);
  if (debugger) interpreter->Observe(debugger.get());
  interpreter->RunProcedure("MAIN");
  Terminate(0);
}

}  // namespace
}  // namespace vortan

// The 16 colours as red, green and blue bytes, for the page to paint the palette indices with.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* vortan_palette() {
  static_assert(sizeof(vortan::Rgb) == 3, "the page reads three bytes a colour");
  return &vortan::kDefaultPalette[0].r;
}

// Called by the worker with the address vortan_offer_vectors gave it: the picture's SVG goes
// to the worker's pictureSvg.
extern "C" EMSCRIPTEN_KEEPALIVE void vortan_post_vectors(const void* vectors) {
  vortan::PostSvgOf(*static_cast<const vortan::ScreenVectors*>(vectors));
}

// Called by the worker when the browser's own call stack ran out inside the run (a
// RangeError that went past the interpreter's depth limit): the run ends as one whose stack
// overflowed, with the console and the picture settled as at any other end.
extern "C" EMSCRIPTEN_KEEPALIVE int vortan_end_after_stack_overflow() {
  const int code = static_cast<int>(vortan::RunTimeFault::kStackOverflow);
  std::printf("Runtime error %d\n", code);
  vortan::RunExitHooks();
  return code;
}

int main(int argc, char** argv) {
  if (argc <= vortan::kFps || argc > vortan::kMostArguments) {
    std::fputs("usage: playground SCRIPT FPS [record] [debug]\n", stderr);
    return EXIT_FAILURE;
  }
  const std::string fileName = argv[vortan::kScript];
  const int fps = std::atoi(argv[vortan::kFps]);
  vortan::RunOptions options;
  for (int i = vortan::kFirstOption; i < argc; ++i) {
    const std::string option = argv[i];
    options.record = options.record || option == "record";
    options.debug = options.debug || option == "debug";
  }
  vortan::NoteStackOfThisThread();
  return vortan::RunGuarded([&] { vortan::RunScript(fileName, fps, options); });
}
