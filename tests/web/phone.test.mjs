// The page on a phone: two thumbs, the system Back, installing, offline play, new builds,
// crisp pixels. A phone profile: 390 x 844 CSS pixels at device scale 3, touch, mobile.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, appendFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import { serve } from "../../host/web/serve.mjs";
import { countColours, dump, findShowing, openGame, pagePoint, root, runScript, savedGameName, servedGame, site, waitForDump } from "./support.mjs";

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const PLAYING = 2;
const PAUSED = 5;
const DEAD = 4;
const STANDING = 1;
// From the title into play, skipping the story as a player who has seen it does.
const INTO_PLAY = "set TUTORIAL bool true\nwait 9.5\ntap 320 96\nwait 3\ntap 320 568\nwait 6";
const screens = join(root, "build-web", "screens");

const served = servedGame();

async function playing(context, name) {
  const game = await openGame(context, served.url, { data: savedGameName(name) });
  const into = await runScript(game.page, INTO_PLAY);
  assert.equal(into.status, 0, into.message);
  await waitForDump(game.page, (d) => d.state._mGameState === PLAYING && d.state._characterState === STANDING, "play");
  await dump(game.page);  // from here on, the sounds are this test's
  return game;
}

const count = (sounds, file) => sounds.filter((s) => s.op === "playEffect" && s.file === file).length;

test("two thumbs in one frame: one reload and one shot", async () => {
  const context = await served.browser.newContext(PHONE);
  const { page, messages } = await playing(context, "thumbs");
  const loaded = (await dump(page)).state._nowBulletNumber;
  const left = await pagePoint(page, 160, 680);
  const right = await pagePoint(page, 480, 680);
  const cdp = await context.newCDPSession(page);
  await cdp.send("Input.dispatchTouchEvent", {
    type: "touchStart",
    touchPoints: [
      { x: left.x, y: left.y, id: 1 },
      { x: right.x, y: right.y, id: 2 },
    ],
  });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await page.waitForTimeout(1000);
  const after = await dump(page);
  assert.equal(count(after.sounds, "Sound_CapsuleChange.wav"), 1, "one reload");
  assert.equal(count(after.sounds, "Sound_Shoot.wav"), 1, "one shot");
  assert.notEqual(after.state._nowBulletNumber, loaded);
  await page.screenshot({ path: join(screens, "phone-two-thumbs.png") });
  assert.deepEqual(messages, []);
  await context.close();
});

test("a touch that starts on the right and slides left fires once and never reloads", async () => {
  const context = await served.browser.newContext(PHONE);
  const { page, messages } = await playing(context, "slide");
  const cdp = await context.newCDPSession(page);
  const at = async (x) => {
    const p = await pagePoint(page, x, 680);
    return [{ x: p.x, y: p.y, id: 1 }];
  };
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: await at(560) });
  for (const x of [450, 330, 250, 120, 40]) {
    await page.waitForTimeout(30);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: await at(x) });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await page.waitForTimeout(1000);
  const after = await dump(page);
  assert.equal(count(after.sounds, "Sound_Shoot.wav"), 1);
  assert.equal(count(after.sounds, "Sound_CapsuleChange.wav"), 0);
  assert.deepEqual(messages, []);
  await context.close();
});

test("the browser's Back is the game's Back: pause in play, home from the game over, leave from the title", async () => {
  const context = await served.browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto("about:blank");
  const data = savedGameName("back");
  await page.goto(`${served.url}?lang=en&data=${data}`);
  await page.evaluate(() => window.valcrest.ready);
  assert.equal((await runScript(page, INTO_PLAY)).status, 0);
  await waitForDump(page, (d) => d.state._mGameState === PLAYING, "play");

  await page.goBack({ waitUntil: "commit", timeout: 2000 }).catch(() => {});
  await waitForDump(page, (d) => d.state._mGameState === PAUSED, "the pause after Back");
  assert.ok(page.url().startsWith(served.url), "still on the game's page");

  // Resume once the pause's buttons take touches (they fade in), and let the spikes come down.
  assert.equal((await runScript(page, "wait 1\ntap-on PauseLayer_ResumeButton_0.png\nwait 60")).status, 0);
  const over = await waitForDump(page, (d) => d.state._mGameState === DEAD && d.state._mAndroidState === 9, "the game over");
  await page.screenshot({ path: join(screens, "phone-game-over.png") });
  assert.equal(over.scene, "GamePlayScene");
  await page.goBack({ waitUntil: "commit", timeout: 2000 }).catch(() => {});
  await waitForDump(page, (d) => d.scene === "TitleScene", "the title after Back");
  await page.waitForTimeout(2500);
  await page.screenshot({ path: join(screens, "phone-title.png") });

  await page.goBack({ waitUntil: "commit", timeout: 2000 }).catch(() => {});
  await page.waitForURL("about:blank", { timeout: 10000 });
  await context.close();
});

