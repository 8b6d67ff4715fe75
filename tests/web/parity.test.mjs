// One script, run by the desktop program headless and by the page, reaches the same state
// frame for frame, and the two pictures of it agree.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { CLOCK, comparePictures, desktopAssets, desktopProgram, openGame, runScript, savedGameName, servedGame } from "./support.mjs";

// WebGL and the software renderer round blending and bilinear sampling differently: a pixel
// may differ by a few levels per channel. More than this is a different picture.
const CHANNEL_TOLERANCE = 24;
// ...and an edge of a scaled picture may land a pixel apart: a few in a thousand may differ more.
const MOST_PIXELS = 0.001;

const script = `
wait 3.5
dump parity/logo.json
wait 4.5
set GameCoin int 77
dump parity/title.json
screenshot parity/title.png
wait 1.5
tap 320 96          # play
wait 3
dump parity/intro.json
screenshot parity/intro.png
`;

const served = servedGame();
let work;
before(() => {
  work = mkdtempSync(join(tmpdir(), "valcrest-parity-"));
});
after(() => {
  if (work) rmSync(work, { recursive: true, force: true });
});

function runDesktop() {
  writeFileSync(join(work, "script.txt"), script);
  execFileSync(
    desktopProgram,
    ["--headless", "--assets", desktopAssets, "--data", join(work, "data"), "--lang", "en", "--clock", String(CLOCK),
     "--script", "script.txt"],
    { cwd: work, stdio: ["ignore", "ignore", "pipe"] },
  );
  const read = (name) => readFileSync(join(work, "parity", name));
  return {
    dumps: Object.fromEntries(["logo", "title", "intro"].map((n) => [n, JSON.parse(read(`${n}.json`))])),
    pictures: { title: read("title.png").toString("base64"), intro: read("intro.png").toString("base64") },
  };
}

test("the desktop and the page reach the same dumps and pictures", async () => {
  const desktop = runDesktop();
  const context = await served.browser.newContext({ viewport: { width: 640, height: 1136 }, deviceScaleFactor: 1 });
  const { page, messages } = await openGame(context, served.url, {
    data: savedGameName("parity"),
    clock: String(CLOCK),
    hold: "1",
  });
  const result = await runScript(page, script);
  assert.equal(result.status, 0, result.message);

  for (const name of ["logo", "title", "intro"]) {
    const web = result.files[`parity/${name}.json`];
    const own = desktop.dumps[name];
    assert.ok(web, `the page wrote ${name}.json`);
    for (const key of ["frame", "time", "clock", "scene", "state", "store", "sounds", "tree"])
      assert.deepEqual(web[key], own[key], `${name}: ${key}`);
  }
  assert.equal(desktop.dumps.intro.scene, "IntroScene");
  assert.equal(desktop.dumps.title.store.GameCoin, 77);

  for (const name of ["title", "intro"]) {
    const web = result.files[`parity/${name}.png`];
    const diff = await comparePictures(page, web, desktop.pictures[name], CHANNEL_TOLERANCE);
    assert.ok(diff.sameSize, `${name}: sizes ${diff.sizes}`);
    console.log(`${name}: ${diff.over} of ${diff.pixels} pixels differ by more than ${CHANNEL_TOLERANCE}, largest ${diff.largest}`);
    assert.ok(diff.colours > 20, `${name}: the picture shows something`);
    assert.ok(diff.over <= diff.pixels * MOST_PIXELS, `${name}: ${diff.over} pixels differ`);
  }
  assert.deepEqual(messages, []);
  await context.close();
});
