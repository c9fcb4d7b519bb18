// Where the screen sits in the page: the room it has (beside the editor and above the
// console in a wide window, the column's width in a narrow one, the whole display in
// fullscreen), bringing it into view, fullscreen, and fitting it again when the page's layout
// changes.
const $ = (id) => document.getElementById(id);

// Beside the screen, wide windows keep this much width for the editor, and under it this much
// height for the console.
const EDITOR_WIDTH = 420;
const CONSOLE_HEIGHT = 110;
const stacked = matchMedia("(max-width: 900px)");

export function screenRoom() {
  const box = $("screen-box");
  if (document.fullscreenElement === box) return { width: innerWidth, height: innerHeight };
  const main = getComputedStyle($("main"));
  const inner = $("main").clientWidth - parseFloat(main.paddingLeft) - parseFloat(main.paddingRight);
  if (stacked.matches) return { width: inner, height: Infinity };
  const top = box.getBoundingClientRect().top + scrollY;
  return { width: inner - EDITOR_WIDTH - parseFloat(main.columnGap), height: innerHeight - top - CONSOLE_HEIGHT };
}

// On a narrow screen the screen lies below the editor: a run brings it into view. Where the
// screen is wider than the window, its box scrolls sideways, from the middle.
export function bringScreenIntoView() {
  const box = $("screen-box");
  box.scrollLeft = (box.scrollWidth - box.clientWidth) / 2;
  const shown = $("screen").getBoundingClientRect();
  if (shown.top >= 0 && shown.bottom <= innerHeight) return;
  box.scrollIntoView({ block: shown.height > innerHeight ? "start" : "center", inline: "nearest" });
}

export function toggleFullscreen(onRefused) {
  if (document.fullscreenElement) document.exitFullscreen();
  else $("screen-box").requestFullscreen().catch(onRefused);
}

// The header wraps, the notice comes and goes, the window and fullscreen change size: the
// screen is fitted again each time.
export function keepFitted(screen) {
  addEventListener("resize", () => screen.fit());
  document.addEventListener("fullscreenchange", () => screen.fit());
  const layoutWatch = new ResizeObserver(() => screen.fit());
  for (const element of [document.querySelector("header"), $("main")]) layoutWatch.observe(element);
}