test("installable: a valid manifest with its icons, a service worker, and play offline", async () => {
  const context = await served.browser.newContext(PHONE);
  const { page, messages } = await openGame(context, served.url, { data: savedGameName("offline") });
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const m = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of m.icons) {
      const image = new Image();
      image.src = new URL(icon.src, link.href).href;
      await image.decode();
      icons.push({ ...icon, width: image.naturalWidth, height: image.naturalHeight });
    }
    return { ...m, icons };
  });
  assert.equal(manifest.name, "Valcrest");
  assert.equal(manifest.display, "fullscreen");
  assert.equal(manifest.orientation, "portrait");
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.ok(manifest.start_url);
  for (const icon of manifest.icons) assert.equal(`${icon.width}x${icon.height}`, icon.sizes, icon.src);
  assert.ok(manifest.icons.some((i) => i.purpose === "maskable"));
  assert.deepEqual(manifest.icons.map((i) => i.width).sort(), [192, 512, 512]);

  const state = await page.evaluate(async () => (await navigator.serviceWorker.ready).active.state);
  assert.equal(state, "activated");
  await page.evaluate(() => window.valcrest.saved());

  await context.setOffline(true);
  await page.reload();
  await page.evaluate(() => window.valcrest.ready);
  await waitForDump(page, (d) => d.scene === "TitleScene", "the title, offline", 20000);
  assert.deepEqual(messages, []);
  await context.close();
});

test("a new build replaces the cached one whole after a reload", async () => {
  const deployed = mkdtempSync(join(tmpdir(), "valcrest-deploy-"));
  const pageDir = mkdtempSync(join(tmpdir(), "valcrest-page-"));
  const local = await serve(deployed, 0);
  try {
    cpSync(site, deployed, { recursive: true });
    const at = `http://127.0.0.1:${local.address().port}/`;
    const context = await served.browser.newContext(PHONE);
    const page = await context.newPage();
    const buildOf = () => page.evaluate(() => document.querySelector("script[data-build]").dataset.build);
    // Held (no real-time frames): drawn in software here, a running game keeps the page's
    // thread so busy that the browser's service-worker tasks starve; a phone's GPU leaves it idle.
    const address = `${at}?lang=en&hold=1&data=${savedGameName("deploy")}`;
    await page.goto(address);
    await page.evaluate(() => window.valcrest.ready);
    await page.evaluate(async () => navigator.serviceWorker.ready);
    const first = await buildOf();

    // Deploy a changed page over the old one.
    cpSync(join(root, "host/web/page"), pageDir, { recursive: true });
    appendFileSync(join(pageDir, "valcrest-page.js"), "// a later build\n");
    execFileSync("node", [join(root, "host/web/finish-site.mjs"), pageDir, join(deployed, "no-icons"), deployed]);
    const worker = readFileSync(join(deployed, "sw.js"), "utf8");
    const second = JSON.parse(/const BUILD = ("[0-9a-f]+")/.exec(worker)[1]);
    const files = JSON.parse(/const FILES = (\{[\s\S]*?\});/.exec(worker)[1]);
    assert.notEqual(second, first);

    // A reload shows the build the service worker kept, and the browser meets the new one
    // (the page asks for it soon after it starts). Once the new build is kept whole, the next
    // reload plays it.
    const kept = () => page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith("valcrest-")));
    for (let visit = 1; (await kept()).join() !== `valcrest-${second}`; ++visit) {
      assert.ok(visit <= 3, `the new build was not taken after ${visit - 1} visits: ${await kept()}`);
      await page.reload();
      await page.evaluate(() => window.valcrest.ready);
      assert.ok([first, second].includes(await buildOf()), "a page plays one build or the other");
      for (let wait = 0; wait < 80 && (await kept()).join() !== `valcrest-${second}`; ++wait)
        await page.waitForTimeout(100);
    }
    await page.reload();
    await page.evaluate(() => window.valcrest.ready);
    assert.equal(await buildOf(), second);
    const shown = await page.evaluate(
      async ({ names, build }) => {
        const hex = (b) => [...new Uint8Array(b)].map((x) => x.toString(16).padStart(2, "0")).join("");
        const out = {};
        for (const name of names) {
          const response = await fetch(name === "index.html" ? "./" : `${name}?v=${build}`);
          out[name] = hex(await crypto.subtle.digest("SHA-256", await response.arrayBuffer()));
        }
        return out;
      },
      { names: Object.keys(files), build: second },
    );
    for (const [name, hash] of Object.entries(files)) assert.equal(shown[name], hash, `${name} is of the new build`);
    const oldStatus = await page.evaluate(async (b) => (await fetch(`valcrest.js?v=${b}`)).status, first);
    assert.equal(oldStatus, 410, "the old build's files are gone, not replaced by new ones");
    assert.deepEqual(await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith("valcrest-"))), [
      `valcrest-${second}`,
    ]);
    await context.close();
  } finally {
    local.close();
    rmSync(deployed, { recursive: true, force: true });
    rmSync(pageDir, { recursive: true, force: true });
  }
});

