// The saved game in the browser's storage: a reload in the middle of a save leaves the old or
// the new values, never a damaged store; a second tab of the same saved game refuses to play.
import assert from "node:assert/strict";
import { test } from "node:test";

import { dump, openGame, runScript, savedGameName, servedGame } from "./support.mjs";

const served = servedGame();

const folderFiles = (page, data) => page.evaluate((d) => window.Module.FS.readdir(`/saves/${d}`), data);

test("a reload in the middle of a save keeps the old or the new store, whole", async () => {
  const context = await served.browser.newContext();
  const data = savedGameName("reload");
  const { page, messages } = await openGame(context, served.url, { data, hold: "1" });
  assert.equal((await runScript(page, "set GameCoin int 1000\nset Best_Score int 1000")).status, 0);
  await page.evaluate(() => window.valcrest.saved());

  let value = 1000;
  const outcomes = { old: 0, new: 0 };
  for (let i = 1; i <= 24; ++i) {
    const next = value + 1;
    // Two keys in two saves: a store holding one new and one old value would be a torn write.
    page.evaluate((n) => window.valcrest.script(`set GameCoin int ${n}\nset Best_Score int ${n}`), next).catch(() => {});
    await page.waitForTimeout((i % 6) * 8);
    await page.reload();
    await page.evaluate(() => window.valcrest.ready);
    const store = (await dump(page)).store;
    assert.ok([value, next].includes(store.GameCoin), `reload ${i}: coins ${store.GameCoin}, expected ${value} or ${next}`);
    assert.ok(store.Best_Score >= store.GameCoin, `reload ${i}: best ${store.Best_Score} older than coins`);
    const files = await folderFiles(page, data);
    assert.ok(!files.some((f) => f.includes("corrupt")), `reload ${i}: ${files}`);
    outcomes[store.GameCoin === next ? "new" : "old"] += 1;
    value = store.GameCoin;
  }
  // Where each reload lands is the browser's timing; what matters is that none tore the store.
  console.log(`reloads that kept the old values: ${outcomes.old}, the new: ${outcomes.new}`);
  assert.ok(outcomes.new > 0, "saves reach the browser's storage between reloads");
  assert.deepEqual(messages, []);
  await context.close();
});

test("a second tab of the same saved game refuses to play; another saved game plays", async () => {
  const context = await served.browser.newContext();
  const data = savedGameName("tabs");
  const first = await openGame(context, served.url, { data });
  const second = await context.newPage();
  await second.goto(`${served.url}?data=${data}`);
  await second.locator("#failure").waitFor({ state: "visible" });
  assert.match(await second.locator("#failure-text").textContent(), /already open in another tab/);
  const other = await openGame(context, served.url, { data: savedGameName("tabs-other") });
  assert.equal((await dump(other.page)).scene, "LogoScene");
  // The first tab plays on once it is in front again (a browser may stop drawing tabs behind).
  await first.page.bringToFront();
  const before = (await dump(first.page)).frame;
  let now = before;
  for (let i = 0; i < 50 && now <= before; ++i) {
    await first.page.waitForTimeout(100);
    now = (await dump(first.page)).frame;
  }
  assert.ok(now > before, `the first tab stood still at frame ${before}`);
  await context.close();
});
