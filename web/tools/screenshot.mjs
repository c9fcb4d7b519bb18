// The README's picture of the playground: the page in headless Chromium with the cube
// example run to its end.
//
//   node web/tools/screenshot.mjs OUTPUT.png     (make playground-shot)
import { serveSite, launchBrowser, openPlayground, runInPage } from "../tests/harness.mjs";

const output = process.argv[2];
if (!output) {
  console.error("usage: node web/tools/screenshot.mjs OUTPUT.png");
  process.exit(2);
}
const site = await serveSite();
const browser = await launchBrowser();
try {
  const { page } = await openPlayground(browser, site.url);
  await page.setViewportSize({ width: 1280, height: 760 });
  await page.click('button[data-example="two_objects"]');
  await page.waitForFunction(() => document.getElementById("script-name").value === "two_objects.anx");
  await runInPage(page, { fps: "60" });
  await page.screenshot({ path: output });
  console.log(`wrote ${output}`);
} finally {
  await browser.close();
  site.server.close();
}
