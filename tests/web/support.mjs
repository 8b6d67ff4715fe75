// What the browser tests share: the built page served on 127.0.0.1, Debian's chromium driven by
// playwright-core, the game's test hooks, and taps on the canvas in design units.
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

import { serve } from "../../host/web/serve.mjs";

export const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const site = process.env.VALCREST_WEB_SITE || join(root, "build-web/site");
export const desktopProgram = process.env.VALCREST_EXE || join(root, "build/host/desktop/valcrest");
export const desktopAssets = process.env.VALCREST_ASSETS || join(root, "build/assets");
export const DESIGN = { width: 640, height: 1136 };
export const CLOCK = 1800000000;

// Messages the page may print that say nothing about the game: Chromium's own notes on how
// it runs WebGL and audio here.
const expectedMessages = [
  /GPU stall due to ReadPixels/,
  /ScriptProcessorNode is deprecated/,
  /The AudioContext was not allowed to start/,
  /Automatic fallback to software WebGL has been deprecated/,
];

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (set CHROMIUM to its path)");
}

export async function startServer() {
  if (!existsSync(join(site, "valcrest.wasm"))) throw new Error(`no web build in ${site}: run scripts/web --build`);
  const server = await serve(site, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// Serves the site and starts one browser for the tests of a file, both closed after them;
// `browser` and `url` are filled in once the tests start.
export function servedGame() {
  const served = { server: null, url: "", browser: null };
  before(async () => {
    ({ server: served.server, url: served.url } = await startServer());
    served.browser = await launchBrowser();
  });
  after(async () => {
    await served.browser?.close();
    served.server?.close();
  });
  return served;
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: findChromium(),
    args: [
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--no-first-run",
      "--disable-quic",
    ],
  });
}

// A unique saved game for one test, so that tests never see each other's (or a player's).
export function savedGameName(prefix) {
  return `${prefix}-${process.pid}-${Date.now().toString(36)}`;
}

// Opens the game and waits until it runs. `messages` collects what the page printed that
// was a warning or an error.
export async function openGame(context, url, params = {}) {
  const page = await context.newPage();
  const messages = [];
  page.on("console", (m) => {
    if ((m.type() === "error" || m.type() === "warning") && !expectedMessages.some((e) => e.test(m.text())))
      messages.push(`${m.type()}: ${m.text()}`);
  });
  page.on("pageerror", (e) => messages.push(`page error: ${e.message}`));
  const query = new URLSearchParams({ lang: "en", ...params });
  await page.goto(`${url}?${query}`);
  await page.evaluate(() => window.valcrest.ready);
  return { page, messages };
}

export const dump = (page) => page.evaluate(() => window.valcrest.dump());
export const runScript = (page, text) => page.evaluate((t) => window.valcrest.script(t), text);

// Polls the dump until `test(dump)` holds; fails with what was last seen.
export async function waitForDump(page, test, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last;
  while (Date.now() < end) {
    last = await dump(page);
    if (test(last)) return last;
    await page.waitForTimeout(100);
  }
  const state = last && last.state;
  throw new Error(
    `timed out waiting for ${what}; last seen ${last && last.scene}, game state ${state && state._mGameState}, ` +
      `back-key state ${state && state._mAndroidState}, time ${last && last.time}`,
  );
}

// A page position for a design point (x from the left, y from the bottom).
export async function pagePoint(page, x, y) {
  const box = await page.locator("#canvas").boundingBox();
  return { x: box.x + (x / DESIGN.width) * box.width, y: box.y + (1 - y / DESIGN.height) * box.height };
}

// A finger on the canvas: a touch where the page takes touches, else the mouse.
export async function tap(page, x, y) {
  const p = await pagePoint(page, x, y);
  if (await page.evaluate(() => navigator.maxTouchPoints > 0)) await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
}

// The browser shows and hides pages only with a real window; headless, the page is told
// the same way a real hide tells it.
export async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// Visible nodes whose picture matches, with their centres in design units.
export function findShowing(tree, picture) {
  const found = [];
  const walk = (node, origin, scale, shown) => {
    const visible = shown && node.visible;
    const [sx, sy] = [scale[0] * node.scale[0], scale[1] * node.scale[1]];
    // The node's own origin (its content's bottom left) in world space.
    const x = origin[0] + scale[0] * node.pos[0] - sx * node.anchor[0] * node.size[0];
    const y = origin[1] + scale[1] * node.pos[1] - sy * node.anchor[1] * node.size[1];
    if (visible && node.picture === picture)
      found.push({ x: x + (sx * node.size[0]) / 2, y: y + (sy * node.size[1]) / 2, node });
    for (const child of node.children) walk(child, [x, y], [sx, sy], visible);
  };
  if (tree) walk(tree, [0, 0], [1, 1], true);
  return found;
}

// Compares two PNGs (base64) in the page: how many pixels differ by more than `tolerance` in
// any channel, and the largest difference.
export async function comparePictures(page, a, b, tolerance) {
  return page.evaluate(
    async ({ a, b, tolerance }) => {
      const pixels = async (data) => {
        const image = new Image();
        image.src = `data:image/png;base64,${data}`;
        await image.decode();
        const c = document.createElement("canvas");
        c.width = image.width;
        c.height = image.height;
        const g = c.getContext("2d");
        g.drawImage(image, 0, 0);
        return { width: c.width, height: c.height, data: g.getImageData(0, 0, c.width, c.height).data };
      };
      const [p, q] = await Promise.all([pixels(a), pixels(b)]);
      if (p.width !== q.width || p.height !== q.height)
        return { sameSize: false, sizes: [p.width, p.height, q.width, q.height] };
      let over = 0;
      let largest = 0;
      let distinct = new Set();
      for (let i = 0; i < p.data.length; i += 4) {
        let d = 0;
        for (let k = 0; k < 3; ++k) d = Math.max(d, Math.abs(p.data[i + k] - q.data[i + k]));
        largest = Math.max(largest, d);
        if (d > tolerance) ++over;
        if (distinct.size < 64) distinct.add((p.data[i] << 16) | (p.data[i + 1] << 8) | p.data[i + 2]);
      }
      return { sameSize: true, pixels: p.width * p.height, over, largest, colours: distinct.size };
    },
    { a, b, tolerance },
  );
}

// Distinct colours among every `stride`-th pixel of a PNG (base64), decoded by the page;
// with `smoothScale`, of the picture first redrawn that much larger with smoothing.
export async function countColours(page, png, stride = 97, smoothScale = 0) {
  return page.evaluate(
    async ({ data, stride, smoothScale }) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const scale = smoothScale || 1;
      const c = document.createElement("canvas");
      [c.width, c.height] = [Math.round(image.width * scale), Math.round(image.height * scale)];
      const g = c.getContext("2d");
      g.imageSmoothingEnabled = smoothScale > 0;
      g.imageSmoothingQuality = "high";
      g.drawImage(image, 0, 0, c.width, c.height);
      const px = g.getImageData(0, 0, c.width, c.height).data;
      const seen = new Set();
      for (let i = 0; i < px.length; i += 4 * stride) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
      return seen.size;
    },
    { data: png, stride, smoothScale },
  );
}

export function percentile(sorted, p) {
  if (!sorted.length) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}