test("a failed download of the data shows the error, and trying again plays", async () => {
  const context = await served.browser.newContext({ ...PHONE, serviceWorkers: "block" });
  const page = await context.newPage();
  let refused = 0;
  await page.route("**/valcrest.data*", (route) => (refused++ === 0 ? route.abort() : route.continue()));
  await page.goto(`${served.url}?lang=en&data=${savedGameName("retry")}`);
  await page.locator("#failure").waitFor({ state: "visible", timeout: 15000 });
  assert.match(await page.locator("#failure-text").textContent(), /download/);
  await page.locator("#retry").tap();
  await page.waitForFunction(() => window.valcrest && document.getElementById("loading").hidden, null, { timeout: 20000 });
  assert.equal((await dump(page)).scene, "LogoScene");
  await context.close();
});

test("at device scale 3 the canvas is drawn at device pixels with hard pixel edges", async () => {
  const context = await served.browser.newContext(PHONE);
  const { page } = await openGame(context, served.url, { data: savedGameName("crisp") });
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { width: c.width, height: c.height, css: c.getBoundingClientRect().width };
  });
  assert.equal(canvas.width, Math.round(canvas.css * 3), "one canvas pixel per device pixel");
  // The buttons slide in: wait until the play button stands still where it belongs.
  let last = null;
  const title = await waitForDump(
    page,
    (d) => {
      const [play] = d.scene === "TitleScene" ? findShowing(d.tree, "VC_Title_PlayButton_0.png") : [];
      const still = play && last && play.x === last.x && play.y === last.y && play.y > 0;
      last = play;
      return still;
    },
    "the title's play button in place",
  );
  // The title's name: pixel art drawn four times its size. With hard edges it shows its few
  // colours; smoothed, its edges would add hundreds of in-between ones.
  const play = findShowing(title.tree, "VC_TitleImage_EN.png")[0];
  const [halfWidth, halfHeight] = [(play.node.size[0] * 4) / 2 - 8, (play.node.size[1] * 4) / 2 - 8];
  const a = await pagePoint(page, play.x - halfWidth, play.y + halfHeight);
  const b = await pagePoint(page, play.x + halfWidth, play.y - halfHeight);
  const clip = { x: a.x, y: a.y, width: b.x - a.x, height: b.y - a.y };
  const png = (await page.screenshot({ clip, path: join(screens, "phone-title-name.png") })).toString("base64");
  const crisp = await countColours(page, png, 1);
  const smoothed = await countColours(page, png, 1, 1.37);
  // What the picture itself holds, read from the game's own files in the page.
  const own = await countColours(
    page,
    await page.evaluate(() => {
      const bytes = window.Module.FS.readFile("/assets/VC_TitleImage_EN.png");
      let text = "";
      for (const b of bytes) text += String.fromCharCode(b);
      return btoa(text);
    }),
    1,
  );
  console.log(`title name: ${own} colours in the picture, ${crisp} on screen, ${smoothed} when smoothed`);
  // The sky behind its gaps adds a few; blended edges would add hundreds.
  assert.ok(crisp <= own + 24, `${crisp} colours on screen: edges are blended`);
  assert.ok(smoothed > own + 100, "the check tells smoothed pictures apart");
  await context.close();
});
