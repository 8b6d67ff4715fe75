// The page loads cleanly and shows the logo, then the title, drawn on the canvas.
import assert from "node:assert/strict";
import { test } from "node:test";

import { countColours, dump, findShowing, openGame, savedGameName, servedGame, waitForDump } from "./support.mjs";

const served = servedGame();

test("the page loads without unexpected messages and shows the logo, then the title", async () => {
  const context = await served.browser.newContext({ viewport: { width: 450, height: 800 } });
  const started = Date.now();
  const { page, messages } = await openGame(context, served.url, { data: savedGameName("load") });
  const timing = await page.evaluate(() => performance.now());
  assert.equal((await dump(page)).scene, "LogoScene");
  await waitForDump(
    page,
    (d) => d.scene === "TitleScene" && findShowing(d.tree, "VC_Title_PlayButton_0.png").length > 0,
    "the title's play button",
    15000,
  );
  const titleAt = Date.now() - started;
  // The title fades in from black: the canvas must come to show it, not stay one colour.
  const shows = async () => countColours(page, (await page.locator("#canvas").screenshot()).toString("base64"));
  let colours = await shows();
  for (let i = 0; i < 30 && colours <= 20; ++i) {
    await page.waitForTimeout(200);
    colours = await shows();
  }
  assert.ok(colours > 20, `the title is drawn (${colours} colours seen)`);
  assert.deepEqual(messages, []);
  console.log(`# first frame ${Math.round(timing)} ms after navigation, title after ${titleAt} ms`);
  await context.close();
});

test("a page without WebGL says so instead of showing a blank page", async () => {
  const context = await served.browser.newContext();
  const page = await context.newPage();
  await page.addInitScript(() => {
    HTMLCanvasElement.prototype.getContext = () => null;
  });
  await page.goto(`${served.url}?data=${savedGameName("nowebgl")}`);
  await page.locator("#failure").waitFor({ state: "visible" });
  assert.match(await page.locator("#failure-text").textContent(), /WebGL/);
  assert.ok(await page.locator("#retry").isVisible());
  await context.close();
});

test("a failed download says so and offers to try again", async () => {
  const context = await served.browser.newContext();
  const page = await context.newPage();
  await page.route("**/valcrest.data*", (route) => route.abort());
  await page.goto(`${served.url}?data=${savedGameName("nodata")}`);
  await page.locator("#failure").waitFor({ state: "visible", timeout: 15000 });
  assert.match(await page.locator("#failure-text").textContent(), /download/);
  await context.close();
});
