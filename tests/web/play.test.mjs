// A whole first game played with touches on the canvas, and its coins kept across a reload.
import assert from "node:assert/strict";
import { test } from "node:test";

import { dump, findShowing, openGame, savedGameName, servedGame, tap } from "./support.mjs";

const PLAYING = 2;
const TUTORIAL = 1;
const DEAD = 4;
const RELOAD = [160, 680];
const FIRE = [480, 680];

const served = servedGame();

test("title, intro, tutorial, play, a break, death and game over by touch; the coins survive a reload", async () => {
  const context = await served.browser.newContext({ viewport: { width: 450, height: 800 }, hasTouch: true });
  const data = savedGameName("played");
  const { page, messages } = await openGame(context, served.url, { data });
  const seen = new Set();
  let broke = false;
  let died = false;
  const deadline = Date.now() + 150000;
  let d;
  for (;;) {
    assert.ok(Date.now() < deadline, `the game went on too long; seen ${[...seen]}, last ${d && d.scene}`);
    d = await dump(page);
    const state = d.state;
    seen.add(d.scene);
    if (d.scene === "TitleScene") {
      const play = findShowing(d.tree, "VC_Title_PlayButton_0.png");
      if (play.length) await tap(page, play[0].x, play[0].y);
      await page.waitForTimeout(500);
    } else if (d.scene === "IntroScene") {
      await page.waitForTimeout(500);  // the first story cannot be skipped
    } else if (d.scene === "GamePlayScene") {
      if (state._mGameState === TUTORIAL) {
        seen.add("tutorial");
        await tap(page, 320, 568);
        await page.waitForTimeout(700);
      } else if (state._mGameState === PLAYING && !broke) {
        seen.add("play");
        const bottom = state._blocks[0];
        if (bottom && state._characterState === 1) {
          await tap(page, ...(state._nowBulletNumber === bottom.capsuleColorNumber ? FIRE : RELOAD));
        }
        broke = state._score > 0 && state._gameCoin > 0;
        await page.waitForTimeout(120);
      } else if (state._mGameState === DEAD) {
        died = true;
        // The game over view counts the coins into the store.
        if (d.store.GameCoin > 0) break;
        await page.waitForTimeout(300);
      } else {
        await page.waitForTimeout(200);  // let the column fall
      }
    } else {
      await page.waitForTimeout(200);
    }
  }
  assert.ok(seen.has("IntroScene") && seen.has("tutorial") && seen.has("play"), `seen: ${[...seen]}`);
  assert.ok(broke && died);
  const coins = d.store.GameCoin;
  await page.evaluate(() => window.valcrest.saved());

  await page.reload();
  await page.evaluate(() => window.valcrest.ready);
  assert.equal((await dump(page)).store.GameCoin, coins);
  assert.deepEqual(messages, []);
  await context.close();
});
