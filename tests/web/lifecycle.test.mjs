// The page hidden is the phone's background: a running game pauses, saves, and stays paused
// when the page shows again.
import assert from "node:assert/strict";
import { test } from "node:test";

import { dump, openGame, runScript, savedGameName, servedGame, setHidden } from "./support.mjs";

const PLAYING = 2;
const PAUSED = 5;

const served = servedGame();

test("hiding the page pauses a running game; showing it keeps it paused", async () => {
  const context = await served.browser.newContext();
  const { page, messages } = await openGame(context, served.url, { data: savedGameName("hide") });
  // Into a game quickly: a player who has seen the tutorial skips the story.
  const into = await runScript(page, "set TUTORIAL bool true\nwait 9.5\ntap 320 96\nwait 3\ntap 320 568\nwait 6");
  assert.equal(into.status, 0, into.message);
  await page.waitForTimeout(500);  // real-time frames of play
  const playing = await dump(page);
  assert.equal(playing.scene, "GamePlayScene");
  assert.equal(playing.state._mGameState, PLAYING);

  await setHidden(page, true);
  const hidden = await dump(page);
  await page.waitForTimeout(600);
  const later = await dump(page);
  assert.equal(later.time, hidden.time, "no game time passes while the page is hidden");
  assert.deepEqual(later.state._blocks, hidden.state._blocks);

  await setHidden(page, false);
  await page.waitForTimeout(600);
  const shown = await dump(page);
  assert.equal(shown.state._mGameState, PAUSED, "the game waits for the player");
  assert.ok(shown.time > later.time, "the page runs again");
  await page.waitForTimeout(400);
  assert.deepEqual((await dump(page)).state._blocks, shown.state._blocks, "the column stands still while paused");
  assert.deepEqual(messages, []);
  await context.close();
});
