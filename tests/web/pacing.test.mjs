// Frame pacing: a minute of the bot playing in headless Chromium, each frame's interval
// measured by the game. Reports P50/P90/P99 and the frames over 20 ms.
import assert from "node:assert/strict";
import { test } from "node:test";

import { dump, openGame, percentile, runScript, savedGameName, servedGame } from "./support.mjs";

const SECONDS = Number(process.env.VALCREST_PACING_SECONDS || 60);

const served = servedGame();

test(`frame intervals over ${SECONDS} s of autoplay`, { timeout: (SECONDS + 60) * 1000 }, async () => {
  const context = await served.browser.newContext({ viewport: { width: 450, height: 800 } });
  const { page, messages } = await openGame(context, served.url, { data: savedGameName("pacing"), autoplay: "1" });
  // A player who has seen the story skips it, so the minute is mostly play.
  assert.equal((await runScript(page, "set TUTORIAL bool true")).status, 0);
  await page.evaluate(() => window.valcrest.frameIntervals());  // from here on
  await page.waitForTimeout(SECONDS * 1000);
  const intervals = (await page.evaluate(() => window.valcrest.frameIntervals())).sort((a, b) => a - b);
  const d = await dump(page);
  const over20 = intervals.filter((ms) => ms > 20).length;
  const [p50, p90, p99] = [50, 90, 99].map((p) => percentile(intervals, p));
  console.log(
    `frames ${intervals.length}: P50 ${p50.toFixed(2)} ms, P90 ${p90.toFixed(2)} ms, P99 ${p99.toFixed(2)} ms, ` +
      `${over20} over 20 ms, longest ${intervals.at(-1).toFixed(1)} ms; scene ${d.scene}`,
  );
  // The figures are reported, not judged: timing belongs to benchmarks. This only says the
  // page kept drawing.
  assert.ok(intervals.length > SECONDS * 10, "the page drew frames the whole time");
  assert.ok(d.scene === "GamePlayScene" || d.scene === "TitleScene", `the bot plays (${d.scene})`);
  assert.deepEqual(messages, []);
  await context.close();
});
